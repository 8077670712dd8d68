import QtQuick
import Kaltor.Shell

// Centred body text inside an account card.
AppText {
    width: parent ? parent.width : 300
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    lineHeightFactor: 0
    lineHeight: 1.2
    color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.7)
}
