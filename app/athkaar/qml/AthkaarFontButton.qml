import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// The button that opens the athkaar font settings. It never takes the
// keyboard focus, so the reader keeps its keys.
ToolButton {
    focusPolicy: Qt.NoFocus
    icon.width: 24
    contentItem: Icon {
        name: "text_fields"
        size: 24
        color: AppTheme.onSurface
    }
    ToolTip.visible: hovered
    ToolTip.text: "Font settings"
    Accessible.name: "Font settings"
}
