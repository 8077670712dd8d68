import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Account

// The update check's two dialogs over the current page: "Update available"
// (Later / Update Now) and "Update failed" (Close, and Open download when a
// download address is known). Every server text is shown as plain text.
Item {
    id: dialogs

    // The wrapper says which dialog shows; closing one tells it.
    function follow() {
        const which = UpdateCheckWrapper.dialog
        if (which === UpdateCheckWrapper.UpdateAvailable) available.open(); else available.close()
        if (which === UpdateCheckWrapper.UpdateFailed) failed.open(); else failed.close()
    }
    Component.onCompleted: follow()

    Connections {
        target: UpdateCheckWrapper
        function onDialogChanged() { dialogs.follow() }
        function onSnackBarRequested(text, durationMs) { SnackBar.show(text, "", durationMs) }
    }

    Dialog {
        id: available
        Material.theme: AppTheme.dark ? Material.Dark : Material.Light
        Material.accent: AppTheme.primary
        Material.foreground: AppTheme.onSurface
        background: Rectangle { radius: 12; color: AppTheme.dark ? AppTheme.surfaceContainerHighest : AppTheme.surface }
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }
        header: Label {
            text: available.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            leftPadding: 24
            rightPadding: 24
            topPadding: 24
            bottomPadding: 8
            font: AppTheme.textStyle(500, 20, 0)
            color: AppTheme.onSurface
        }
        objectName: "updateAvailableDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 32 : 400, 440)
        modal: true
        title: "Update available"
        closePolicy: Popup.CloseOnEscape
        onClosed: UpdateCheckWrapper.dismissDialog()

        contentItem: ScrollView {
            implicitHeight: Math.min(body.implicitHeight, (Overlay.overlay ? Overlay.overlay.height : 600) * 0.5)
            contentWidth: availableWidth
            clip: true
            ColumnLayout {
                id: body
                width: parent.width
                spacing: 8
                AppText { Layout.fillWidth: true; role: "bodyMedium"; text: "A new version of the app is available." }
                AppText {
                    objectName: "newVersionText"
                    Layout.fillWidth: true
                    role: "bodyMedium"
                    text: "New Version: " + UpdateCheckWrapper.latestVersion
                }
                AppText {
                    visible: UpdateCheckWrapper.changelog.length > 0
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    role: "titleSmall"
                    text: "Changelog:"
                }
                AppText {
                    objectName: "changelogText"
                    visible: UpdateCheckWrapper.changelog.length > 0
                    Layout.fillWidth: true
                    role: "bodySmall"
                    text: UpdateCheckWrapper.changelog
                }
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "laterButton"
                text: "Later"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: UpdateCheckWrapper.dismissDialog()
            }
            Button {
                objectName: "updateNowButton"
                text: "Update Now"
                highlighted: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                onClicked: UpdateCheckWrapper.updateNow()
            }
        }
    }

    Dialog {
        id: failed
        Material.theme: AppTheme.dark ? Material.Dark : Material.Light
        Material.accent: AppTheme.primary
        Material.foreground: AppTheme.onSurface
        background: Rectangle { radius: 12; color: AppTheme.dark ? AppTheme.surfaceContainerHighest : AppTheme.surface }
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }
        header: Label {
            text: failed.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            leftPadding: 24
            rightPadding: 24
            topPadding: 24
            bottomPadding: 8
            font: AppTheme.textStyle(500, 20, 0)
            color: AppTheme.onSurface
        }
        objectName: "updateFailedDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 32 : 400, 440)
        modal: true
        title: "Update failed"
        closePolicy: Popup.CloseOnEscape
        onClosed: UpdateCheckWrapper.dismissDialog()

        contentItem: AppText {
            role: "bodyMedium"
            text: "Automatic update could not be completed. Please download and install the new version manually."
        }
        footer: DialogButtonBox {
            Button {
                objectName: "closeButton"
                text: "Close"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: UpdateCheckWrapper.dismissDialog()
            }
            Button {
                objectName: "openDownloadButton"
                visible: UpdateCheckWrapper.canOpenDownload
                text: "Open download"
                highlighted: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                onClicked: UpdateCheckWrapper.openDownload()
            }
        }
    }
}
