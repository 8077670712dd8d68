import QtQuick
import Kaltor.Shell

// A centred title inside an account card.
Text {
    width: parent ? parent.width : 300
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    font: AppTheme.textStyle(600, 22)
    color: AppTheme.onSurface
}
