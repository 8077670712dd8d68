import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// A small action of a dua card: glyph and label in the chip's colour. It
// takes its own presses, so a tap on it never opens or closes the card.
AbstractButton {
    id: chip
    property string iconName
    property color tint

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    Accessible.name: text

    contentItem: Row {
        spacing: 4
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.iconName
            size: 15
            color: chip.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font: AppTheme.textStyle(500, 12)
            color: chip.tint
        }
    }
    background: Rectangle {
        radius: 20
        color: chip.down ? Qt.alpha(chip.tint, 0.16) : chip.hovered ? Qt.alpha(chip.tint, 0.08) : "transparent"
        border.width: chip.visualFocus ? 1 : 0
        border.color: chip.tint
    }
}
