import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// A text action of an AppDialog: its label as written (not in capitals) in
// the interface face, in the accent colour unless another is given. Enter
// and Space press it once Tab reached it.
AbstractButton {
    id: button
    property color tint: AppTheme.accent

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: 40
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: 12
    rightPadding: 12
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    contentItem: AppText {
        text: button.text
        role: "labelLarge"
        color: button.enabled ? button.tint : Qt.alpha(button.tint, 0.38)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
    }
    background: Rectangle {
        radius: 20
        color: Qt.alpha(button.tint, button.down ? 0.16 : (button.hovered ? 0.08 : 0))
        border.width: button.visualFocus ? 2 : 0
        border.color: button.tint
    }
}
