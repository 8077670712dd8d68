import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell

// The explanatory dialog before the location permission is asked for.
// answered(true) for "Allow"; "Not now", Esc and every other close give false.
Dialog {
    id: dialog
    property int iconCode: Icons.LocationOn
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
    // Raised off the page in the dark theme, where the page is the surface.
    background: Rectangle { radius: 12; color: dialog.dark ? AppTheme.surfaceContainerHighest : AppTheme.surface }
    Overlay.modal: Rectangle { color: AppTheme.dialogScrim }

    function ask(icon: int, text: string) {
        iconCode = icon
        message = text
        dark = AppTheme.dark
        _answered = false
        open()
    }
    function finish(allow: bool) {
        if (_answered) return
        _answered = true
        close()
        answered(allow)
    }
    onAboutToShow: ModalLayers.add(dialog)
    onClosed: {
        ModalLayers.remove(dialog)
        finish(false)
    }

    contentItem: ColumnLayout {
        spacing: 16
        Icon {
            Layout.alignment: Qt.AlignHCenter
            code: dialog.iconCode
            size: 48
            color: AppTheme.brand
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Location access")
            role: "titleLarge"
            fontWeight: 600
            wrapMode: Text.NoWrap
        }
        AppText {
            objectName: "locationAccessMessage"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: dialog.message
            lineHeightFactor: 0
            lineHeight: 1.43
            color: AppTheme.mutedText
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                FocusRing { radius: 4 }
                objectName: "locationNotNow"
                text: qsTr("Not now")
                flat: true
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                bottomPadding: 8
                topInset: 0
                bottomInset: 0
                implicitHeight: 40
                contentItem: AppText {
                    text: qsTr("Not now")
                    role: "labelLarge"
                    color: AppTheme.mutedText
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.NoWrap
                }
                onClicked: dialog.finish(false)
            }
            FilledButton {
                objectName: "locationAllow"
                text: qsTr("Allow")
                fillColor: AppTheme.brand
                labelColor: AppTheme.onBrand
                onClicked: dialog.finish(true)
            }
        }
    }
}
