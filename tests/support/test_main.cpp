// The one main of every GoogleTest program: the program's QGuiApplication
// (offscreen unless a platform is chosen), then the tests. A QML fault of
// ours (qml_faults.h) fails the test that is running.
#include <gmock/gmock.h>

#include "qml_faults.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
  // Run by hand, without the environment CTest gives it, it stays offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleMock(&argc, argv);
  kaltor::test::installQmlFaultHandler(
      [](const QString& fault) { ADD_FAILURE() << "a QML fault of ours: " << fault.toStdString(); });
  // Never destroyed: tearing it down among the static destructors, after
  // application fonts were registered, crashes at exit.
  auto* app = new QGuiApplication(argc, argv);
  Q_UNUSED(app);
  return RUN_ALL_TESTS();
}
