import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Prayer

// The explanatory dialog before the location permission is asked for.
// answered(true) for "Allow"; "Not now", Esc and every other close give false.
Dialog {
    id: dialog
    property string iconName: "location_on"
    property string message
    // Taken when the dialog opens.
    property bool dark: false
    signal answered(bool allow)
    property bool _answered: false

    objectName: "locationAccessDialog"
    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 24
    background: Rectangle { radius: 12; color: AppTheme.surface }

    function ask(icon, text) {
        iconName = icon
        message = text
        dark = AppTheme.dark
        _answered = false
        open()
    }
    function finish(allow) {
        if (_answered) return
        _answered = true
        close()
        answered(allow)
    }
    onClosed: finish(false)

    contentItem: ColumnLayout {
        spacing: 16
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: dialog.iconName
            size: 48
            color: "#2196F3"
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Location access"
            textFormat: Text.PlainText
            font: AppTheme.textStyle(600, 22, 0)
            color: AppTheme.onSurface
        }
        Text {
            objectName: "locationAccessMessage"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: dialog.message
            textFormat: Text.PlainText
            font: AppTheme.textStyle(400, 14, 0.25)
            lineHeight: 1.43
            color: dialog.dark ? "#C4C4C4" : "#757575"
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "locationNotNow"
                text: "Not now"
                flat: true
                contentItem: Text {
                    text: "Not now"
                    textFormat: Text.PlainText
                    font: AppTheme.textStyle(500, 14, 0.1)
                    color: dialog.dark ? "#C4C4C4" : "#757575"
                }
                onClicked: dialog.finish(false)
            }
            Button {
                objectName: "locationAllow"
                text: "Allow"
                background: Rectangle { radius: 20; color: "#2196F3" }
                contentItem: Text {
                    text: "Allow"
                    textFormat: Text.PlainText
                    font: AppTheme.textStyle(500, 14, 0.1)
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                }
                onClicked: dialog.finish(true)
            }
        }
    }
}
