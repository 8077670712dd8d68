import QtQuick
import Kaltor.Shell

// Centred body text inside an account card.
Text {
    width: parent ? parent.width : 300
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    font: AppTheme.textStyle(400, 14, 0.25)
    lineHeight: 1.2
    color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.7)
}
