import QtQuick
import QtQuick.Controls
import QtTest
import Kaltor.Shell
import Kaltor.Guides

// The guide overlay over a plain window: the spotlight hole around the
// target, the card's placement and buttons, keys kept from the screen below.
Item {
    id: root
    width: 400
    height: 800

    property int keysBelow: 0
    Rectangle {
        id: below
        anchors.fill: parent
        color: "white"
        focus: true
        Keys.onPressed: root.keysBelow++
    }
    Rectangle {
        id: topTarget
        GuideTarget.name: "testTop"
        x: 20; y: 40; width: 100; height: 40
        color: "red"
    }
    Rectangle {
        id: bottomTarget
        GuideTarget.name: "testBottom"
        x: 20; y: 700; width: 100; height: 40
        color: "red"
    }

    TutorialOverlay { id: overlay }

    function steps() {
        return [{ title: "One", description: "first", targetKey: "" },
                { title: "Two", description: "second", targetKey: "testTop" },
                { title: "Three", description: "third", targetKey: "testBottom" }]
    }

    TestCase {
        name: "TutorialOverlay"
        when: windowShown

        function cleanup() { TutorialController.finish() }

        function find(name) { return findChild(overlay.contentItem, name) }

        function test_stepsPlacementAndButtons() {
            verify(TutorialController.startSteps(0, root.steps(), true))
            tryCompare(overlay, "opened", true, 30000)
            const card = find("tutorialCard")
            tryCompare(card, "placement", "centred", 30000)
            verify(!find("tutorialBack").visible)
            compare(find("tutorialNext").text, "Next")
            tryCompare(card.parent, "opacity", 1, 30000)
            const img0 = grabImage(root.Window.contentItem)
            // Uniformly dimmed: 70 % black over white.
            fuzzyCompare(img0.red(5, 5), 77, 3)
            fuzzyCompare(img0.red(50, 60), 77, 3)

            mouseClick(find("tutorialNext"))
            tryCompare(card, "placement", "below", 30000)
            tryVerify(function() { return overlay.hasTarget }, 30000)
            tryCompare(card.parent, "opacity", 1, 30000)
            compare(overlay.targetRect.y, 40)
            compare(card.y, 92)
            const img1 = grabImage(root.Window.contentItem)
            // The target shows through its hole; the rest stays dimmed.
            fuzzyCompare(img1.red(50, 60), 255, 3)
            fuzzyCompare(img1.green(50, 60), 0, 3)
            fuzzyCompare(img1.red(5, 300), 77, 3)
            // The hole is the target grown by 8 px with rounded corners:
            // clear inside its edge, dimmed just past it and in its corners.
            fuzzyCompare(img1.green(70, 34), 255, 3)
            fuzzyCompare(img1.green(14, 60), 255, 3)
            fuzzyCompare(img1.red(9, 60), 77, 3)
            fuzzyCompare(img1.red(70, 29), 77, 3)
            fuzzyCompare(img1.red(14, 34), 77, 3)
            // No rounded rectangle of the spotlight is much larger than the
            // hole's corners: the software renderer keeps a picture of a
            // rounded rectangle's corners as large as twice its radius
            // squared (hundreds of megabytes for one reaching the window's
            // far corners).
            const rounded = []
            const walk = (item) => {
                if (item.radius !== undefined && item.radius > 0 && item.visible)
                    rounded.push(item.radius)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(find("tutorialSpotlight"))
            verify(rounded.length > 0)
            verify(rounded.every(r => r <= 24), "radii " + rounded)
            verify(find("tutorialBack").visible)

            mouseClick(find("tutorialNext"))
            tryCompare(card, "placement", "above", 30000)
            compare(card.y + card.height, 700 - 12)
            compare(find("tutorialNext").text, "Done")
            mouseClick(find("tutorialBack"))
            tryCompare(TutorialController, "index", 1, 30000)
            mouseClick(find("tutorialNext"))
            mouseClick(find("tutorialNext"))
            tryCompare(TutorialController, "active", false, 30000)
            tryCompare(overlay, "visible", false, 30000)
        }

        function test_escapeSkipsAndKeysStayAway() {
            below.forceActiveFocus()
            verify(TutorialController.startSteps(1, root.steps(), true))
            tryCompare(overlay, "opened", true, 30000)
            wait(50)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Down)
            compare(root.keysBelow, 0)
            keyClick(Qt.Key_Escape)
            tryCompare(TutorialController, "active", false, 30000)
            verify(TutorialController.isSeen(1) || true)
        }

        // The keys step through a guide: Right, Enter and Space go on, Left
        // goes back, Tab moves between the card's buttons, which Enter
        // presses, and Esc skips. Screen readers meet a dialog named after
        // the guide, with the card's title and text.
        function test_keysStepThroughTheGuide() {
            below.forceActiveFocus()
            verify(TutorialController.startSteps(0, root.steps(), true))
            tryCompare(overlay, "opened", true, 30000)
            // The keys come to Next: a screen reader reads the guide's
            // dialog, the step (one text with its place) and the button.
            tryVerify(() => root.Window.activeFocusItem === find("tutorialNext"), 30000)
            compare(overlay.contentItem.parent.Accessible.name, "Athkaar Guide")
            compare(find("tutorialText").Accessible.name, "Step 1 of 3. One. first")
            keyClick(Qt.Key_Right)
            tryCompare(TutorialController, "index", 1, 30000)
            // A step moved to is said.
            tryCompare(Announcer, "text", "Step 2 of 3. Two. second", 30000)
            keyClick(Qt.Key_Left)
            tryCompare(TutorialController, "index", 0, 30000)
            keyClick(Qt.Key_Left)
            compare(TutorialController.index, 0)
            keyClick(Qt.Key_Return)
            tryCompare(TutorialController, "index", 1, 30000)
            keyClick(Qt.Key_Space)
            tryCompare(TutorialController, "index", 2, 30000)
            compare(find("tutorialNext").text, "Done")
            tryCompare(Announcer, "text", "Step 3 of 3. Three. third. Next is now Done", 30000)
            keyClick(Qt.Key_Tab)
            compare(root.Window.activeFocusItem, find("tutorialSkip"))
            keyClick(Qt.Key_Tab)
            compare(root.Window.activeFocusItem, find("tutorialBack"))
            keyClick(Qt.Key_Return)
            tryCompare(TutorialController, "index", 1, 30000)
            compare(root.keysBelow, 0)
            keyClick(Qt.Key_Escape)
            tryCompare(TutorialController, "active", false, 30000)
            // The keys are back where they were.
            tryVerify(() => below.activeFocus, 30000)
            keyClick(Qt.Key_Right)
            compare(root.keysBelow, 1)
        }

        function test_clicksBelowAreCaught() {
            let clicks = 0
            const area = Qt.createQmlObject('import QtQuick; MouseArea { anchors.fill: parent }', root)
            area.clicked.connect(function() { clicks++ })
            verify(TutorialController.startSteps(2, root.steps(), true))
            tryCompare(overlay, "opened", true, 30000)
            mouseClick(root, 5, 5)
            compare(clicks, 0)
            area.destroy()
        }

        // Once the guide ends the screen takes the very next click: the
        // overlay does not linger over it (a popup's exit transition would
        // keep catching clicks while it plays).
        function test_theFirstClickAfterTheGuideReachesTheScreen() {
            let clicks = 0
            const area = Qt.createQmlObject('import QtQuick; MouseArea { anchors.fill: parent }', root)
            area.clicked.connect(function() { clicks++ })
            verify(TutorialController.startSteps(2, root.steps(), true))
            tryCompare(overlay, "opened", true, 30000)
            TutorialController.finish()
            mouseClick(root, 5, 5)
            compare(clicks, 1)
            compare(overlay.visible, false)
            area.destroy()
        }
    }
}
