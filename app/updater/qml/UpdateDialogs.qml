import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Updater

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
        function onSnackBarRequested(text: string, durationMs: int) { SnackBar.show(text, SnackBar.Neutral, durationMs) }
    }

    Dialog {
        id: available
        Material.theme: AppTheme.dark ? Material.Dark : Material.Light
        Material.accent: AppTheme.primary
        Material.foreground: AppTheme.onSurface
        background: Rectangle { radius: 12; color: AppTheme.dark ? AppTheme.surfaceContainerHighest : AppTheme.surface }
        Overlay.modal: Rectangle { color: AppTheme.dialogScrim }
        header: AppText {
            text: available.title
            role: "titleLarge"
            fontSize: 20
            elide: Text.ElideRight
            leftPadding: 24
            rightPadding: 24
            topPadding: 24
            bottomPadding: 8
            wrapMode: Text.NoWrap
        }
        objectName: "updateAvailableDialog"
        anchors.centerIn: parent
        width: Math.min(dialogs.width - 48, 440)
        modal: true
        title: qsTr("Update available")
        closePolicy: Popup.CloseOnEscape
        onAboutToShow: ModalLayers.add(available)
        onClosed: {
            ModalLayers.remove(available)
            UpdateCheckWrapper.dismissDialog(UpdateCheckWrapper.UpdateAvailable)
        }

        contentItem: ScrollView {
            implicitHeight: Math.min(contentHeight, dialogs.height * 0.5)
            contentWidth: availableWidth
            clip: true
            ColumnLayout {
                width: parent.width
                spacing: 8
                AppText { Layout.fillWidth: true; role: "bodyMedium"; text: qsTr("A new version of the app is available.") }
                AppText {
                    objectName: "newVersionText"
                    Layout.fillWidth: true
                    role: "bodyMedium"
                    text: qsTr("New Version: %1").arg(UpdateCheckWrapper.latestVersion)
                }
                AppText {
                    visible: UpdateCheckWrapper.changelog.length > 0
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    role: "titleSmall"
                    text: qsTr("Changelog:")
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
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                FocusRing { radius: 4 }
                objectName: "laterButton"
                font.capitalization: Font.MixedCase
                Material.foreground: AppTheme.primary
                text: qsTr("Later")
                flat: true
                Layout.bottomMargin: 16
                onClicked: UpdateCheckWrapper.dismissDialog(UpdateCheckWrapper.UpdateAvailable)
            }
            FilledButton {
                objectName: "updateNowButton"
                text: qsTr("Update Now")
                Layout.bottomMargin: 16
                Layout.rightMargin: 24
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
        Overlay.modal: Rectangle { color: AppTheme.dialogScrim }
        header: AppText {
            text: failed.title
            role: "titleLarge"
            fontSize: 20
            elide: Text.ElideRight
            leftPadding: 24
            rightPadding: 24
            topPadding: 24
            bottomPadding: 8
            wrapMode: Text.NoWrap
        }
        objectName: "updateFailedDialog"
        anchors.centerIn: parent
        width: Math.min(dialogs.width - 48, 440)
        modal: true
        title: qsTr("Update failed")
        closePolicy: Popup.CloseOnEscape
        onAboutToShow: ModalLayers.add(failed)
        onClosed: {
            ModalLayers.remove(failed)
            UpdateCheckWrapper.dismissDialog(UpdateCheckWrapper.UpdateFailed)
        }

        // A layout around the wrapping text: the text as the content item
        // itself made a binding loop on the dialog's implicit height.
        contentItem: ColumnLayout {
            AppText {
                Layout.fillWidth: true
                role: "bodyMedium"
                text: qsTr("Automatic update could not be completed. Please download and install the new version manually.")
            }
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                FocusRing { radius: 4 }
                objectName: "closeButton"
                font.capitalization: Font.MixedCase
                Material.foreground: AppTheme.primary
                text: qsTr("Close")
                flat: true
                Layout.bottomMargin: 16
                Layout.rightMargin: UpdateCheckWrapper.canOpenDownload ? 0 : 24
                onClicked: UpdateCheckWrapper.dismissDialog(UpdateCheckWrapper.UpdateFailed)
            }
            FilledButton {
                objectName: "openDownloadButton"
                visible: UpdateCheckWrapper.canOpenDownload
                text: qsTr("Open download")
                Layout.bottomMargin: 16
                Layout.rightMargin: 24
                onClicked: UpdateCheckWrapper.openDownload()
            }
        }
    }
}
