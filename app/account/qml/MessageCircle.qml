import QtQuick
import Kaltor.Shell

// A round mark of an outcome: a glyph on a tinted circle in the outcome's colour.
Rectangle {
    id: mark
    property int iconCode: Icons.TaskAlt
    property color tone: AppTheme.success
    property real size: 80
    width: size
    height: size
    radius: size / 2
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
    border.width: 2
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.3)
    Icon {
        anchors.centerIn: parent
        code: mark.iconCode
        size: mark.size / 2
        color: mark.tone
    }
}
