import QtQuick
import QtTest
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
            waitForRendering(view)
            return view
        }
        function pill(view) { return findChild(view, "positionText").text }
        function card(view, index) { return findChild(view, "athkaarCard_" + index) }
        function press(view, key, times) {
            for (let i = 0; i < (times || 1); ++i) {
                keyClick(key)
                wait(0)
            }
            tryCompare(view.readerView.pager, "moving", false)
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
                tryCompare(reader, "currentPage", page)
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
            tryCompare(reader, "currentPage", 1)
            press(view, Qt.Key_Return)     // said once: straight on
            tryCompare(reader, "currentPage", 2)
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
            for (const mode of [1, 2]) {
                AppTheme.themeMode = mode
                verify(contrast(findChild(first, "countLabel").color, button.color) >= 3, "mode " + mode)
            }
            for (let i = 0; i < 3; ++i)
                mouseClick(button)
            const reset = findChild(first, "resetButton")
            for (const mode of [1, 2]) {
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
            tryCompare(view.section.reader, "currentPage", 0)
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
            tryCompare(view.section.reader, "currentPage", 0)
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
            tryCompare(view, "narrow", true)
            verify(!findChild(view, "athkaarSurahsPanel").visible)
            const chips = findChild(view, "athkaarSurahs")
            verify(chips.visible)
            mouseClick(findChild(chips, "surahChip_036_yaseen.txt"))
            compare(surahSpy.count, 2)
            compare(surahSpy.signalArguments[1][0], "036_yaseen.txt")
        }

        function test_font_sheet_applies_and_dismiss_discards() {
            const view = createView()
            const reader = view.section.reader
            const sheet = findChild(view, "athkaarFontSheet")
            verify(sheet)
            // Dismissed: nothing changes and nothing is stored.
            view.readerView.openFontSettings()
            tryCompare(sheet, "opened", true)
            compare(sheet.editedId, "me_quran")
            compare(sheet.editedSize, 26)
            mouseClick(findChild(sheet.contentItem, "fontChip_cairo"))
            compare(sheet.editedId, "cairo")
            sheet.editedSize = 30
            sheet.dismiss()
            tryCompare(sheet, "visible", false)
            compare(reader.fontId, "me_quran")
            compare(testPrefs.value("athkaar_font_id"), undefined)
            tryVerify(() => view.readerView.activeFocus)
            // Applied: stored, and every card uses it.
            view.readerView.openFontSettings()
            tryCompare(sheet, "opened", true)
            compare(sheet.editedId, "me_quran")
            mouseClick(findChild(sheet.contentItem, "fontChip_cairo"))
            sheet.editedSize = 30
            const apply = findChild(sheet.contentItem, "applyButton")
            tryCompare(apply, "scale", 1)
            mouseClick(apply)
            tryCompare(sheet, "visible", false)
            compare(reader.fontId, "cairo")
            compare(reader.fontSize, 30)
            compare(testPrefs.value("athkaar_font_id"), "cairo")
            compare(testPrefs.value("athkaar_font_size"), 30)
            compare(findChild(card(view, 0), "arabicText").font.family, ArabicFonts.family("cairo"))
            tryVerify(() => view.readerView.activeFocus)
        }
    }
}
