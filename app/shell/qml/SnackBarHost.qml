import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// Shows the app-wide SnackBar above everything, sheets included.
// It moves itself into the window's overlay layer once it is in a window.
// It only shows text, so it takes no input: over a modal sheet the overlay
// would otherwise swallow the mouse wheel meant for the sheet.
// The move waits until the change that brought the window is over: Qt tells
// the items of a parent about their new window one after the other, and an
// item that leaves the parent then makes Qt skip its next sibling, which
// never joins the window (and its scene-graph node is never freed).
Item {
    id: host
    readonly property var hostWindow: Window.window
    x: 0
    y: 0
    // The window's size, 0 without one.
    width: Window.width
    height: Window.height
    z: 10000
    enabled: false

    function moveToOverlay() {
        if (hostWindow && Overlay.overlay && parent !== Overlay.overlay)
            parent = Overlay.overlay
    }
    onHostWindowChanged: moveSoon.restart()
    Component.onCompleted: moveSoon.restart()
    Timer {
        id: moveSoon
        interval: 0
        onTriggered: host.moveToOverlay()
    }

    // A floating bar rises above an open sheet: it never covers the
    // sheet's buttons ("Done").
    readonly property Popup sheet: SheetStack.top as Popup
    readonly property real sheetTop: sheet && sheet.visible ? sheet.y : height

    Rectangle {
        id: bar
        objectName: "snackBar"
        readonly property bool floating: SnackBar.floating
        visible: opacity > 0
        opacity: SnackBar.visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        color: SnackBar.tone === SnackBar.Success ? AppTheme.success
             : SnackBar.tone === SnackBar.Error ? AppTheme.error
             : SnackBar.tone === SnackBar.Failure ? AppTheme.errorSnackBar
             : AppTheme.inverseSurface
        radius: floating ? 8 : 0
        width: floating ? Math.min(host.width - 32, 600) : host.width
        height: Math.max(48, message.implicitHeight + 28)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: floating ? host.height - Math.max(host.sheetTop - 16 - height, 16) - height : 0

        AppText {
            id: message
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            text: SnackBar.text
            wrapMode: Text.Wrap
            lineHeightFactor: 0
            color: SnackBar.tone === SnackBar.Neutral ? AppTheme.onInverseSurface : AppTheme.onStatus
        }
    }
}
