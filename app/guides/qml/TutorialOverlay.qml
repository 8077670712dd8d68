import QtQuick
import QtQuick.Controls
import Kaltor.Shell
import Kaltor.Guides

// The running guide's step above everything else, sheets included: the window
// dimmed with a spotlight on the step's target and the card beside it. It
// takes every tap and key while shown; only the card's buttons work, and Esc
// skips the guide. The target is found by name in GuideTargets and measured
// in window coordinates after every frame and after the step's action.
// Keys: Right, Enter and Space go to the next step (or end the last), Left
// goes back, Esc skips; Tab moves between the card's buttons.
Popup {
    id: overlay
    objectName: "tutorialOverlay"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    z: 10000
    modal: true
    dim: false
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: null
    // No transitions of the style: the stage fades itself in, and the screen
    // takes the very next click once the guide ends (a popup catches clicks
    // while its exit transition plays). The style's enter transition would
    // also scale the spotlight away from its target.
    enter: null
    exit: null
    visible: TutorialController.active && TutorialController.count > 0

    // The target's place in the window; empty while there is none.
    property rect targetRect
    readonly property bool hasTarget: targetRect.width > 0 && targetRect.height > 0
    readonly property int stepIndex: TutorialController.index
    readonly property string guideTitle: TutorialController.currentTutorial >= 0
                                         ? TutorialController.guideTitle(TutorialController.currentTutorial) : ""

    // Screen readers meet the overlay as a dialog named after its guide.
    Component.onCompleted: contentItem.parent.Accessible.name = Qt.binding(() => overlay.guideTitle)

    function measure() {
        if (!visible) return
        var key = TutorialController.targetKey
        var item = key.length > 0 ? GuideTargets.item(key) : null
        var rect = Qt.rect(0, 0, 0, 0)
        if (item && item.visible && item.width > 0 && item.height > 0 && item.Window.window === overlay.parent.Window.window) {
            var p = item.mapToItem(null, 0, 0)
            rect = Qt.rect(p.x, p.y, item.width, item.height)
        }
        var old = targetRect
        if (rect.x === old.x && rect.y === old.y && rect.width === old.width && rect.height === old.height)
            return
        targetRect = rect
    }

    // Measuring and taking the keys wait for the events in flight: a step's
    // action and a sheet it opens are done by then.
    Timer { id: measureLater; interval: 0; onTriggered: overlay.measure() }
    // The card's Next button takes them: a screen reader then reads the
    // guide's dialog, the step and the button; the guide's keys still reach
    // the content around it.
    Timer { id: keysLater; interval: 0; onTriggered: if (overlay.visible) card.nextButton.forceActiveFocus() }

    Connections {
        target: TutorialController
        function onChanged() { measureLater.restart(); overlay.takeKeys() }
        function onRemeasure() { measureLater.restart() }
    }
    Connections {
        target: overlay.parent ? overlay.parent.Window.window : null
        function onFrameSwapped() { if (overlay.visible) measureLater.restart() }
    }
    onStepIndexChanged: {
        targetRect = Qt.rect(0, 0, 0, 0)
        fade.restart()
        measureLater.restart()
        // A step the user moved to is said; the first is read with the
        // dialog as the keys come in.
        if (opened)
            Announcer.say(TutorialController.spokenStep)
    }
    onOpened: { fade.restart(); measureLater.restart(); takeKeys() }

    // The keys go back where they were when the guide ends (the reader).
    property Item focusBefore: null
    onAboutToShow: {
        var win = parent ? parent.Window.window : null
        focusBefore = win ? win.activeFocusItem : null
        ModalLayers.add(overlay)
    }
    onClosed: {
        ModalLayers.remove(overlay)
        var before = focusBefore
        focusBefore = null
        if (before && before.visible) before.forceActiveFocus()
    }

    // A sheet that a step opens takes the focus; the keys come back here.
    function takeKeys() { if (visible) keysLater.restart() }

    FocusScope {
        id: content
        anchors.fill: parent
        focus: true
        Keys.onPressed: function(event) {
            // Tab and Backtab move between the card's buttons.
            if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                event.accepted = false
                return
            }
            event.accepted = true
            if (event.isAutoRepeat)
                return
            switch (event.key) {
            case Qt.Key_Escape:
                TutorialController.finish()
                break
            case Qt.Key_Right:
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Space:
                TutorialController.next()
                break
            case Qt.Key_Left:
                if (TutorialController.hasBack)
                    TutorialController.previous()
                break
            }
        }
        Keys.onReleased: function(event) { event.accepted = true }

        Item {
            id: stage
            anchors.fill: parent
            opacity: 0
            NumberAnimation { id: fade; target: stage; property: "opacity"; from: 0; to: 1; duration: 250 }

            // Takes every tap that misses the card.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                onWheel: function(wheel) { wheel.accepted = true }
            }

            TutorialSpotlight {
                objectName: "tutorialSpotlight"
                anchors.fill: parent
                targetRect: overlay.targetRect
            }

            TutorialCard {
                id: card
                objectName: "tutorialCard"
                readonly property rect place: TutorialController.cardRect(overlay.targetRect, stage.width,
                                                                          stage.height, implicitHeight)
                readonly property string placement: TutorialController.cardPlacement(overlay.targetRect, stage.width,
                                                                                     stage.height, implicitHeight)
                x: place.x
                y: place.y
                width: place.width
                height: implicitHeight
                title: TutorialController.title
                description: TutorialController.description
                spokenStep: TutorialController.spokenStep
                index: TutorialController.index
                count: TutorialController.count
                hasBack: TutorialController.hasBack
                onNext: TutorialController.next()
                onBack: TutorialController.previous()
                onSkip: TutorialController.finish()
            }
        }
    }
}
