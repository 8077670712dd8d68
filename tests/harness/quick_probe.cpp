// A Qt Quick Test program for harness_test to run under the shared Qt Quick
// Test main, one case at a time: its cases (quick_probe/tst_probe.qml) pass,
// or skip for a reason CI refuses or for the one it accepts as root.
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"

class Setup : public QObject {
  Q_OBJECT
};

KALTOR_QUICK_TEST_MAIN(quick_probe, Setup)

#include "quick_probe.moc"
