import QtQuick
import QtTest
import Kaltor.Shell
import Kaltor.Guides
import Kaltor.Duas

// The Duas guide over the real duas section (tests/duas/data): its steps
// reach the section through its hooks, "Back" never stacks a second sheet,
// and skipping at step 5 closes the save sheet and collapses the card.
Item {
    id: host
    width: 600
    height: 800

    Component {
        id: viewComponent
        DuasView {
            width: host.width
            height: host.height
        }
    }
    MainScreenGuides {
        id: guides
        tutorial: TutorialController
        sheets: SheetStack
    }

    TestCase {
        name: "DuasGuide"
        when: windowShown

        function cleanup() {
            TutorialController.abort()
            while (SheetStack.count > 0) SheetStack.closeTop()
            wait(300)
        }

        // Moves to the step with `index`, each step's action having had its time.
        function goTo(index) {
            while (TutorialController.index < index) {
                TutorialController.next()
                tryVerify(() => !TutorialController.stepSettling, 30000)
            }
            while (TutorialController.index > index) {
                TutorialController.previous()
                tryVerify(() => !TutorialController.stepSettling, 30000)
            }
        }

        function test_skipAtStep5ClosesTheSheetAndCollapsesTheCard() {
            testPrefs.clear()
            const view = createTemporaryObject(viewComponent, host)
            waitForRendering(view, 30000)
            const card = GuideTargets.item("firstDuaCard")
            verify(card !== null)
            guides.startDuasGuide(false)
            verify(TutorialController.active)
            compare(TutorialController.count, 6)
            goTo(2)
            verify(card.expanded)
            goTo(4)  // "Organize Your Collections": the save sheet is open
            compare(SheetStack.count, 1)
            goTo(5)  // "My Collections": sheet closed, card collapsed, collections shown
            compare(SheetStack.count, 0)
            verify(!card.expanded)
            verify(view.viewState.showCollections)
            goTo(4)  // back: the sheet stays closed
            compare(SheetStack.count, 0)
            goTo(3)  // back again: one save sheet
            compare(SheetStack.count, 1)
            goTo(4)
            compare(SheetStack.count, 1)
            view.viewState.showCollections = false
            card.expanded = true

            TutorialController.finish()  // "Skip"
            tryCompare(SheetStack, "count", 0, 30000)
            verify(!TutorialController.active)
            compare(SheetStack.count, 0)
            verify(!card.expanded)
            verify(!view.viewState.showCollections)
        }
    }
}
