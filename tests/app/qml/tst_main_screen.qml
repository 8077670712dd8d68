import QtQuick
import QtTest
import Kaltor.Shell
import Kaltor.App

// The home screen's navigation: rail or bottom bar by width, the rail
// collapse, and switching sections by click (the keys go into the section)
// and by keyboard (they stay on the rail or bar).
Item {
    id: window
    width: 1280
    height: 800

    Component {
        id: screenComponent
        MainScreen {
            width: window.width
            height: window.height
        }
    }

    TestCase {
        name: "MainScreen"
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

        function within(item, ancestor) {
            for (let it = item; it; it = it.parent) {
                if (it === ancestor)
                    return true
            }
            return false
        }

        function createScreen(w) {
            window.width = w
            const screen = createTemporaryObject(screenComponent, window)
            verify(screen !== null)
            waitForRendering(screen, 30000)
            return screen
        }

        function test_railOrBar_data() {
            return [
                { tag: "1099 bottom bar", width: 1099, rail: false },
                { tag: "1100 side rail", width: 1100, rail: true },
                { tag: "800 bottom bar", width: 800, rail: false },
                { tag: "1440 side rail", width: 1440, rail: true },
            ]
        }
        function test_railOrBar(data) {
            const screen = createScreen(data.width)
            const rail = findNamed(screen, "sideRail")
            const bar = findNamed(screen, "bottomBar")
            compare(rail.visible, data.rail)
            compare(bar.visible, !data.rail)
            const area = findNamed(screen, "sectionArea")
            if (data.rail) {
                compare(area.x, rail.width)
                compare(area.height, screen.height)
            } else {
                compare(area.x, 0)
                compare(area.height, screen.height - bar.height)
            }
        }

        function test_crossingTheWidthKeepsTheSection() {
            const screen = createScreen(1280)
            mouseClick(findNamed(screen, "railEntry_duas"))
            compare(screen.controller.section, AthkaarType.Duas)
            window.width = 1099
            compare(findNamed(screen, "bottomBar").visible, true)
            compare(findNamed(screen, "sideRail").visible, false)
            compare(screen.controller.section, AthkaarType.Duas)
            window.width = 1100
            compare(findNamed(screen, "sideRail").visible, true)
            compare(screen.controller.section, AthkaarType.Duas)
        }

        function test_railCollapse() {
            const screen = createScreen(1280)
            const rail = findNamed(screen, "sideRail")
            tryCompare(rail, "width", 260, 30000)
            const label = findNamed(screen, "railEntry_duas")
            mouseClick(findNamed(screen, "railToggle"))
            compare(screen.controller.railCollapsed, true)
            tryCompare(rail, "width", 64, 30000)
            // Collapsed: destinations still work, the section area widens.
            mouseClick(findNamed(screen, "railEntry_prayer_times"))
            compare(screen.controller.section, AthkaarType.PrayerTimes)
            compare(findNamed(screen, "sectionArea").x, 64)
            mouseClick(findNamed(screen, "railToggle"))
            tryCompare(rail, "width", 260, 30000)
            verify(label.visible)
        }

        // A collapsed entry's tooltip shows beside it, not over the entry above.
        function test_collapsedRailTooltipBesideItsEntry() {
            const screen = createScreen(1280)
            mouseClick(findNamed(screen, "railToggle"))
            tryCompare(findNamed(screen, "sideRail"), "width", 64, 30000)
            const entry = findNamed(screen, "railEntry_duas")
            let tip = null
            for (let i = 0; i < entry.resources.length; ++i) {
                if (entry.resources[i].objectName === "railToolTip")
                    tip = entry.resources[i]
            }
            verify(tip !== null)
            mouseMove(entry, entry.width / 2, entry.height / 2)
            tryCompare(tip, "visible", true, 30000)
            compare(tip.text, "Duas")
            verify(tip.x >= entry.width)
            verify(tip.y >= 0 && tip.y + tip.height <= entry.height)
            mouseMove(screen, screen.width - 10, screen.height - 10)
            tryCompare(tip, "visible", false, 30000)
            mouseClick(findNamed(screen, "railToggle"))
        }

        function test_clickSwitchesSections_data() {
            return [
                { tag: "rail", width: 1280, prefix: "railEntry_" },
                { tag: "bar", width: 900, prefix: "barEntry_" },
            ]
        }
        function test_clickSwitchesSections(data) {
            const screen = createScreen(data.width)
            // Each section shows its own view, or its placeholder where the
            // section's module is not part of this build.
            const rows = [
                { key: "read_quran", value: AthkaarType.ReadQuran, names: ["placeholderReadQuran", "quranScreen"] },
                { key: "duas", value: AthkaarType.Duas, names: ["placeholderDuas", "duasView"] },
                { key: "prayer_times", value: AthkaarType.PrayerTimes, names: ["placeholderPrayerTimes", "salahScreen"] },
                { key: "athkaar", value: AthkaarType.Athkaar, names: ["placeholderAthkaar", "athkaarSectionView"] },
            ]
            for (const row of rows) {
                mouseClick(findNamed(screen, data.prefix + row.key))
                compare(screen.controller.section, row.value, row.key)
                verify(row.names.indexOf(screen.sectionItem.objectName) >= 0,
                       row.key + ": " + screen.sectionItem.objectName)
                if (screen.sectionItem.objectName.indexOf("placeholder") !== 0) {
                    const keys = window.Window.activeFocusItem
                    verify(within(keys, screen.sectionItem), row.key + ": the keys are on " + (keys ? keys.objectName : "none"))
                }
            }
            const settings = signalSpy.createObject(screen, { target: screen, signalName: "openSettings" })
            mouseClick(findNamed(screen, data.prefix + "settings"))
            compare(settings.count, 1)
            compare(screen.controller.section, AthkaarType.Athkaar)
        }

        function test_keyboardSwitchesSections_data() {
            return [
                { tag: "rail Return", width: 1280, prefix: "railEntry_", key: Qt.Key_Return },
                { tag: "rail Space", width: 1280, prefix: "railEntry_", key: Qt.Key_Space },
                { tag: "bar Enter", width: 900, prefix: "barEntry_", key: Qt.Key_Enter },
                { tag: "bar Space", width: 900, prefix: "barEntry_", key: Qt.Key_Space },
            ]
        }
        function test_keyboardSwitchesSections(data) {
            const screen = createScreen(data.width)
            const quran = findNamed(screen, data.prefix + "read_quran")
            quran.forceActiveFocus(Qt.TabFocusReason)
            verify(quran.activeFocus)
            keyClick(data.key)
            compare(screen.controller.section, AthkaarType.ReadQuran)
            // Arrow keys move along the entries; the next one is Duas.
            keyClick(data.prefix === "railEntry_" ? Qt.Key_Down : Qt.Key_Right)
            compare(window.Window.activeFocusItem ? window.Window.activeFocusItem.objectName : "none", data.prefix + "duas")
            keyClick(data.key)
            compare(screen.controller.section, AthkaarType.Duas)
            verify(["placeholderDuas", "duasView"].indexOf(screen.sectionItem.objectName) >= 0,
                   screen.sectionItem.objectName)
        }

        // The duas section is made once and kept; each new showing starts
        // as a new one would: no search, category "all", "All Duas", every
        // card closed, the list at its top.
        function test_duasSectionIsKeptAndStartsAfresh() {
            const screen = createScreen(1280)
            mouseClick(findNamed(screen, "railEntry_duas"))
            const duas = screen.sectionItem
            compare(duas.objectName, "duasView")
            const state = duas.viewState
            const all = state.duas.count
            verify(all > 20)
            waitForRendering(duas, 30000)
            findNamed(duas, "duaCard_0").expanded = true
            duas.list.contentY = 400
            state.selectedCategory = "protection"
            duas.searchField.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(state.query, "a")
            verify(state.duas.count < all)

            mouseClick(findNamed(screen, "railEntry_prayer_times"))
            verify(!duas.visible)
            mouseClick(findNamed(screen, "railEntry_duas"))
            verify(screen.sectionItem === duas, "the same view")
            verify(duas.visible)
            compare(state.query, "")
            compare(duas.searchField.text, "")
            compare(state.selectedCategory, "all")
            verify(!state.showCollections)
            compare(state.duas.count, all)
            verify(duas.list.atYBeginning, "contentY " + duas.list.contentY + " originY " + duas.list.originY + " item0 " + (duas.list.itemAtIndex(0) ? duas.list.itemAtIndex(0).y : "none"))
            waitForRendering(duas, 30000)
            tryVerify(() => findNamed(duas, "duaCard_0") !== null && !findNamed(duas, "duaCard_0").expanded, 30000)
        }

        function test_tabQueryOpensItsSection() {
            const screen = createTemporaryObject(screenComponent, window, { tab: "prayer_times" })
            compare(screen.controller.section, AthkaarType.PrayerTimes)
            const ignored = createTemporaryObject(screenComponent, window, { tab: "morning" })
            compare(ignored.controller.section, AthkaarType.Athkaar)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
