// UiShowMessage: a small window of its own with a message and an OK button,
// for a host that tells the user why it does not start.
#include "ui_engine.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QWindow>
#include <QVariantMap>

#include "gui_application.h"
#include "termination_signals.h"

namespace {

// Plain text in the platform's own colours (the Basic style follows the
// system palette, light or dark, and draws with any renderer); Enter,
// Escape and the button close it.
const char kMessageWindow[] = R"(
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

ApplicationWindow {
    id: window
    required property string message
    visible: true
    width: 440
    height: content.implicitHeight + 48
    minimumWidth: 320
    minimumHeight: height
    maximumHeight: height
    color: palette.window

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24
        Label {
            Layout.fillWidth: true
            text: window.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: window.palette.windowText
            font.pixelSize: 15
        }
        Button {
            id: ok
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: 96
            text: qsTr("OK")
            focus: true
            background: Rectangle {
                implicitHeight: 36
                radius: 4
                color: ok.down ? window.palette.mid : window.palette.button
                border.width: ok.activeFocus ? 2 : 1
                border.color: ok.activeFocus ? window.palette.highlight : window.palette.mid
            }
            onClicked: window.close()
            Keys.onReturnPressed: window.close()
            Keys.onEnterPressed: window.close()
        }
    }
    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: window.close()
    }
}
)";

// SIGTERM or SIGINT: the message is closed as by its button.
void closeTheMessage() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) window->close();
  QCoreApplication::quit();
}

}  // namespace

extern "C" void UiShowMessage(const char* title, const char* text) {
  ui::ensureGuiApplication();
  // Taken before the window is made: a signal that comes while it loads is
  // acted on once the event loop runs.
  ui::takeTerminationSignals(&closeTheMessage);
  {
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("message"), QString::fromUtf8(text ? text : "")},
                                 {QStringLiteral("title"), QString::fromUtf8(title ? title : "")}});
    engine.loadData(QByteArray(kMessageWindow));
    if (!engine.rootObjects().isEmpty()) QGuiApplication::exec();
  }
  ui::releaseTerminationSignals();
}
