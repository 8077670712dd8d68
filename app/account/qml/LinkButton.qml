import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// A text button of the account screens: white (or `textColor`) text,
// underlined when asked, without a background.
AbstractButton {
    id: link
    property color textColor: AppTheme.onGradient
    property bool underline: true
    property int weight: 500
    property real size: 12
    property real letterSpacing: 0
    padding: 6
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    contentItem: Text {
        text: link.text
        textFormat: Text.PlainText
        font.family: AppTheme.textStyle(link.weight, link.size, link.letterSpacing).family
        font.pixelSize: AppTheme.textStyle(link.weight, link.size, link.letterSpacing).pixelSize
        font.weight: link.weight
        font.letterSpacing: link.letterSpacing
        font.underline: link.underline || link.visualFocus
        color: link.textColor
        opacity: link.down ? 0.7 : 1
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
