import QtQuick

// Shows its content after `delay` ms: fading in (unless `fade` is false)
// while it slides from `fromY` of its height plus `fromPixelsY` (negative:
// from above) or grows from nothing. The slide starts from the height of
// that moment and ends at rest: content that grows later (error texts,
// another view) stays where it is.
Item {
    id: reveal
    default property alias content: holder.data
    property int delay: 0
    property int duration: 600
    property real fromY: 0
    property real fromPixelsY: 0
    property bool grow: false
    property bool fade: true
    property int easingType: Easing.OutCubic
    // True until the content is at rest.
    readonly property bool entering: sequence.running

    // The slide's start, from the size of this moment.
    function placeAtStart() { shift.y = fromY * height + fromPixelsY }

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: reveal.width
        height: reveal.height
        opacity: reveal.fade ? 0 : 1
        transformOrigin: Item.Center
        scale: reveal.grow ? 0 : 1
        transform: Translate { id: shift; y: 0 }
    }

    SequentialAnimation {
        id: sequence
        running: true
        PauseAnimation { duration: reveal.delay }
        ScriptAction { script: reveal.placeAtStart() }
        ParallelAnimation {
            NumberAnimation { target: holder; property: "opacity"; to: 1; duration: reveal.duration; easing.type: reveal.easingType }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: reveal.duration; easing.type: reveal.easingType }
            NumberAnimation { target: holder; property: "scale"; to: 1; duration: reveal.duration; easing.type: reveal.easingType }
        }
    }
}
