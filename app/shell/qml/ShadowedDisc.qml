import QtQuick
import QtQuick.Shapes
import Kaltor.Shell

// A disc filled with a radial gradient from its centre (centreColor) through
// middleColor at half the radius to its rim (edgeColor), casting a soft
// shadow `shadowBlur` wide, `shadowOffsetY` down. The shadow is a texture
// (SoftShadow), so no effects module is needed.
Item {
    id: disc
    property color centreColor
    property color middleColor
    property color edgeColor
    property color shadowColor
    property real shadowOffsetY: 0
    property real shadowBlur: 0

    SoftShadow {
        x: 0
        y: disc.shadowOffsetY
        width: disc.width
        height: disc.height
        glowRadius: disc.shadowBlur / 2
        cornerRadius: disc.width / 2 + glowRadius
        color: disc.shadowColor
    }
    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: disc.width / 2
                centerY: disc.height / 2
                centerRadius: disc.width / 2
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: disc.centreColor }
                GradientStop { position: 0.5; color: disc.middleColor }
                GradientStop { position: 1; color: disc.edgeColor }
            }
            startX: disc.width / 2
            startY: 0
            PathArc { x: disc.width / 2; y: disc.height; radiusX: disc.width / 2; radiusY: disc.height / 2 }
            PathArc { x: disc.width / 2; y: 0; radiusX: disc.width / 2; radiusY: disc.height / 2 }
        }
    }
}
