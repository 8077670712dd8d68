import QtQuick
import QtQuick.Shapes
import Kaltor.Shell

// The dimmed window with a rounded hole around the target: the whole window
// minus the target grown by 8 px (corner radius 12), filled even-odd. Without
// a target the whole window is dimmed.
Shape {
    id: spot
    property var targetRect: null
    property color color: AppTheme.guideScrim
    readonly property real grow: 8
    readonly property real radius: 12

    function holePath(r) {
        if (!r) return ""
        const x = r.x - grow, y = r.y - grow, w = r.width + 2 * grow, h = r.height + 2 * grow
        const k = Math.min(radius, w / 2, h / 2)
        return " M " + (x + k) + " " + y + " H " + (x + w - k)
            + " A " + k + " " + k + " 0 0 1 " + (x + w) + " " + (y + k)
            + " V " + (y + h - k) + " A " + k + " " + k + " 0 0 1 " + (x + w - k) + " " + (y + h)
            + " H " + (x + k) + " A " + k + " " + k + " 0 0 1 " + x + " " + (y + h - k)
            + " V " + (y + k) + " A " + k + " " + k + " 0 0 1 " + (x + k) + " " + y + " Z"
    }

    ShapePath {
        fillColor: spot.color
        strokeWidth: -1
        strokeColor: "transparent"
        fillRule: ShapePath.OddEvenFill
        PathSvg {
            path: "M 0 0 H " + spot.width + " V " + spot.height + " H 0 Z" + spot.holePath(spot.targetRect)
        }
    }
}
