import QtQuick
import QtTest
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Athkaar

// The athkaar section in a real window: keys, counter, pill, chips, surah
// chips and the font sheet, over the small content files of tests/athkaar/data.
Item {
    id: host
    width: 1200
    height: 800

    Component {
        id: sectionComponent
        AthkaarSectionView {
            width: host.width
            height: host.height
        }
    }

    SignalSpy { id: surahSpy; signalName: "openSurahRequested" }

    TestCase {
        name: "AthkaarSectionView"
        when: windowShown

        function init() {
            testPrefs.clear()
            host.Window.window.width = 1200
        }

        function createView() {
            const view = createTemporaryObject(sectionComponent, host)
            verify(view !== null)
            surahSpy.target = view
            surahSpy.clear()
            waitForRendering(view, 30000)
            return view
        }
        function pill(view) { return findChild(view, "positionText").text }
        function card(view, index) { return findChild(view, "athkaarCard_" + index) }
        function press(view, key, times) {
            for (let i = 0; i < (times || 1); ++i) {
                keyClick(key)
                wait(0)
            }
            tryCompare(view.readerView.pager, "moving", false, 30000)
        }

        function test_keys_move_between_pages() {
            const view = createView()
            const reader = view.section.reader
            compare(pill(view), "1 / 3")
            verify(view.readerView.activeFocus)
            const table = [
                [Qt.Key_Left, 0], [Qt.Key_Right, 1], [Qt.Key_Right, 2], [Qt.Key_Right, 2],
                [Qt.Key_Home, 0], [Qt.Key_End, 2], [Qt.Key_Left, 1], [Qt.Key_Space, 1], [Qt.Key_Up, 1]
            ]
            for (const [key, page] of table) {
                press(view, key)
                tryCompare(reader, "currentPage", page, 30000)
                compare(view.readerView.pager.currentIndex, page)
            }
            compare(pill(view), "2 / 3")
            compare(testPrefs.value("athkaar_page_index_morning"), 1)
        }

        function test_enter_counts_then_moves_on() {
            const view = createView()
            const reader = view.section.reader
            const first = card(view, 0)
            compare(findChild(first, "countText").text, "0 / 3")
            const expected = ["1 / 3", "2 / 3", "3 / 3", "0 / 3"]
            for (const text of expected) {
                press(view, Qt.Key_Return)
                compare(findChild(first, "countText").text, text)
                compare(reader.currentPage, 0)
            }
            press(view, Qt.Key_Enter)      // numpad Enter after the reset: next page
            tryCompare(reader, "currentPage", 1, 30000)
            press(view, Qt.Key_Return)     // said once: straight on
            tryCompare(reader, "currentPage", 2, 30000)
        }

        function test_tap_counter_done_and_reset() {
            const view = createView()
            const first = card(view, 0)
            const button = findChild(first, "countButton")
            compare(findChild(first, "countLabel").text, "Tap to count")
            verify(!findChild(first, "resetButton").visible)
            for (let i = 0; i < 4; ++i)
                mouseClick(button)
            compare(findChild(first, "countText").text, "3 / 3")
            compare(findChild(first, "countLabel").text, "Done")
            verify(findChild(first, "resetButton").visible)
            mouseClick(findChild(first, "resetButton"))
            compare(findChild(first, "countText").text, "0 / 3")
            compare(findChild(first, "countLabel").text, "Tap to count")
            verify(!findChild(first, "resetButton").visible)
            verify(view.readerView.activeFocus)  // taps leave the keys with the reader
        }

        // WCAG contrast ratio of two opaque colours.
        function contrast(a, b) {
            const lum = (c) => {
                const lin = (v) => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
                return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
            }
            const l1 = lum(a), l2 = lum(b)
            return (Math.max(l1, l2) + 0.05) / (Math.min(l1, l2) + 0.05)
        }

        // The filled count and reset buttons stay readable in both themes
        // (white on the dark theme's light blue was not).
        function test_count_and_reset_buttons_readable_in_both_themes() {
            const view = createView()
            const first = card(view, 0)
            const button = findChild(first, "countButton")
            const before = AppTheme.themeMode
            for (const mode of [ThemeModeNotifier.Light, ThemeModeNotifier.Dark]) {
                AppTheme.themeMode = mode
                verify(contrast(findChild(first, "countLabel").color, button.color) >= 3, "mode " + mode)
            }
            for (let i = 0; i < 3; ++i)
                mouseClick(button)
            const reset = findChild(first, "resetButton")
            for (const mode of [ThemeModeNotifier.Light, ThemeModeNotifier.Dark]) {
                AppTheme.themeMode = mode
                verify(contrast(findChild(reset, "resetIcon").color, reset.color) >= 3, "mode " + mode)
            }
            AppTheme.themeMode = before
        }

        function test_leaving_a_page_gives_a_fresh_count() {
            const view = createView()
            mouseClick(findChild(card(view, 0), "countButton"))
            mouseClick(findChild(card(view, 0), "countButton"))
            compare(findChild(card(view, 0), "countText").text, "2 / 3")
            press(view, Qt.Key_Right)
            press(view, Qt.Key_Left)
            tryCompare(view.section.reader, "currentPage", 0, 30000)
            compare(findChild(card(view, 0), "countText").text, "0 / 3")
        }

        function test_card_texts() {
            const view = createView()
            compare(findChild(card(view, 0), "repeatText").text, "Repeat 3 times")
            verify(findChild(card(view, 0), "translationBox").visible)
            press(view, Qt.Key_Right)
            const second = card(view, 1)
            compare(findChild(second, "repeatText").text, "Repeat 1 time")
            verify(!findChild(second, "translationBox").visible)
            verify(!findChild(second, "counterBar").visible)
            verify(findChild(card(view, 0), "counterBar").visible)
        }

        function test_pill_returns_to_first_page() {
            const view = createView()
            press(view, Qt.Key_End)
            compare(pill(view), "3 / 3")
            mouseClick(findChild(view, "athkaarPosition"))
            tryCompare(view.section.reader, "currentPage", 0, 30000)
            compare(pill(view), "1 / 3")
        }

        function test_chip_switches_category_and_is_stored() {
            const view = createView()
            press(view, Qt.Key_Right)
            mouseClick(findChild(view, "chip_evening"))
            compare(view.section.selected, AthkaarType.Evening)
            compare(view.section.reader.itemCount, 2)
            compare(pill(view), "1 / 2")
            compare(testPrefs.value("athkaar_combined_sub_type"), "evening")
            compare(testPrefs.value("athkaar_page_index_evening"), undefined)
            compare(testPrefs.value("athkaar_page_index_morning"), 1)
            verify(view.readerView.activeFocus)
            press(view, Qt.Key_Right)
            compare(testPrefs.value("athkaar_page_index_evening"), 1)
        }

        function test_stored_category_and_page_restored() {
            testPrefs.setString("athkaar_combined_sub_type", "evening")
            testPrefs.setInt("athkaar_page_index_evening", 12)
            const view = createView()
            compare(view.section.selected, AthkaarType.Evening)
            compare(pill(view), "2 / 2")
            compare(view.readerView.pager.currentIndex, 1)
        }

        function test_surahs_panel_wide_and_chips_narrow() {
            const view = createView()
            const panel = findChild(view, "athkaarSurahsPanel")
            verify(panel.visible)
            verify(!findChild(view, "athkaarSurahs").visible)
            verify(findChild(panel, "surahChip_036_yaseen.txt"))
            verify(!findChild(panel, "surahChip_999_unknown.txt"))  // not in the catalogue
            mouseClick(findChild(panel, "surahChip_067_al_mulk.txt;1"))
            compare(surahSpy.count, 1)
            compare(surahSpy.signalArguments[0][0], "067_al_mulk.txt;1")
            host.Window.window.width = 800
            tryCompare(view, "narrow", true, 30000)
            verify(!findChild(view, "athkaarSurahsPanel").visible)
            const chips = findChild(view, "athkaarSurahs")
            verify(chips.visible)
            mouseClick(findChild(chips, "surahChip_036_yaseen.txt"))
            compare(surahSpy.count, 2)
            compare(surahSpy.signalArguments[1][0], "036_yaseen.txt")
        }

        // The keys' stops in Tab order: the name of each item that gets
        // the keys, until Tab comes back to the first.
        function tabStops(view, limit) {
            const win = view.Window.window
            const first = win.activeFocusItem
            const names = []
            for (let i = 0; i < (limit || 40); ++i) {
                keyClick(Qt.Key_Tab)
                const item = win.activeFocusItem
                if (item === first)
                    return names
                names.push(item ? item.objectName : "none")
            }
            return names.concat(["...no way back"])
        }

        // Every control of the section is reached by Tab, in the order it is
        // seen (chips, font button, the card, its buttons, the surahs), and Tab
        // comes round to the card again: no trap.
        function test_tab_reaches_each_control_in_order() {
            const view = createView()
            verify(findChild(view, "athkaarPagerBox").activeFocus)
            compare(tabStops(view), ["countButton", "surahChip_067_al_mulk.txt;1", "surahChip_036_yaseen.txt",
                                     "chip_morning", "chip_evening", "fontButtonWide"])
            press(view, Qt.Key_End)
            compare(tabStops(view), ["countButton", "athkaarPosition", "surahChip_067_al_mulk.txt;1",
                                     "surahChip_036_yaseen.txt", "chip_morning", "chip_evening", "fontButtonWide"])
        }

        // Enter counts on the card however often Tab went round, and on the
        // count button Enter and Space count too; "Done" hands the keys to
        // "Reset", which hands them back.
        function test_enter_counts_after_any_tab() {
            const view = createView()
            const first = card(view, 0)
            for (let i = 0; i < 7; ++i)
                keyClick(Qt.Key_Tab)
            verify(findChild(view, "athkaarPagerBox").activeFocus, "Tab came round to the card")
            verify(findChild(first, "cardFocusRing").visible, "the card is ringed while it has the keys")
            press(view, Qt.Key_Return)
            compare(findChild(first, "countText").text, "1 / 3")
            keyClick(Qt.Key_Tab)
            verify(findChild(first, "countButton").activeFocus)
            keyClick(Qt.Key_Space)
            compare(findChild(first, "countText").text, "2 / 3")
            keyClick(Qt.Key_Enter)
            compare(findChild(first, "countText").text, "3 / 3")
            tryVerify(() => findChild(first, "resetButton").activeFocus, 30000)
            keyClick(Qt.Key_Return)
            compare(findChild(first, "countText").text, "0 / 3")
            tryVerify(() => findChild(first, "countButton").activeFocus, 30000)
            // The arrows still turn the pages from a button, and the keys
            // do not stay on the card that was left.
            press(view, Qt.Key_Right)
            tryCompare(view.section.reader, "currentPage", 1, 30000)
            verify(findChild(view, "athkaarPagerBox").activeFocus)
        }

        // A click on the card gives the keys back to the reader, from a
        // chip or from one of the card's buttons.
        function test_click_on_the_card_takes_the_keys_back() {
            const view = createView()
            const first = card(view, 0)
            findChild(view, "chip_evening").forceActiveFocus(Qt.TabFocusReason)
            mouseClick(findChild(first, "arabicText"))
            verify(findChild(view, "athkaarPagerBox").activeFocus, "from a chip")
            findChild(first, "countButton").forceActiveFocus(Qt.TabFocusReason)
            mouseClick(findChild(first, "repeatText"))
            verify(findChild(view, "athkaarPagerBox").activeFocus, "from the count button")
            press(view, Qt.Key_Return)
            compare(findChild(first, "countText").text, "1 / 3")
        }

        // Enter and Space act on the chips, the pill and the surah chips.
        function test_enter_and_space_act_on_chips() {
            const view = createView()
            const evening = findChild(view, "chip_evening")
            evening.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(view.section.selected, AthkaarType.Evening)
            findChild(view, "chip_morning").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(view.section.selected, AthkaarType.Morning)
            findChild(view, "surahChip_036_yaseen.txt").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Enter)
            compare(surahSpy.count, 1)
            compare(surahSpy.signalArguments[0][0], "036_yaseen.txt")
            view.readerView.takeKeys()
            press(view, Qt.Key_End)
            findChild(view, "athkaarPosition").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(view.section.reader, "currentPage", 0, 30000)
            tryVerify(() => findChild(view, "athkaarPagerBox").activeFocus, 30000)
        }

        // What a screen reader reads on the card: the Arabic text (marked as
        // Arabic), the translation, the repeat text, the count, the position,
        // and the named controls.
        function test_card_texts_are_exposed() {
            const view = createView()
            const first = card(view, 0)
            const arabic = findChild(first, "arabicText")
            compare(arabic.Accessible.role, Accessible.StaticText)
            compare(arabic.Accessible.name, arabic.text)
            compare(arabic.Accessible.description, "Arabic")
            const count = findChild(first, "countText")
            compare(count.Accessible.role, Accessible.StaticText)
            compare(count.Accessible.name, "0 / 3")
            compare(findChild(first, "repeatText").Accessible.name, "Repeat 3 times")
            compare(findChild(view, "athkaarPosition").Accessible.name, "1 / 3")
            compare(findChild(view, "chip_morning").Accessible.name, "Morning")
            compare(findChild(view, "chip_morning").Accessible.checked, true)
            compare(findChild(view, "fontButtonWide").Accessible.name, "Font settings")
            compare(findChild(view, "athkaarPagerBox").Accessible.name, "Morning athkaar, item 1 of 3")
        }

        // The pager clips its pages, but not the current card's shadow
        // (10 px down, 10 px of blur).
        function test_card_shadow_is_not_cut() {
            const view = createView()
            const pager = view.readerView.pager
            const first = card(view, 0)
            const bottom = first.mapToItem(pager, 0, first.height).y
            verify(bottom + 20 <= pager.height, "shadow to " + (bottom + 20) + " in a pager of " + pager.height)
        }

        function test_font_sheet_applies_and_dismiss_discards() {
            const view = createView()
            const reader = view.section.reader
            const sheet = findChild(view, "athkaarFontSheet")
            verify(sheet)
            // Dismissed: nothing changes and nothing is stored.
            view.readerView.openFontSettings()
            tryCompare(sheet, "opened", true, 30000)
            compare(sheet.editedId, "me_quran")
            compare(sheet.editedSize, 26)
            mouseClick(findChild(sheet.contentItem, "fontChip_cairo"))
            compare(sheet.editedId, "cairo")
            sheet.editedSize = 30
            sheet.dismiss()
            tryCompare(sheet, "visible", false, 30000)
            compare(reader.fontId, "me_quran")
            compare(testPrefs.value("athkaar_font_id"), undefined)
            tryVerify(() => view.readerView.activeFocus, 30000)
            // Applied: stored, and every card uses it.
            view.readerView.openFontSettings()
            tryCompare(sheet, "opened", true, 30000)
            compare(sheet.editedId, "me_quran")
            mouseClick(findChild(sheet.contentItem, "fontChip_cairo"))
            sheet.editedSize = 30
            const apply = findChild(sheet.contentItem, "applyButton")
            tryCompare(apply, "scale", 1, 30000)
            mouseClick(apply)
            tryCompare(sheet, "visible", false, 30000)
            compare(reader.fontId, "cairo")
            compare(reader.fontSize, 30)
            compare(testPrefs.value("athkaar_font_id"), "cairo")
            compare(testPrefs.value("athkaar_font_size"), 30)
            compare(findChild(card(view, 0), "arabicText").font.family, ArabicFonts.family("cairo"))
            tryVerify(() => view.readerView.activeFocus, 30000)
        }
    }
}
