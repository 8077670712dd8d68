pragma ComponentBehavior: Bound
import QtQuick
import Kaltor.Guides

// One dot per step, the current one wide; the strip scrolls the current dot
// towards its middle when the step changes.
Flickable {
    id: strip
    property int index: 0
    property int count: 0
    property color activeColor
    property color inactiveColor

    implicitWidth: dots.implicitWidth
    implicitHeight: 6
    contentWidth: dots.implicitWidth
    contentHeight: 6
    clip: true
    interactive: contentWidth > width
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds

    Row {
        id: dots
        Repeater {
            model: strip.count
            delegate: Rectangle {
                required property int index
                objectName: "tutorialDot" + index
                width: index === strip.index ? 20 : 6
                height: 6
                radius: 3
                color: index === strip.index ? strip.activeColor : strip.inactiveColor
            }
        }
        // 4 px of space at the right of every dot.
        spacing: 4
    }

    NumberAnimation {
        id: scrollAnim
        target: strip
        property: "contentX"
        duration: 200
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }

    function keepCurrentInView() {
        const max = Math.max(0, contentWidth + 4 - width)
        scrollAnim.stop()
        scrollAnim.to = TutorialController.dotScrollTarget(index, width, max)
        scrollAnim.start()
    }
    // After the frame that shows the new step.
    Timer { id: scrollLater; interval: 0; onTriggered: strip.keepCurrentInView() }
    onIndexChanged: scrollLater.restart()
    onWidthChanged: scrollLater.restart()
    Component.onCompleted: scrollLater.restart()
}
