import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell

// A modal dialog in the application's look: its title in the interface face,
// a rounded card lifted off the page in the dark theme, and a dark scrim in
// both themes (the style's own scrim lightens a dark page). It takes the keys
// while open and gives them back to the control that had them. Screen readers
// meet it as a dialog named by its title. Actions go in `footer`, as a
// DialogActions row of DialogButtons.
Dialog {
    id: dialog
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    modal: true
    focus: true
    // Closed at once: a modal popup takes every click while its exit
    // transition plays, and a click on the page right after Enter or Esc
    // (Delete beside Rename) did nothing.
    exit: null
    // The control that had the keys when it opened: the popup alone gives
    // them to the window's root.
    property Item keysBefore: null
    onAboutToShow: {
        keysBefore = parent ? parent.Window.activeFocusItem : null
        ModalLayers.add(dialog)
    }
    onClosed: {
        ModalLayers.remove(dialog)
        if (keysBefore && keysBefore.visible) keysBefore.forceActiveFocus()
        keysBefore = null
    }
    font: AppTheme.roleFont("bodyMedium", AppTheme.textScale)
    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.accent: AppTheme.primary
    Material.foreground: AppTheme.onSurface
    background: Rectangle { radius: 12; color: AppTheme.dialogBackground }
    Overlay.modal: Rectangle { color: AppTheme.dialogScrim }
    header: AppText {
        objectName: "dialogTitle"
        visible: dialog.title !== ""
        text: dialog.title
        wrapMode: Text.Wrap
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        bottomPadding: 8
        fontWeight: 500
        fontSize: 20
        fontLetterSpacing: 0
        lineHeightFactor: 0
        color: AppTheme.onSurface
    }
}
