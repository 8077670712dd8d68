import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// Text in one role of the type scale, in the theme's text colour.
Label {
    id: label
    property string role: "bodyMedium"
    readonly property real roleLineHeight: AppTheme.roleLineHeight(role)

    font: AppTheme.roleFont(role)
    color: AppTheme.onSurface
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    lineHeightMode: roleLineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: roleLineHeight > 0 ? Math.round(font.pixelSize * roleLineHeight) : 1.0
}
