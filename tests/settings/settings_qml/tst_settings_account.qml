import QtQuick
import QtQuick.Controls
import QtTest
import Kaltor.Shell
import Kaltor.Settings

// The account part of the settings screen: signing in and out while it is
// open, and what the "Request data download" tile shows through an export.
Item {
    id: window
    width: 1280
    height: 800

    Component {
        id: screenComponent
        SettingsScreen {
            width: window.width
            height: window.height
        }
    }

    TestCase {
        name: "SettingsAccount"
        when: windowShown

        function collect(item, name, out) {
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            const kids = item.children
            for (let i = 0; i < kids.length; ++i)
                collect(kids[i], name, out)
            return out
        }
        function findNamed(item, name) { return collect(item, name, [])[0] || null }
        function headers(screen) {
            return collect(screen, "sectionHeader", []).filter(i => i.visible).map(i => i.text)
        }
        function createScreen() {
            const screen = createTemporaryObject(screenComponent, window)
            verify(screen)
            waitForRendering(screen, 30000)
            return screen
        }

        function cleanup() {
            driver.signIn(false)
            driver.setStatus(true, "")
            SnackBar.clear()
            driver.restoreHome()
        }
        // A visible button labelled `label` anywhere in the window (the
        // save dialog shows in the window's overlay).
        function findButton(item, label) {
            if (!item)
                return null
            if (item.visible && item.text === label && item.clicked !== undefined)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findButton(kids[i], label)
                if (found)
                    return found
            }
            return null
        }

        function test_signInAndOutWhileShown() {
            const screen = createScreen()
            verify(headers(screen).indexOf("Data") < 0)
            driver.signIn(true)
            compare(headers(screen), ["Window size (screenshots)", "Appearance", "Tutorials", "Account", "Data", "Legal"])
            verify(findNamed(screen, "logoutTile").visible)
            verify(!findNamed(screen, "signInTile").visible)
            // Signing in while shown loads no status: default subtitle, enabled.
            const tile = findNamed(screen, "exportTile")
            compare(tile.subtitle, "Download all your data (once per week)")
            verify(tile.enabled)
            driver.signIn(false)
            verify(headers(screen).indexOf("Data") < 0)
            verify(findNamed(screen, "signInTile").visible)
        }

        function test_statusWithADateDisablesTheTile() {
            driver.signIn(true)
            driver.setStatus(false, "2025-03-07T10:00:00Z")
            const screen = createScreen()
            const tile = findNamed(screen, "exportTile")
            tryCompare(tile, "subtitle", "Available again after 2025-03-07", 30000)
            verify(!tile.enabled)
        }

        function test_exportShowsTheSpinnerThenTheRedError() {
            driver.signIn(true)
            const screen = createScreen()
            const tile = findNamed(screen, "exportTile")
            const spinner = findNamed(tile, "tileBusy")
            const error = findNamed(screen, "exportError")
            tryCompare(tile, "enabled", true, 30000)
            verify(!spinner.visible)
            const before = driver.exportCalls
            // The keyboard reaches the tile and brings it into view.
            tile.forceActiveFocus()
            const scroll = findNamed(screen, "settingsScroll")
            const top = tile.mapToItem(scroll, 0, 0).y
            verify(top >= 0 && top + tile.height <= scroll.height)
            keyClick(Qt.Key_Space)
            compare(driver.exportCalls, before + 1)
            verify(spinner.visible)
            verify(!tile.enabled)
            mouseClick(tile)  // disabled: no second export
            compare(driver.exportCalls, before + 1)

            driver.refuseExport("Too many requests.", "2025-03-14T00:00:00Z")
            tryCompare(spinner, "visible", false, 30000)
            verify(error.visible)
            compare(error.text, "Too many requests.")
            compare(String(error.color), "#f44336")
            compare(tile.subtitle, "Available again after 2025-03-14")
            verify(!tile.enabled)
        }

        // The real save dialog opens over the window with a "Save" button;
        // cancelling says so and keeps the export, and the next try opens
        // the dialog again without a second request.
        function test_theSaveDialogSavesAndAnUnsavedExportIsKept() {
            const home = driver.useScratchHome()
            driver.signIn(true)
            const screen = createScreen()
            const tile = findNamed(screen, "exportTile")
            const spinner = findNamed(tile, "tileBusy")
            const dialog = screen.exportSaveDialog
            tryCompare(tile, "enabled", true, 30000)
            screen.reveal(tile)
            mouseClick(tile)
            const calls = driver.exportCalls
            driver.completeExport('{"user":{"name":"\u0639\u0627\u0626\u0634\u0629"}}')
            tryCompare(dialog, "visible", true, 30000)
            verify(spinner.visible)
            const overlay = window.Window.window.contentItem
            verify(!findButton(overlay, "Open"))
            verify(!findButton(overlay, "OPEN"))
            // No documents folder: the home folder is proposed.
            compare(String(dialog.selectedFile), home + "/data-export.json")

            mouseClick(findButton(overlay, "Cancel"))
            tryCompare(dialog, "visible", false, 30000)
            tryCompare(SnackBar, "text", "Data export not saved. Tap \"Request data download\" again to save it.", 30000)
            verify(!spinner.visible)
            verify(tile.enabled)
            verify(!findNamed(screen, "exportError").visible)

            mouseClick(tile)
            tryCompare(dialog, "visible", true, 30000)
            compare(driver.exportCalls, calls)
            const save = findButton(overlay, "Save")
            verify(save, "the accept button reads Save")
            mouseClick(save)
            tryCompare(SnackBar, "text", "Data export ready.", 30000)
            compare(driver.fileText(home + "/data-export.json"),
                    '{\n  "user": {\n    "name": "\u0639\u0627\u0626\u0634\u0629"\n  }\n}')
            verify(!spinner.visible)
        }

        function test_aFailedRequestShowsItsText() {
            driver.signIn(true)
            const screen = createScreen()
            const tile = findNamed(screen, "exportTile")
            tryCompare(tile, "enabled", true, 30000)
            screen.reveal(tile)
            mouseClick(tile)
            driver.failExport("Connection refused")
            const error = findNamed(screen, "exportError")
            tryCompare(error, "visible", true, 30000)
            compare(error.text, "Request failed: Connection refused")
            verify(tile.enabled)
        }
    }
}
