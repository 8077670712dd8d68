import QtQuick

// A thin line, a small diamond, and the line mirrored. The lines are one
// device pixel on whole-pixel rows: a thinner line at a fractional y covers
// no pixel centre and is not drawn at all.
Item {
    id: divider
    property color accent
    implicitHeight: 12
    implicitWidth: 200
    readonly property real hairline: 1 / Math.max(1, Screen.devicePixelRatio)
    readonly property real lineY: Math.round(height / 2 * Screen.devicePixelRatio) / Math.max(1, Screen.devicePixelRatio)

    Rectangle {
        y: divider.lineY
        x: 32
        width: Math.max(0, diamond.x - 12 - x)
        height: divider.hairline
        color: Qt.alpha(divider.accent, 0.3)
    }
    Rectangle {
        id: diamond
        anchors.centerIn: parent
        width: 8
        height: 8
        rotation: 45
        color: "transparent"
        border.width: 1.5
        border.color: Qt.alpha(divider.accent, 0.4)
    }
    Rectangle {
        y: divider.lineY
        x: diamond.x + diamond.width + 12
        width: Math.max(0, divider.width - 32 - x)
        height: divider.hairline
        color: Qt.alpha(divider.accent, 0.3)
    }
}
