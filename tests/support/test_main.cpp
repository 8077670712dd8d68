// The one main of every GoogleTest program: the program's QGuiApplication
// (offscreen unless a platform is chosen), then the tests. A QML fault of
// ours (qml_faults.h) fails the test that is running.
//
// Under CI (KALTOR_CI=1, as scripts/test runs the tests) a skipped case is a
// case that did not run, and fails the program, unless its skip gives a
// reason CI accepts (ci_skips.h). So does a disabled case, and a program that
// ran no case at all.
#include <gmock/gmock.h>

#include "common_test_support.h"
#include "qml_faults.h"

#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Collects the skips that CI does not accept.
class RefusedSkips : public testing::EmptyTestEventListener {
 public:
  std::vector<std::string> refused;

 private:
  void OnTestEnd(const testing::TestInfo& info) override {
    const testing::TestResult& result = *info.result();
    if (!result.Skipped()) return;
    std::string message;
    for (int i = 0; i < result.total_part_count(); ++i) {
      if (result.GetTestPartResult(i).skipped()) message += result.GetTestPartResult(i).message();
    }
    if (!kaltor::test::skipAcceptedUnderCi(QString::fromStdString(message)))
      refused.push_back(std::string(info.test_suite_name()) + "." + info.name() + " (" + message + ")");
  }
};

// The program's result under CI: a failure when a case skipped without an
// accepted reason, a case is disabled, or no case ran.
int resultUnderCi(int result, const RefusedSkips& skips) {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  bool failed = false;
  for (const std::string& skip : skips.refused) {
    std::fprintf(stderr, "FAIL: skipped under CI: %s\n", skip.c_str());
    failed = true;
  }
  if (unit.reportable_disabled_test_count() > 0) {
    std::fprintf(stderr, "FAIL: %d disabled cases under CI\n", unit.reportable_disabled_test_count());
    failed = true;
  }
  if (unit.test_to_run_count() == 0) {
    std::fprintf(stderr, "FAIL: no case ran under CI\n");
    failed = true;
  }
  return failed && result == 0 ? 1 : result;
}

}  // namespace

int main(int argc, char** argv) {
  // Run by hand, without the environment CTest gives it, it stays offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleMock(&argc, argv);
  kaltor::test::installQmlFaultHandler(
      [](const QString& fault) { ADD_FAILURE() << "a QML fault of ours: " << fault.toStdString(); });
  auto* skips = new RefusedSkips;
  testing::UnitTest::GetInstance()->listeners().Append(skips);  // owned by GoogleTest
  // Never destroyed: tearing it down among the static destructors, after
  // application fonts were registered, crashes at exit.
  auto* app = new QGuiApplication(argc, argv);
  Q_UNUSED(app);
  const int result = RUN_ALL_TESTS();
  // A listing of the cases runs none.
  if (GTEST_FLAG_GET(list_tests)) return result;
  return kaltor::test::underCi() ? resultUnderCi(result, *skips) : result;
}
