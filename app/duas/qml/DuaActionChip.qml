import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// A small action of a dua card: glyph and label in the chip's colour. It
// takes its own presses and keys, so a tap, Enter or Space on it never opens
// or closes the card. Screen readers hear what it acts on ("Save" and the
// dua's title).
AbstractButton {
    id: chip
    property int iconCode
    property color tint
    property string target

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    Accessible.name: target !== "" ? text + " " + target : text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 4
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            code: chip.iconCode
            size: 15
            color: chip.tint
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            role: "labelMedium"
            fontLetterSpacing: 0
            color: chip.tint
        }
    }
    background: Rectangle {
        radius: 20
        color: chip.down ? Qt.alpha(chip.tint, 0.16) : chip.hovered ? Qt.alpha(chip.tint, 0.08) : "transparent"
        border.width: chip.visualFocus ? 2 : 0
        border.color: chip.tint
    }
}
