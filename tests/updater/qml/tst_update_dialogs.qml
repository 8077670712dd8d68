import QtQuick
import QtQuick.Controls
import QtTest
import Kaltor.Shell
import Kaltor.Updater

// The update check's dialogs in a real window, with the real check of a
// build without a signing key: "Update Now" fails at once, and the "Update
// failed" dialog must stay open with "Open download" while the offer closes.
Item {
    id: window
    width: 1280
    height: 800

    Component {
        id: dialogsComponent
        UpdateDialogs {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "UpdateDialogs"
        when: windowShown

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findNamed(kids[i], name)
                if (found)
                    return found
            }
            return null
        }
        function init() {
            failOnWarning(/[Bb]inding loop/)
        }

        function test_aQuickFailureKeepsUpdateFailedOpenWithOpenDownload() {
            verify(createTemporaryObject(dialogsComponent, window))
            updateCheck.start()
            tryCompare(UpdateCheckWrapper, "dialog", UpdateCheckWrapper.UpdateAvailable, 30000)
            const overlay = window.Window.window.contentItem
            const updateNow = findNamed(overlay, "updateNowButton")
            verify(updateNow)
            tryCompare(updateNow, "visible", true, 30000)
            waitForRendering(window, 30000)
            mouseClick(updateNow)

            tryCompare(UpdateCheckWrapper, "dialog", UpdateCheckWrapper.UpdateFailed, 30000)
            const openDownload = findNamed(overlay, "openDownloadButton")
            verify(openDownload)
            tryCompare(openDownload, "visible", true, 30000)
            // Longer than the offer's closing transition: the failure stays.
            wait(1000)
            compare(UpdateCheckWrapper.dialog, UpdateCheckWrapper.UpdateFailed)
            verify(openDownload.visible)
            verify(!updateNow.visible)

            mouseClick(openDownload)
            tryCompare(updateCheck.opened, "length", 1, 30000)
            compare(updateCheck.opened[0], "https://downloads.kaltor.test/kaltor-1.3.4.exe")
            tryCompare(UpdateCheckWrapper, "dialog", UpdateCheckWrapper.NoDialog, 30000)
            tryCompare(openDownload, "visible", false, 30000)
        }
    }
}
