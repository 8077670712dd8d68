// Runs the Qt Quick Tests of the duas section against a real preference file
// and a small duas file, with the application's QML modules linked in.
#include "view_test_services.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QtPlugin>

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_ArabicTextPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_GuidesPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_DuasPlugin)

namespace kaltor {

class Setup : public test::ViewTestServices {
 public:
  Setup() : ViewTestServices(QStringLiteral(KALTOR_SOURCE_DIR "/tests/duas/data")) {}
};

}  // namespace kaltor

KALTOR_QUICK_TEST_MAIN(duas_views, kaltor::Setup)
