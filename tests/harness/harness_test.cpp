// The shared GoogleTest and Qt Quick Test mains under CI (KALTOR_CI=1): a
// skipped case fails its program unless it skips for the one accepted reason
// (root's permission bits) where that holds, and under the GoogleTest main so
// does a disabled case or a run of no case; a connection Qt refuses fails the
// case that made it. And the lines of a program's output that count as
// faults of ours or as sanitizer reports.
#include <gtest/gtest.h>

#include "common_test_support.h"
#include "qml_faults.h"
#include "real_program.h"

#include <QProcess>
#include <QStringList>

#include <ostream>

#include <unistd.h>

namespace {

struct ProbeRun {
  int exitCode = -1;
  QString output;
};

// The two test mains, each with its probe.
enum class Main { GoogleTest, QuickTest };

// Runs the probe of `main` on the cases `selection` names (a GoogleTest
// filter, or the Qt Quick Test case's function; all of them when empty),
// under CI or not.
ProbeRun runProbe(Main main, const QString& selection, bool underCi) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (underCi)
    env.insert(QStringLiteral("KALTOR_CI"), QStringLiteral("1"));
  else
    env.remove(QStringLiteral("KALTOR_CI"));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (main == Main::GoogleTest) {
    process.start(QStringLiteral(KALTOR_HARNESS_PROBE), {QStringLiteral("--gtest_filter=") + selection});
  } else {
    QStringList arguments{QStringLiteral("-input"), QStringLiteral(KALTOR_QUICK_PROBE_QML)};
    if (!selection.isEmpty()) arguments << QStringLiteral("Probe::") + selection;
    process.start(QStringLiteral(KALTOR_QUICK_PROBE), arguments);
  }
  ProbeRun run;
  if (!process.waitForFinished(kaltor::test::kHangGuardMs)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.output = QString::fromUtf8(process.readAll());
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return run;
}

struct PolicyCase {
  const char* name;
  Main main;
  const char* selection;
  bool underCi;
  bool passes;
  const char* says;  // in the output, or nullptr
};

void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }

class SkipPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(SkipPolicy, DecidesTheProgramsResult) {
  const PolicyCase& c = GetParam();
  const ProbeRun run = runProbe(c.main, QString::fromLatin1(c.selection), c.underCi);
  EXPECT_EQ(run.exitCode == 0, c.passes) << run.exitCode << "\n" << run.output.toStdString();
  if (c.says) {
    EXPECT_TRUE(run.output.contains(QLatin1String(c.says))) << run.output.toStdString();
  }
}

const bool kRoot = ::geteuid() == 0;
constexpr Main kGoogleTest = Main::GoogleTest;
constexpr Main kQuickTest = Main::QuickTest;

INSTANTIATE_TEST_SUITE_P(
    Cases, SkipPolicy,
    ::testing::Values(
        PolicyCase{"APassingCase", kGoogleTest, "Probe.Passes", true, true, nullptr},
        PolicyCase{"ARefusedSkipUnderCi", kGoogleTest, "Probe.Passes:Probe.SkipsForAReasonCiRefuses", true, false,
                   "FAIL: skipped under CI: Probe.SkipsForAReasonCiRefuses (no session bus)"},
        PolicyCase{"ARefusedSkipByHand", kGoogleTest, "Probe.SkipsForAReasonCiRefuses", false, true, nullptr},
        // Accepted as root only: elsewhere the bits bind and the case must run.
        PolicyCase{"ThePermissionSkipUnderCi", kGoogleTest, "Probe.SkipsAsRootForPermissionBits", true, kRoot,
                   nullptr},
        PolicyCase{"ADisabledCaseUnderCi", kGoogleTest, "Probe.Passes:Probe.DISABLED_IsDisabled", true, false,
                   "FAIL: 1 disabled cases under CI"},
        PolicyCase{"NoCaseUnderCi", kGoogleTest, "Probe.NoSuchCase", true, false, "FAIL: no case ran under CI"},
        PolicyCase{"NoCaseByHand", kGoogleTest, "Probe.NoSuchCase", false, true, nullptr},
        PolicyCase{"AConnectionQtRefuses", kGoogleTest, "Probe.MakesAConnectionQtRefuses", false, false,
                   "a QML fault of ours: QObject::connect"},
        // The Qt Quick Test main, whose log stays on standard output under CI.
        PolicyCase{"AQuickPassingCase", kQuickTest, "test_passes", true, true,
                   "PASS   : quick_probe::Probe::test_passes()"},
        PolicyCase{"AQuickRefusedSkipUnderCi", kQuickTest, "test_skipsForAReasonCiRefuses", true, false,
                   "FAIL: skipped under CI: quick_probe::Probe::test_skipsForAReasonCiRefuses() no session bus"},
        PolicyCase{"AQuickRefusedSkipByHand", kQuickTest, "test_skipsForAReasonCiRefuses", false, true, nullptr},
        PolicyCase{"TheQuickPermissionSkipUnderCi", kQuickTest, "test_skipsAsRootForPermissionBits", true, kRoot,
                   nullptr},
        PolicyCase{"EveryQuickCaseUnderCi", kQuickTest, "", true, false, "FAIL: skipped under CI"}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

// What the tests that read a program's output count as its faults.
TEST(OutputFaults, OursAndTheSanitizersAreFoundAndTheRestIsNot) {
  const QString output = QStringLiteral(
      "kaltor: DuaCollectionsService.load error: the stored text is not JSON\n"
      "route: /athkaar\n"
      "DelegateModel::cancel: index out range 18 1\n"
      "qrc:/qt/qml/Kaltor/Shell/qml/X.qml:3: TypeError: Cannot read property 'a' of null\n"
      "qrc:/qt-project.org/imports/QtQuick/Controls/X.qml:3: TypeError: Cannot read property 'a' of null\n"
      "qt.core.qobject.connect: QObject::connect(kaltor::AuthNotifier, QObject): invalid nullptr parameter\n"
      "ERROR: QQuickStyle::setStyle() must be called before loading QML that imports Qt Quick Controls 2.\n"
      "==1==ERROR: LeakSanitizer: detected memory leaks\n"
      "    #0 0x7f in operator new(unsigned long)\n"
      "../../app/x.cpp:12:5: runtime error: signed integer overflow\n"
      "SUMMARY: AddressSanitizer: 208 byte(s) leaked in 1 allocation(s).\n");
  EXPECT_EQ(kaltor::test::qmlFaultsIn(output),
            QStringList({QStringLiteral("qrc:/qt/qml/Kaltor/Shell/qml/X.qml:3: TypeError: Cannot read property 'a' of null"),
                         QStringLiteral("qt.core.qobject.connect: QObject::connect(kaltor::AuthNotifier, QObject): "
                                        "invalid nullptr parameter"),
                         QStringLiteral("ERROR: QQuickStyle::setStyle() must be called before loading QML that imports "
                                        "Qt Quick Controls 2.")}));
  EXPECT_EQ(kaltor::test::sanitizerReportsIn(output),
            QStringList({QStringLiteral("==1==ERROR: LeakSanitizer: detected memory leaks"),
                         QStringLiteral("../../app/x.cpp:12:5: runtime error: signed integer overflow"),
                         QStringLiteral("SUMMARY: AddressSanitizer: 208 byte(s) leaked in 1 allocation(s).")}));
}

}  // namespace
