import QtQuick
import Kaltor.Shell

// A glyph of the Material Icons font by name.
Text {
    id: icon
    property string name
    property real size: 24
    property bool mirror: Icons.isDirectional(name)
                          && (LayoutMirroring.enabled || Application.layoutDirection === Qt.RightToLeft)

    width: size
    height: size
    text: Icons.glyph(name)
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
