pragma ComponentBehavior: Bound
import QtQuick
import Kaltor.Shell

// The dimmed window with a rounded hole around the target: the target grown
// by 8 px (corner radius 12) stays clear, the rest of the window is dimmed.
// Without a target the whole window is dimmed.
//
// Plain rectangles, not a Shape: on the software renderer this Qt's Shape
// can draw through a freed scene-graph node when it is shown, hidden and
// shown again quickly, and crash. Four bands dim what lies around the hole;
// each of the hole's rounded corners is the inner corner of a small ring (a
// rectangle's border, whose inner corners are rounded by its radius less its
// width) seen through a square of the corner's size. Every rectangle stays
// small: the software renderer keeps a picture of a rounded rectangle's
// corners as large as its whole radius, which for one ring reaching the
// window's far corners took hundreds of megabytes.
Item {
    id: spot
    // The target's place; empty for none.
    property rect targetRect
    readonly property bool hasTarget: targetRect.width > 0 && targetRect.height > 0
    property color color: AppTheme.guideScrim
    readonly property real grow: 8
    readonly property real radius: 12
    // Whole pixels, so that the bands meet without a seam.
    readonly property rect hole: spot.hasTarget
        ? Qt.rect(Math.round(spot.targetRect.x - spot.grow), Math.round(spot.targetRect.y - spot.grow),
                  Math.round(spot.targetRect.width + 2 * spot.grow), Math.round(spot.targetRect.height + 2 * spot.grow))
        : Qt.rect(0, 0, 0, 0)
    readonly property int corner: Math.max(0, Math.floor(Math.min(spot.radius, hole.width / 2, hole.height / 2)))

    Rectangle {
        anchors.fill: parent
        visible: !spot.hasTarget
        color: spot.color
    }

    Item {
        objectName: "spotlightHole"
        anchors.fill: parent
        visible: spot.hasTarget

        // Above, below, left and right of the hole.
        Rectangle {
            width: parent.width
            height: Math.max(0, spot.hole.y)
            color: spot.color
        }
        Rectangle {
            y: spot.hole.y + spot.hole.height
            width: parent.width
            height: Math.max(0, parent.height - y)
            color: spot.color
        }
        Rectangle {
            y: spot.hole.y
            width: Math.max(0, spot.hole.x)
            height: spot.hole.height
            color: spot.color
        }
        Rectangle {
            x: spot.hole.x + spot.hole.width
            y: spot.hole.y
            width: Math.max(0, parent.width - x)
            height: spot.hole.height
            color: spot.color
        }

        // The hole's corners: top left, top right, bottom left, bottom right.
        Repeater {
            model: 4
            delegate: Item {
                id: cornerBox
                required property int index
                readonly property bool atRight: cornerBox.index % 2 === 1
                readonly property bool atBottom: cornerBox.index >= 2
                readonly property int c: spot.corner
                x: cornerBox.atRight ? spot.hole.x + spot.hole.width - cornerBox.c : spot.hole.x
                y: cornerBox.atBottom ? spot.hole.y + spot.hole.height - cornerBox.c : spot.hole.y
                width: cornerBox.c
                height: cornerBox.c
                visible: cornerBox.c > 0
                clip: true
                // Its inner corner of radius c on this square's outer
                // corner; its border (c wide) covers the rest of the square.
                Rectangle {
                    x: cornerBox.atRight ? -2 * cornerBox.c : -cornerBox.c
                    y: cornerBox.atBottom ? -2 * cornerBox.c : -cornerBox.c
                    width: 4 * cornerBox.c
                    height: 4 * cornerBox.c
                    radius: 2 * cornerBox.c
                    color: "transparent"
                    border.width: cornerBox.c
                    border.color: spot.color
                }
            }
        }
    }
}
