import QtQuick
import Kaltor.Shell

// The dimmed window with a rounded hole around the target: the target grown
// by 8 px (corner radius 12) stays clear, the rest of the window is dimmed.
// Without a target the whole window is dimmed.
//
// The dim around a hole is one rectangle's border, wide enough to reach every
// corner of the window from anywhere in it: a border's inner corners are
// rounded by the rectangle's radius less the border's width, which leaves
// the hole's own radius. Plain rectangles, not a Shape: on the software
// renderer this Qt's Shape can draw through a freed scene-graph node when it
// is shown, hidden and shown again quickly, and crash.
Item {
    id: spot
    property var targetRect: null
    property color color: AppTheme.guideScrim
    readonly property real grow: 8
    readonly property real radius: 12

    Rectangle {
        anchors.fill: parent
        visible: !spot.targetRect
        color: spot.color
    }

    Rectangle {
        id: ring
        readonly property rect hole: spot.targetRect
            ? Qt.rect(spot.targetRect.x - spot.grow, spot.targetRect.y - spot.grow,
                      spot.targetRect.width + 2 * spot.grow, spot.targetRect.height + 2 * spot.grow)
            : Qt.rect(0, 0, 0, 0)
        readonly property real corner: Math.max(0, Math.min(spot.radius, hole.width / 2, hole.height / 2))
        // Beyond the window's diagonal from any point of it.
        readonly property real reach: 2 * (spot.width + spot.height) + hole.width + hole.height

        visible: !!spot.targetRect
        x: hole.x - reach
        y: hole.y - reach
        width: hole.width + 2 * reach
        height: hole.height + 2 * reach
        radius: reach + corner
        color: "transparent"
        border.width: reach
        border.color: spot.color
    }
}
