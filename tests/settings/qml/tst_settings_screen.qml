import QtQuick
import QtQuick.Controls
import QtTest
import Kaltor.Shell
import Kaltor.Guides
import Kaltor.Settings

// The settings screen as a signed-out user sees it: its sections and tiles,
// the list's width on narrow and wide windows, and the theme dialog.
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
        name: "SettingsScreen"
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
        function visibleTexts(item, name, prop) {
            return collect(item, name, []).filter(i => i.visible).map(i => i[prop])
        }

        function createScreen(w) {
            window.width = w
            const screen = createTemporaryObject(screenComponent, window)
            verify(screen)
            waitForRendering(screen, 30000)
            return screen
        }

        function test_signedOutSections() {
            const screen = createScreen(1280)
            compare(visibleTexts(screen, "sectionHeader", "text"),
                    ["Window size (screenshots)", "Appearance", "Tutorials", "Account", "Legal"])
            compare(visibleTexts(screen, "presetTile", "title"),
                    ["Phone (portrait) (1080\u00D71920)", "7\" tablet (landscape) (1920\u00D71200)",
                     "10\" tablet (landscape) (2560\u00D71600)"])
            compare(visibleTexts(screen, "guideTile", "title"),
                    ["Athkaar Guide", "Quran Reader Guide", "Duas Guide"])
            verify(findNamed(screen, "signInTile").visible)
            verify(findNamed(screen, "signUpTile").visible)
            verify(!findNamed(screen, "logoutTile").visible)
            verify(!findNamed(screen, "exportTile").visible)
            verify(!findNamed(screen, "exportError").visible)
        }

        function test_listWidth_data() {
            return [
                { tag: "narrow", width: 360, listWidth: 328, listX: 16 },
                { tag: "desktop", width: 1280, listWidth: 560, listX: (1280 - 560) / 2 },
                { tag: "large", width: 1600, listWidth: 560, listX: (1600 - 560) / 2 }
            ]
        }
        function test_listWidth(data) {
            const screen = createScreen(data.width)
            const list = findNamed(screen, "settingsList")
            const scroll = findNamed(screen, "settingsScroll")
            // The scroll bar may take its room from the available width.
            fuzzyCompare(list.width, Math.min(data.listWidth, scroll.availableWidth - 2 * screen.pagePadding), 0.5)
            verify(list.x >= 0)
            if (data.width >= 1100)
                fuzzyCompare(list.x, (scroll.availableWidth - list.width) / 2, 0.5)
            else
                compare(list.x, 16)
        }

        function test_themeDialogAppliesTheChoice() {
            const screen = createScreen(1280)
            const tile = findNamed(screen, "themeTile")
            const dialog = screen.themeDialogPopup
            ThemeModeNotifier.setThemeMode(ThemeModeNotifier.System)
            compare(tile.subtitle, "System")

            mouseClick(tile)
            tryCompare(dialog, "opened", true, 30000)
            const dark = findNamed(dialog.contentItem, "themeChoice_Dark")
            verify(dark)
            verify(findNamed(dialog.contentItem, "themeChoice_System default").checked)
            mouseClick(dark)
            tryCompare(dialog, "visible", false, 30000)
            compare(ThemeModeNotifier.themeMode, ThemeModeNotifier.Dark)
            compare(tile.subtitle, "Dark")

            // Reopened, the mark follows the mode; a choice of the current one closes too.
            mouseClick(tile)
            tryCompare(dialog, "opened", true, 30000)
            verify(findNamed(dialog.contentItem, "themeChoice_Dark").checked)
            mouseClick(findNamed(dialog.contentItem, "themeChoice_Dark"))
            tryCompare(dialog, "visible", false, 30000)
            compare(ThemeModeNotifier.themeMode, ThemeModeNotifier.Dark)

            mouseClick(tile)
            tryCompare(dialog, "opened", true, 30000)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false, 30000)
            compare(ThemeModeNotifier.themeMode, ThemeModeNotifier.Dark)

            mouseClick(tile)
            tryCompare(dialog, "opened", true, 30000)
            mouseClick(findNamed(dialog.contentItem, "themeChoice_Light"))
            tryCompare(dialog, "visible", false, 30000)
            compare(tile.subtitle, "Light")
            ThemeModeNotifier.setThemeMode(ThemeModeNotifier.System)
        }

        // Each preset tile runs the preset (here without a window manager:
        // the fitted size is announced), and each guide tile asks for its
        // guide. Inside their Repeater the screen's state was shadowed by the
        // tile's own Item.state, and both failed with a TypeError.
        function test_presetTilesApplyTheirPreset_data() {
            return [
                { tag: "phone", index: 0, text: "Window set to 563\u00D71000 (scaled to fit screen)" },
                { tag: "7 inch", index: 1, text: "Window set to 1600\u00D71000 (scaled to fit screen)" },
                { tag: "10 inch", index: 2, text: "Window set to 1600\u00D71000 (scaled to fit screen)" }
            ]
        }
        function test_presetTilesApplyTheirPreset(data) {
            const screen = createScreen(1280)
            SnackBar.dismiss()
            mouseClick(collect(screen, "presetTile", [])[data.index])
            tryCompare(SnackBar, "text", data.text, 30000)
            SnackBar.dismiss()
        }

        function test_guideTilesAskForTheirGuide_data() {
            return [
                { tag: "athkaar", index: 0, id: TutorialController.Athkaar },
                { tag: "quran", index: 1, id: TutorialController.Quran },
                { tag: "duas", index: 2, id: TutorialController.Duas }
            ]
        }
        function test_guideTilesAskForTheirGuide(data) {
            const screen = createScreen(1280)
            TutorialController.takePendingRequest()
            const tile = collect(screen, "guideTile", [])[data.index]
            tile.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(TutorialController.pendingRequest, data.id)
            TutorialController.takePendingRequest()
        }

        // Screen readers hear the tiles with their subtitle, and the app
        // bar's back button by its tooltip.
        function test_tilesAndBackAreNamed() {
            const screen = createScreen(1280)
            const theme = findNamed(screen, "themeTile")
            compare(theme.Accessible.name, "Theme")
            compare(theme.Accessible.description, theme.subtitle)
            const back = findNamed(screen, "backButton")
            compare(back.Accessible.name, "Back")
            compare(back.focusPolicy, Qt.TabFocus)
            compare(screen.themeDialogPopup.title, "Theme")
        }
    }
}
