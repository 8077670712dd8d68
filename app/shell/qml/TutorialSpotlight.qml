import QtQuick

// The dimmed window with a rounded hole around the target: the whole canvas
// minus the target grown by 8 px (corner radius 12). Without a target the
// whole canvas is dimmed.
Canvas {
    id: canvas
    property var targetRect: null
    property color color: Qt.rgba(0, 0, 0, 0.7)
    readonly property real grow: 8
    readonly property real radius: 12

    onTargetRectChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.fillStyle = canvas.color
        ctx.beginPath()
        ctx.rect(0, 0, width, height)
        const r = canvas.targetRect
        if (r) {
            ctx.roundedRect(r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow, radius, radius)
            ctx.fillRule = Qt.OddEvenFill
        }
        ctx.fill()
    }
}
