import QtQuick
import Kaltor.Shell

// One numbered section of a legal text.
Column {
    id: section
    property string title
    property string body
    spacing: 8
    bottomPadding: 24

    Text {
        width: section.width
        text: section.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.textStyle(600, 16, 0.15)
        color: AppTheme.primary
    }
    Text {
        width: section.width
        text: section.body
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.textStyle(400, 14, 0.25)
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(font.pixelSize * 1.5)
        color: AppTheme.dark ? "#E0E0E0" : "#424242"
    }
}
