import QtQuick
import Kaltor.Shell

// An icon by its code point in the design's icon font; Icons gives
// the bundled glyph of the same meaning. Icons that point in a direction are
// mirrored in right-to-left layouts.
Text {
    id: icon
    property int code: 0
    property real size: 24
    property bool mirror: Icons.isDirectional(code)
                          && (LayoutMirroring.enabled || Application.layoutDirection === Qt.RightToLeft)

    width: size
    height: size
    text: Icons.glyph(code)
    textFormat: Text.PlainText
    color: AppTheme.iconColor
    font.family: Icons.family
    font.pixelSize: size
    font.weight: Font.Normal
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.mirror ? -1 : 1
    }
}
