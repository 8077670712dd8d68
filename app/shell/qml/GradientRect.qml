import QtQuick
import QtQuick.Shapes

// A rounded rectangle filled with a linear gradient from (x1, y1) to
// (x2, y2), in fractions of its size. Drawn with Shapes, so it also renders
// without shader effects.
Shape {
    id: shape
    property real radius: 0
    property list<color> colors: ["transparent", "transparent"]
    property real x1: 0
    property real y1: 0
    property real x2: 1
    property real y2: 1
    readonly property real r: Math.max(0, Math.min(radius, width / 2, height / 2))

    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillGradient: LinearGradient {
            x1: shape.x1 * shape.width
            y1: shape.y1 * shape.height
            x2: shape.x2 * shape.width
            y2: shape.y2 * shape.height
            GradientStop { position: 0; color: shape.colors[0] }
            GradientStop {
                position: shape.colors.length > 2 ? 0.5 : 1
                color: shape.colors.length > 2 ? shape.colors[1] : shape.colors[shape.colors.length - 1]
            }
            GradientStop { position: 1; color: shape.colors[shape.colors.length - 1] }
        }
        startX: shape.r
        startY: 0
        PathLine { x: shape.width - shape.r; y: 0 }
        PathArc { x: shape.width; y: shape.r; radiusX: shape.r; radiusY: shape.r }
        PathLine { x: shape.width; y: shape.height - shape.r }
        PathArc { x: shape.width - shape.r; y: shape.height; radiusX: shape.r; radiusY: shape.r }
        PathLine { x: shape.r; y: shape.height }
        PathArc { x: 0; y: shape.height - shape.r; radiusX: shape.r; radiusY: shape.r }
        PathLine { x: 0; y: shape.r }
        PathArc { x: shape.r; y: 0; radiusX: shape.r; radiusY: shape.r }
    }

}
