import QtQuick
import Kaltor.Shell

// Text in one role of the type scale, in the theme's text colour. A text whose
// size or weight the design gives outside the type scale sets fontSize,
// fontWeight or fontLetterSpacing (unscaled); the font follows the theme's
// text scale either way.
// A Text and not a Label: a Label sets its own accessible role once an
// assistive technology is active, over a heading's. Like a Label, it is
// static text named by its text unless it says otherwise.
Text {
    id: label
    property string role: "bodyMedium"
    property int fontWeight: AppTheme.roleWeight(role)
    property real fontSize: AppTheme.roleSize(role)
    property real fontLetterSpacing: AppTheme.roleLetterSpacing(role)
    property bool fontUnderline: false
    // Line height as a factor of the size; 0 keeps the font's own.
    property real lineHeightFactor: AppTheme.roleLineHeight(role)

    font: Qt.font({
        family: AppTheme.fontFamily,
        weight: label.fontWeight,
        pixelSize: Math.max(1, Math.round(label.fontSize * AppTheme.textScale)),
        letterSpacing: label.fontLetterSpacing * AppTheme.textScale,
        underline: label.fontUnderline
    })
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    color: AppTheme.onSurface
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    lineHeightMode: lineHeightFactor > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: lineHeightFactor > 0 ? Math.round(font.pixelSize * lineHeightFactor) : 1.0
}
