import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell

// The outlined white button with a back arrow ("Back to Login").
AbstractButton {
    id: button
    implicitHeight: 48
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    readonly property color ink: AppTheme.onGradient
    background: Rectangle {
        radius: 12
        color: button.down ? Qt.rgba(button.ink.r, button.ink.g, button.ink.b, 0.2)
                           : (button.hovered || button.visualFocus ? Qt.rgba(button.ink.r, button.ink.g, button.ink.b, 0.1) : "transparent")
        border.width: 2
        border.color: button.ink
    }
    // The arrow and the label, centred by the two stretching spacers.
    contentItem: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Icon { code: Icons.ArrowBack; size: 18; color: button.ink }
        AppText {
            text: button.text
            role: "titleSmall"
            fontWeight: 600
            color: button.ink
        }
        Item { Layout.fillWidth: true }
    }
}
