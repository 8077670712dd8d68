import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// A selectable chip: a checkable button that never takes the key focus.
Button {
    id: chip
    property bool selected: false
    checkable: false
    focusPolicy: Qt.NoFocus
    flat: true
    implicitHeight: 34
    leftPadding: 14
    rightPadding: 14
    font.family: AppTheme.fontFamily
    font.pixelSize: 14
    font.weight: Font.Medium
    font.capitalization: Font.MixedCase
    contentItem: Text {
        text: chip.text
        font: chip.font
        color: chip.selected ? AppTheme.accent : AppTheme.textColor
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
    }
    background: Rectangle {
        radius: 8
        color: Qt.alpha(AppTheme.accent, chip.selected ? 0.25 : 0)
        border.width: 1
        border.color: chip.selected ? AppTheme.accent : AppTheme.outline
    }
}
