import QtQuick
import QtQuick.Controls
import QtTest
import Kaltor.Shell

// Bottom sheet results, the sheet stack, the snack bar host, the
// disabled gradient button, texts following the text scale and the glass
// card's face drawn once.
Item {
    id: window
    width: 900
    height: 700

    BottomSheet {
        id: sheet
        title: "Font Settings"
        heightFraction: 0.5
        minFraction: 0.3
        maxFraction: 0.8
        Item { width: 10; height: 10 }
    }
    BottomSheet {
        id: second
        heightFraction: 0.4
    }
    SignalSpy { id: appliedSpy; target: sheet; signalName: "applied" }
    SignalSpy { id: dismissedSpy; target: sheet; signalName: "dismissed" }
    SignalSpy { id: clickedSpy; target: button; signalName: "clicked" }

    GradientButton {
        id: button
        x: 20
        y: 20
        width: 200
        text: "Sign In"
        enabled: false
    }
    SnackBarHost { id: host }
    Component {
        id: glassComponent
        GlassCard {
            width: 300
            height: 120
            Item { width: 10; height: 10 }
        }
    }
    // A group of choices whose owner decides: it takes a request unless the
    // choice is locked.
    Row {
        id: choices
        x: 20
        y: 100
        property int chosen: 0
        property int locked: -1
        Repeater {
            id: choiceRepeater
            model: 3
            ChoiceButton {
                required property int index
                width: 60
                height: 40
                text: "Choice " + index
                chosen: choices.chosen === index
                onChosenRequested: if (index !== choices.locked) choices.chosen = index
            }
        }
    }
    AppText { id: roleText; role: "titleLarge"; text: "Settings" }
    AppText { id: sizedText; fontSize: 20; fontWeight: 700; fontLetterSpacing: -0.5; text: "Kaltor" }

    TestCase {
        name: "SharedElements"
        when: windowShown

        function init() {
            appliedSpy.clear()
            dismissedSpy.clear()
            SnackBar.clear()
        }

        function openSheet() {
            sheet.open()
            tryCompare(sheet, "opened", true, 30000)
            compare(SheetStack.count, 1)
            compare(sheet.height, Math.round(window.height * 0.5))
        }

        function test_closingWays_data() {
            return [
                { tag: "apply", how: "apply", applied: 1, dismissed: 0 },
                { tag: "escape", how: "escape", applied: 0, dismissed: 1 },
                { tag: "outside tap", how: "outside", applied: 0, dismissed: 1 },
                { tag: "close top", how: "closeTop", applied: 0, dismissed: 1 },
            ]
        }
        function test_closingWays(data) {
            openSheet()
            if (data.how === "apply")
                sheet.apply()
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.how === "outside")
                mouseClick(window, window.width / 2, 20)
            else
                verify(SheetStack.closeTop())
            tryCompare(sheet, "visible", false, 30000)
            compare(appliedSpy.count, data.applied)
            compare(dismissedSpy.count, data.dismissed)
            compare(SheetStack.count, 0)
        }

        // On a window wider than its maximum the sheet keeps that width, centred.
        function test_wideWindowSheetIsCentred() {
            openSheet()
            compare(window.Window.width, 900)
            compare(sheet.width, 640)
            compare(sheet.x, 130)
            sheet.dismiss()
            tryCompare(sheet, "visible", false, 30000)
        }

        function test_closeTopClosesTheLastOpened() {
            openSheet()
            second.open()
            tryCompare(second, "opened", true, 30000)
            compare(SheetStack.count, 2)
            verify(SheetStack.closeTop())
            tryCompare(second, "visible", false, 30000)
            verify(sheet.visible)
            verify(SheetStack.closeTop())
            tryCompare(sheet, "visible", false, 30000)
            compare(dismissedSpy.count, 1)
        }

        function test_dragClampsTheHeight() {
            openSheet()
            const handle = findChild(sheet.contentItem, "sheetHandle")
            verify(handle !== null)
            const center = handle.mapToItem(window, handle.width / 2, handle.height / 2)
            mouseDrag(window, center.x, center.y, 0, -600)   // far up: clamped at 0.8
            tryCompare(sheet, "currentFraction", 0.8, 30000)
            const c2 = handle.mapToItem(window, handle.width / 2, handle.height / 2)
            mouseDrag(window, c2.x, c2.y, 0, 650)            // far down: clamped at 0.3
            tryCompare(sheet, "currentFraction", 0.3, 30000)
            verify(sheet.visible)
            sheet.dismiss()
            tryCompare(sheet, "visible", false, 30000)
        }

        function test_snackBarHostShowsTheQueue() {
            const bar = findChild(host, "snackBar")
            SnackBar.show("Bookmark added", SnackBar.Success, 60000, true)
            SnackBar.show("Second", SnackBar.Neutral, 60000, false)
            SnackBar.show("Not saved", SnackBar.Error, 60000, true)
            SnackBar.show("Not changed", SnackBar.Failure, 60000, true)
            tryCompare(bar, "opacity", 1, 30000)
            compare(bar.color, "#4caf50")
            SnackBar.dismiss()
            compare(SnackBar.text, "Second")
            compare(bar.color, AppTheme.inverseSurface)
            compare(bar.width, window.width)
            SnackBar.dismiss()
            compare(bar.color, AppTheme.error)
            SnackBar.dismiss()
            compare(bar.color, AppTheme.errorSnackBar)
            SnackBar.dismiss()
            tryCompare(bar, "visible", false, 30000)
        }

        // Texts set in a role, in a size of their own and on a control change
        // size with the theme's text scale, without being made again.
        function test_textsFollowTheTextScale_data() {
            return [
                { tag: "role", item: roleText, size: 22, weight: 500 },
                { tag: "own size", item: sizedText, size: 20, weight: 700 },
                { tag: "control", item: button, size: 16, weight: 600 }
            ]
        }
        function test_textsFollowTheTextScale(data) {
            compare(AppTheme.textScale, 1)
            compare(data.item.font.pixelSize, data.size)
            compare(data.item.font.weight, data.weight)
            compare(data.item.font.family, AppTheme.fontFamily)
            AppTheme.textScale = 1.2
            compare(data.item.font.pixelSize, Math.round(data.size * 1.2))
            compare(data.item.font.weight, data.weight)
            AppTheme.textScale = 1
            compare(data.item.font.pixelSize, data.size)
        }

        // A glass card's face and shadow are drawn once: not again while the
        // card fades and rises in or moves, nor for a second card of its
        // size; again at another size, and after it was hidden (a hidden
        // face lets go of its picture).
        function test_glassFaceIsDrawnOnce() {
            const first = createTemporaryObject(glassComponent, window, { x: 20, y: 300 })
            const face = findChild(first, "glassFace")
            verify(first.entering)
            tryCompare(face, "paintCount", 1, 30000)
            tryCompare(first, "entering", false, 30000)
            first.x = 40
            first.opacity = 0.5
            waitForRendering(first, 30000)
            compare(face.paintCount, 1)

            const second = createTemporaryObject(glassComponent, window, { x: 400, y: 300 })
            waitForRendering(second, 30000)
            compare(findChild(second, "glassFace").paintCount, 0)
            compare(face.paintCount, 1)

            first.height = 160
            tryCompare(face, "paintCount", 2, 30000)
            first.visible = false
            second.visible = false
            waitForRendering(window, 30000)
            first.visible = true
            tryCompare(face, "paintCount", 3, 30000)
        }

        // The mark is the group's choice: a click the group takes moves it,
        // a refused one leaves the clicked choice unchecked, and a choice the
        // group makes by itself afterwards still shows.
        function test_choiceMarkFollowsTheGroup() {
            const first = choiceRepeater.itemAt(0)
            const second = choiceRepeater.itemAt(1)
            const third = choiceRepeater.itemAt(2)
            choices.chosen = 0
            choices.locked = 2
            verify(first.checked)
            mouseClick(second)
            compare(choices.chosen, 1)
            verify(second.checked)
            verify(!first.checked)
            mouseClick(third)
            compare(choices.chosen, 1)
            verify(!third.checked, "a refused choice stays unchecked")
            verify(second.checked)
            choices.chosen = 2
            verify(third.checked, "the group's own choice shows after a refused click")
            verify(!second.checked)
            mouseClick(second)
            mouseClick(second)
            verify(second.checked, "clicking the chosen one keeps it chosen")
            choices.locked = -1
        }

        function test_disabledGradientButtonIgnoresTaps() {
            mouseClick(button)
            compare(clickedSpy.count, 0)
            button.enabled = true
            mouseClick(button)
            compare(clickedSpy.count, 1)
            button.enabled = false
        }
    }
}
