pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Guides
import Kaltor.Settings

// The settings screen: window-size presets, the theme, the guides, the
// account with the data export, and the legal pages.
Rectangle {
    id: screen
    objectName: "settingsScreen"
    color: AppTheme.background

    // The three guide tiles, in this order: guide and icon. (Named here, not
    // in ListElements: a role that names an enum cannot be compiled.)
    readonly property int guideCount: 3
    function guideAt(index: int): int {
        switch (index) {
        case 0: return TutorialController.Athkaar
        case 1: return TutorialController.Quran
        default: return TutorialController.Duas
        }
    }
    function guideIcon(index: int): int {
        switch (index) {
        case 0: return Icons.PlayCircleOutline
        case 1: return Icons.MenuBook
        default: return Icons.VolunteerActivism
        }
    }
    ListModel {
        id: presetModel
        ListElement { label: qsTr("Phone (portrait)"); presetWidth: 1080; presetHeight: 1920 }
        ListElement { label: qsTr("7\" tablet (landscape)"); presetWidth: 1920; presetHeight: 1200 }
        ListElement { label: qsTr("10\" tablet (landscape)"); presetWidth: 2560; presetHeight: 1600 }
    }
    // The theme dialog's choices; the mode of each is themeChoiceMode(index).
    ListModel {
        id: themeChoiceModel
        ListElement { label: qsTr("Light") }
        ListElement { label: qsTr("Dark") }
        ListElement { label: qsTr("System default") }
    }
    function themeChoiceMode(index: int): int {
        switch (index) {
        case 0: return ThemeModeNotifier.Light
        case 1: return ThemeModeNotifier.Dark
        default: return ThemeModeNotifier.System
        }
    }
    function themeLabel(mode: int): string {
        switch (mode) {
        case ThemeModeNotifier.Light: return qsTr("Light")
        case ThemeModeNotifier.Dark: return qsTr("Dark")
        default: return qsTr("System")
        }
    }
    readonly property real pagePadding: width >= 1440 ? 48 : (width >= 1024 ? 32 : 16)
    readonly property bool wide: width >= 1100

    // Named after its type: inside a Repeater delegate `state` is the
    // delegate's own Item.state.
    SettingsScreenState {
        id: settingsState
        onSnackBarRequested: (text, tone, durationMs) => SnackBar.show(text, tone, durationMs)
        onSaveFileRequested: (folder, suggested, title) => {
            saveDialog.title = title
            saveDialog.currentFolder = folder
            saveDialog.selectedFile = suggested
            // Without a window the dialog has nowhere to show.
            saveDialog.parentWindow = screen.Window.window
            saveDialog.open()
            // A dialog that cannot be made (a missing module) never opens.
            if (!saveDialog.visible)
                settingsState.exportFileDialogFailed()
        }
    }

    readonly property Dialog themeDialogPopup: themeDialog
    readonly property alias exportSaveDialog: saveDialog

    // Keeps the tile that has the keyboard focus in view.
    function reveal(item: Item) {
        var flick = scroll.contentItem as Flickable
        var inside = false
        for (var p = item; p && !inside; p = p.parent)
            inside = p === list
        if (!inside || !flick)
            return
        var top = item.mapToItem(list, 0, 0).y + list.y
        var bottom = top + item.height
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top - 8)
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, bottom - flick.height + 8)
    }
    Connections {
        target: screen.Window.window
        function onActiveFocusItemChanged() { screen.reveal(screen.Window.activeFocusItem) }
    }
    function showThemeDialog() { themeDialog.open() }

    // Esc and the platform's Back keys leave the screen; an open dialog
    // takes Esc first.
    Shortcut {
        sequences: StandardKeys.pageBack
        // Also while it comes in: a quick Esc after Back is not lost.
        enabled: (screen.StackView.status === StackView.Active || screen.StackView.status === StackView.Activating)
                 && !themeDialog.visible
        onActivated: settingsState.back()
    }

    AppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Settings")
        onBackClicked: settingsState.back()
    }

    ScrollView {
        id: scroll
        objectName: "settingsScroll"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: list
            objectName: "settingsList"
            readonly property real fullWidth: scroll.availableWidth - 2 * screen.pagePadding
            width: screen.wide ? Math.min(560, fullWidth) : fullWidth
            x: screen.wide ? (scroll.availableWidth - width) / 2 : screen.pagePadding
            y: screen.pagePadding
            spacing: 8

            SectionHeader { text: qsTr("Window size (screenshots)") }
            Repeater {
                model: presetModel
                SettingsTile {
                    required property string label
                    required property int presetWidth
                    required property int presetHeight
                    objectName: "presetTile"
                    Layout.fillWidth: true
                    iconCode: Icons.AspectRatio
                    title: qsTr("%1 (%2\u00D7%3)").arg(label).arg(presetWidth).arg(presetHeight)
                    onClicked: settingsState.applyWindowSizePreset(presetWidth, presetHeight)
                }
            }

            SectionHeader { text: qsTr("Appearance") }
            SettingsTile {
                id: themeTile
                objectName: "themeTile"
                Layout.fillWidth: true
                iconCode: Icons.Brightness6
                title: qsTr("Theme")
                subtitle: screen.themeLabel(ThemeModeNotifier.themeMode)
                onClicked: screen.showThemeDialog()
            }

            SectionHeader { text: qsTr("Tutorials"); visible: screen.guideCount > 0 }
            Repeater {
                model: screen.guideCount
                SettingsTile {
                    required property int index
                    readonly property int guideId: screen.guideAt(index)
                    objectName: "guideTile"
                    Layout.fillWidth: true
                    iconCode: screen.guideIcon(index)
                    title: TutorialController.guideTitle(guideId)
                    onClicked: settingsState.requestTutorial(guideId)
                }
            }

            SectionHeader { text: qsTr("Account") }
            SettingsTile {
                objectName: "signInTile"
                visible: !AuthNotifier.isAuthenticated
                Layout.fillWidth: true
                iconCode: Icons.Login
                title: qsTr("Sign in")
                onClicked: Router.push(Router.Login)
            }
            SettingsTile {
                objectName: "signUpTile"
                visible: !AuthNotifier.isAuthenticated
                Layout.fillWidth: true
                iconCode: Icons.PersonAdd
                title: qsTr("Sign up")
                onClicked: Router.push(Router.Signup)
            }
            SettingsTile {
                objectName: "logoutTile"
                visible: AuthNotifier.isAuthenticated
                Layout.fillWidth: true
                iconCode: Icons.Logout
                title: qsTr("Logout")
                onClicked: settingsState.logout()
            }

            SectionHeader { text: qsTr("Data"); visible: AuthNotifier.isAuthenticated }
            AppText {
                objectName: "exportError"
                visible: AuthNotifier.isAuthenticated && settingsState.hasExportError
                Layout.fillWidth: true
                role: "bodySmall"
                text: settingsState.exportError
                color: AppTheme.error
            }
            SettingsTile {
                objectName: "exportTile"
                visible: AuthNotifier.isAuthenticated
                Layout.fillWidth: true
                iconCode: Icons.Download
                title: qsTr("Request data download")
                subtitle: settingsState.exportSubtitle
                hasAction: settingsState.exportEnabled
                busy: settingsState.exporting
                onClicked: settingsState.startDataExport()
            }

            SectionHeader { text: qsTr("Legal") }
            SettingsTile {
                Layout.fillWidth: true
                iconCode: Icons.PrivacyTip
                title: qsTr("Privacy Policy")
                onClicked: Router.push(Router.PrivacyPolicy)
            }
            SettingsTile {
                Layout.fillWidth: true
                iconCode: Icons.Description
                title: qsTr("Terms and Conditions")
                onClicked: Router.push(Router.TermsAndConditions)
            }
            SettingsTile {
                Layout.fillWidth: true
                iconCode: Icons.DeleteForever
                title: qsTr("Delete my account")
                onClicked: Router.push(Router.RequestAccountDeletion)
            }
            Item { Layout.preferredHeight: screen.pagePadding; Layout.fillWidth: true }
        }
    }

    component SectionHeader: AppText {
        objectName: "sectionHeader"
        Layout.fillWidth: true
        Layout.topMargin: 16
        Layout.bottomMargin: 4
        fontWeight: 500
        fontSize: 12
        fontLetterSpacing: 0.5
        color: AppTheme.onSurfaceVariant
    }

    AppDialog {
        id: themeDialog
        objectName: "themeDialog"
        title: qsTr("Theme")
        width: Math.min(parent ? parent.width - 48 : 320, 360)
        standardButtons: Dialog.NoButton
        closePolicy: Popup.CloseOnEscape + Popup.CloseOnPressOutside
        onOpened: {
            var current = themeChoices.itemAt(0)
            for (var i = 0; i < themeChoices.count; ++i) {
                if (screen.themeChoiceMode(i) === ThemeModeNotifier.themeMode)
                    current = themeChoices.itemAt(i)
            }
            if (current)
                current.forceActiveFocus()
        }
        onClosed: themeTile.forceActiveFocus()
        // The dialog's content: its only child, so the dialog takes its size.
        ColumnLayout {
            width: parent ? parent.width : implicitWidth
            spacing: 0
            Repeater {
                id: themeChoices
                model: themeChoiceModel
                RadioButton {
                    required property string label
                    required property int index
                    readonly property int mode: screen.themeChoiceMode(index)
                    objectName: "themeChoice_" + label
                    Layout.fillWidth: true
                    text: label
                    // Not checkable by itself: the mark always follows the notifier.
                    checkable: false
                    checked: ThemeModeNotifier.themeMode === mode
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    // A choice closes the dialog with that mode, also the current one.
                    onClicked: {
                        themeDialog.close()
                        ThemeModeNotifier.setThemeMode(mode)
                    }
                }
            }
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "exportSaveDialog"
        fileMode: FileDialog.SaveFile
        acceptLabel: qsTr("Save")
        nameFilters: ["JSON files (*.json)"]
        onAccepted: settingsState.saveExportFile(selectedFile)
        onRejected: settingsState.cancelExportFile()
    }

    // A form named after its title, which a screen reader says as the keys
    // come in: to the back button, the screen's first control.
    Accessible.role: Accessible.Form
    Accessible.name: bar.title
    Component.onCompleted: bar.backButton.forceActiveFocus()
}
