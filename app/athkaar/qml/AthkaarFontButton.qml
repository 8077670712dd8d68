import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// The button that opens the athkaar font settings. Tab reaches it; a click
// leaves the keyboard focus with the reader, which keeps its keys.
ToolButton {
    FocusRing {}
    focusPolicy: Qt.TabFocus
    icon.width: 24
    contentItem: Icon {
        code: Icons.TextFields
        size: 24
        color: AppTheme.onSurface
    }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    ToolTip.visible: hovered || visualFocus
    ToolTip.text: qsTr("Font settings")
    Accessible.name: ToolTip.text
}
