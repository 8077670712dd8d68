import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// The outlined white button with a back arrow ("Back to Login").
AbstractButton {
    id: button
    implicitHeight: 48
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    background: Rectangle {
        radius: 12
        color: button.down ? Qt.rgba(1, 1, 1, 0.2) : (button.hovered || button.visualFocus ? Qt.rgba(1, 1, 1, 0.1) : "transparent")
        border.width: 2
        border.color: "white"
    }
    contentItem: Row {
        spacing: 8
        Item { width: Math.max(0, (button.availableWidth - arrow.width - label.implicitWidth - 8) / 2); height: 1 }
        Icon { id: arrow; name: "arrow_back"; size: 18; color: "white"; anchors.verticalCenter: parent.verticalCenter }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: AppTheme.textStyle(600, 14, 0.1)
            color: "white"
        }
    }
}
