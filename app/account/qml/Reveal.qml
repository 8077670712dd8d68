import QtQuick

// Shows its content after `delay` ms: fading in while it slides from
// `fromY` of its height (negative: from above) or grows from nothing.
Item {
    id: reveal
    default property alias content: holder.data
    property int delay: 0
    property int duration: 600
    property real fromY: 0
    property bool grow: false

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: reveal.width
        height: reveal.height
        opacity: 0
        transformOrigin: Item.Center
        scale: reveal.grow ? 0 : 1
        transform: Translate { id: shift; y: reveal.fromY * reveal.height }
    }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: reveal.delay }
        ParallelAnimation {
            NumberAnimation { target: holder; property: "opacity"; to: 1; duration: reveal.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: reveal.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: holder; property: "scale"; to: 1; duration: reveal.duration; easing.type: Easing.OutCubic }
        }
    }
}
