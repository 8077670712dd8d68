// Runs the Qt Quick Tests of the athkaar section against a real preference
// file and small content files, with the application's QML modules linked in.
#include "view_test_services.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QtPlugin>

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_ArabicTextPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_AthkaarPlugin)

namespace kaltor {

class Setup : public test::ViewTestServices {
 public:
  Setup() : ViewTestServices(QStringLiteral(KALTOR_SOURCE_DIR "/tests/athkaar/data")) {}
};

}  // namespace kaltor

KALTOR_QUICK_TEST_MAIN(athkaar_views, kaltor::Setup)
