import QtQuick
import Kaltor.Shell

// A tinted note: an icon, a heading and lines of text.
Rectangle {
    id: note
    property color tone: AppTheme.brand
    property int iconCode: Icons.Info
    property string heading
    property string body
    width: parent ? parent.width : 300
    height: content.implicitHeight + 32
    radius: 12
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
    border.width: 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.3)
    Row {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12
        Icon { id: glyph; code: note.iconCode; size: 20; color: note.tone }
        Column {
            width: parent.width - glyph.width - 12
            spacing: 4
            AppText {
                width: parent.width
                text: note.heading
                wrapMode: Text.Wrap
                role: "titleSmall"
                fontWeight: 600
                fontLetterSpacing: 0
                color: note.tone
            }
            AppText {
                width: parent.width
                text: note.body
                wrapMode: Text.Wrap
                lineHeightFactor: 0
            }
        }
    }
}
