import QtQuick
import QtQuick.Controls
import QtTest
import Kaltor.Shell
import Kaltor.Settings

// The data export when the save dialog cannot open (its QML module cannot
// load): the export ends with an error instead of spinning, and later tries
// work without fetching again.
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
        name: "SettingsExportNoDialog"
        when: windowShown

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_aDialogThatCannotOpenEndsTheExportWithAnError() {
            driver.signIn(true)
            const screen = createTemporaryObject(screenComponent, window)
            waitForRendering(screen, 30000)
            const tile = findNamed(screen, "exportTile")
            const spinner = findNamed(tile, "tileBusy")
            const error = findNamed(screen, "exportError")
            tryCompare(tile, "enabled", true, 30000)
            screen.reveal(tile)
            for (let attempt = 0; attempt < 2; ++attempt) {
                mouseClick(tile)
                if (attempt === 0)
                    driver.completeExport('{"k":"v"}')
                tryCompare(error, "visible", true, 30000)
                compare(error.text, "Request failed: the save dialog could not be opened")
                verify(!screen.exportSaveDialog.visible)
                verify(!spinner.visible)
                verify(tile.enabled)
            }
            compare(driver.exportCalls, 1)
        }
    }
}
