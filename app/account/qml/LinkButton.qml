import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// A text button of the account screens: white (or `textColor`) text,
// underlined when asked, without a background; `iconCode` (see Icons) puts a
// glyph of `iconSize` before the text.
AbstractButton {
    id: link
    property color textColor: AppTheme.onGradient
    property bool underline: true
    property int weight: 500
    property real size: 12
    property real letterSpacing: 0
    property int iconCode: 0
    property real iconSize: 18
    padding: 6
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    contentItem: Row {
        spacing: 8
        opacity: link.down ? 0.7 : 1
        Icon {
            visible: link.iconCode !== 0
            anchors.verticalCenter: parent.verticalCenter
            code: link.iconCode
            size: link.iconSize
            color: link.textColor
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: link.text
            fontWeight: link.weight
            fontSize: link.size
            fontLetterSpacing: link.letterSpacing
            lineHeightFactor: 0
            wrapMode: Text.NoWrap
            fontUnderline: link.underline || link.visualFocus
            color: link.textColor
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
