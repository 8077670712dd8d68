import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// A selectable chip: a button that Tab reaches (a click never takes the
// keys); Enter or Space chooses it.
Button {
    id: chip
    property bool selected: false
    checkable: false
    focusPolicy: Qt.TabFocus
    Accessible.checkable: true
    Accessible.checked: selected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    flat: true
    implicitHeight: 34
    leftPadding: 14
    rightPadding: 14
    contentItem: AppText {
        text: chip.text
        role: "labelLarge"
        fontLetterSpacing: 0
        wrapMode: Text.NoWrap
        color: chip.selected ? AppTheme.accent : AppTheme.textColor
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
    }
    background: Rectangle {
        radius: 8
        color: Qt.alpha(AppTheme.accent, chip.selected ? 0.25 : 0)
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.selected || chip.visualFocus ? AppTheme.accent : AppTheme.outline
    }
}
