import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Kaltor.Shell
import Kaltor.Duas

// The duas section in a real window over tests/duas/data: the chosen
// category survives the switch between the chip row and the sidebar, and the
// guide targets are registered.
Item {
    id: host
    width: 600
    height: 800

    SnackBarHost { id: snackHost }

    Component {
        id: viewComponent
        DuasView {
            width: host.width
            height: host.height
        }
    }

    // A save sheet whose entrance lets "Create new collection" be chosen
    // before it ends, as a click during the Material style's entrance does.
    Component {
        id: createDuringEntranceComponent
        SaveToCollectionSheet {
            id: entranceSheet
            enter: Transition {
                ScriptAction { script: viewTest.findChild(entranceSheet.contentItem, "createEntry").clicked() }
            }
        }
    }

    TestCase {
        id: viewTest
        name: "DuasView"
        when: windowShown

        function init() {
            testPrefs.clear()
            SnackBar.clear()
            host.Window.window.width = 600
            host.width = 600
            host.height = 800
        }

        function createView() {
            const view = createTemporaryObject(viewComponent, host)
            verify(view !== null)
            waitForRendering(view, 30000)
            return view
        }
        function setWidth(w) {
            host.Window.window.width = w
            host.width = w
            wait(0)
        }

        function test_narrow_wide_keep_the_category() {
            const view = createView()
            const state = view.viewState
            verify(!view.wide)
            verify(view.chipRow.visible)
            compare(findChild(view, "categorySidebar").visible, false)
            compare(findChild(view, "duasCount").text, "4 duas")

            mouseClick(findChild(view, "chip_protection"))
            compare(state.selectedCategory, "protection")
            compare(findChild(view, "duasCount").text, "2 duas")

            setWidth(1100)
            tryCompare(view, "wide", true, 30000)
            verify(!view.chipRow.visible)
            verify(findChild(view, "categorySidebar").visible)
            compare(state.selectedCategory, "protection")
            tryCompare(findChild(view, "sidebar_protection"), "chosen", true, 30000)
            compare(view.list.count, 2)

            mouseClick(findChild(view, "sidebar_family"))
            setWidth(1099)
            tryCompare(view, "wide", false, 30000)
            compare(state.selectedCategory, "family")
            tryCompare(findChild(view, "chip_family"), "chosen", true, 30000)
            compare(findChild(view, "duasCount").text, "1 dua")
        }

        // The categories are one stop of the Tab order, at the chosen one;
        // the arrow keys choose the next or the previous and take the keys,
        // in the chip row and in the sidebar alike.
        function test_categories_are_one_stop_and_the_arrows_choose_data() {
            return [
                { tag: "chips", width: 800, prefix: "chip_", next: Qt.Key_Right, back: Qt.Key_Left },
                { tag: "sidebar", width: 1280, prefix: "sidebar_", next: Qt.Key_Down, back: Qt.Key_Up },
            ]
        }
        function test_categories_are_one_stop_and_the_arrows_choose(data) {
            setWidth(data.width)
            const view = createView()
            const state = view.viewState
            const all = findChild(view, data.prefix + "all")
            tryVerify(() => all !== null && all.chosen, 30000)
            verify(all.activeFocusOnTab)
            verify(all.checked)
            const second = findChild(view, data.prefix + "praises")
            verify(!second.activeFocusOnTab)
            verify(!second.checked)
            all.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.next)
            compare(state.selectedCategory, "praises")
            verify(second.activeFocus)
            verify(second.checked)
            verify(second.activeFocusOnTab && !all.activeFocusOnTab)
            keyClick(data.back)
            compare(state.selectedCategory, "all")
            verify(all.activeFocus)
            keyClick(data.back)  // none before the first
            compare(state.selectedCategory, "all")
            // A click chooses too; the stop moves with the choice.
            mouseClick(second)
            compare(state.selectedCategory, "praises")
            verify(second.checked && !all.checked)
            verify(second.activeFocusOnTab && !all.activeFocusOnTab)
        }

        function test_search_and_tabs_keep_their_state() {
            const view = createView()
            const state = view.viewState
            view.searchField.forceActiveFocus()
            keyClick(Qt.Key_R)
            keyClick(Qt.Key_E)
            keyClick(Qt.Key_F)
            compare(state.query, "ref")
            compare(view.list.count, 1)
            mouseClick(findChild(view, "collectionsTab"))
            verify(state.showCollections)
            tryVerify(() => view.collectionsView !== null && view.collectionsView.visible, 30000)
            mouseClick(findChild(view, "allDuasTab"))
            verify(!state.showCollections)
            compare(view.searchField.text, "ref")
            compare(view.list.count, 1)
            mouseClick(findChild(view, "clearSearch"))
            compare(state.query, "")
            compare(view.list.count, 4)
        }

        function test_guide_targets_are_registered() {
            const view = createView()
            tryVerify(() => GuideTargets.item("duasSearch") === view.searchField, 30000, GuideTargets.names().join(","))
            verify(GuideTargets.item("duasView") === view)
            verify(GuideTargets.item("duasCategories") === view.chipRow)
            verify(GuideTargets.item("duasCollectionsTab") === findChild(view, "duasTabs"))
            verify(GuideTargets.item("firstDuaCard") === findChild(view, "duaCard_0"))
        }

        function test_card_opens_on_tap_but_not_on_copy() {
            setWidth(1280)
            const view = createView()
            const card = findChild(view, "duaCard_0")
            verify(!card.expanded)
            // Wide and closed: the chips stand in the header.
            verify(findChild(card, "headerChips").visible)
            mouseClick(findChild(card, "duaTitle"))
            verify(card.expanded)
            // Opened by the user, it is said open and its texts are read.
            tryVerify(() => Announcer.text.indexOf("Expanded. ") === 0 && Announcer.text.indexOf(card.translation) > 0,
                      30000, Announcer.text)
            verify(!findChild(card, "headerChips").visible)
            tryVerify(() => findChild(card, "cardBody").height > 100, 30000)
            wait(250)
            mouseClick(findChild(findChild(card, "bodyChips"), "copyChip"))
            verify(card.expanded)
            compare(SnackBar.text, "Copied to clipboard")
        }

        // A closed card makes no body; opening makes it with the dua's
        // texts laid out, and it goes again once the card has closed.
        function test_card_body_is_made_on_opening() {
            const view = createView()
            const card = findChild(view, "duaCard_0")
            verify(!card.wide)
            for (const name of ["arabicBox", "transliterationBox", "translationBox", "bodyChips"])
                compare(findChild(card, name), null, name + " of a closed card")
            mouseClick(findChild(card, "duaTitle"))
            verify(card.expanded)
            tryVerify(() => findChild(card, "cardBody").height > 100, 30000)
            const texts = [["arabicBox", card.arabic], ["transliterationBox", card.transliteration],
                           ["translationBox", card.translation]]
            for (const [name, text] of texts) {
                const box = findChild(card, name)
                verify(box !== null && box.visible, name)
                const label = findChild(box, "boxText")
                compare(label.text, text, name)
                verify(text !== "" && label.implicitHeight > 0, name)
            }
            verify(findChild(findChild(card, "bodyChips"), "saveChip").visible)
            mouseClick(findChild(card, "duaTitle"))
            verify(!card.expanded)
            tryVerify(() => findChild(card, "arabicBox") === null, 30000)
            compare(findChild(card, "cardBody").height, 0)
        }

        // The list makes only the cards in view, and a card it reuses for
        // another dua after the search changed shows that dua, closed.
        function test_list_makes_only_the_cards_in_view() {
            host.height = 260
            const view = createView()
            const list = view.list
            compare(list.count, 4)
            const shown = () => {
                const made = []
                const slots = list.contentItem.children
                for (let i = 0; i < slots.length; ++i) {
                    const slot = slots[i]
                    // A card in the reuse pool has no row.
                    if (!slot.card || !slot.visible || slot.index < 0)
                        continue
                    verify(slot.y + slot.height >= list.contentY && slot.y <= list.contentY + list.height,
                           slot.card.title + " at " + slot.y + " outside " + list.contentY + "+" + list.height)
                    made.push(slot.card)
                }
                return made
            }
            const first = shown()
            verify(first.length > 0 && first.length < list.count, first.length + " cards made")
            first[0].expanded = true
            view.searchField.forceActiveFocus()
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_H)
            compare(list.count, 1)
            waitForRendering(view, 30000)
            const after = shown()
            compare(after.length, 1)
            compare(after[0].title, "Shelter")
            compare(after[0].duaId, 3)
            verify(!after[0].expanded)
            verify(!first[0].expanded, "the card that went to the pool was closed")
        }

        // Cards come in with their entrance when the list is shown and when
        // scrolling brings them into view; those a search or a category
        // brings into the list show at once, so typing and choosing a
        // category play no animation.
        function test_filtering_plays_no_entrance() {
            const view = createView()
            const list = view.list
            const cards = () => {
                const made = []
                const slots = list.contentItem.children
                for (let i = 0; i < slots.length; ++i) {
                    if (slots[i].card && slots[i].visible && slots[i].index >= 0)
                        made.push(slots[i].card)
                }
                return made
            }
            verify(cards().some(card => card.entering), "the first showing plays the entrance")
            tryVerify(() => cards().every(card => !card.entering), 30000)

            view.searchField.forceActiveFocus()
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_H)
            compare(list.count, 1)
            waitForRendering(view, 30000)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(list.count, 4)
            waitForRendering(view, 30000)
            compare(cards().length, 4)
            for (const card of cards())
                verify(!card.entering, card.title + " came in with the entrance while typing")

            mouseClick(findChild(view, "chip_protection"))
            compare(list.count, 2)
            mouseClick(findChild(view, "chip_all"))
            compare(list.count, 4)
            waitForRendering(view, 30000)
            verify(cards().every(card => !card.entering), "a category change played the entrance")

            // Scrolled into view, a card comes in with the entrance.
            host.height = 260
            tryVerify(() => cards().length < 4, 30000)
            const before = cards()
            list.contentY = list.contentHeight - list.height
            waitForRendering(view, 30000)
            const brought = cards().filter(card => before.indexOf(card) < 0 || card.entering)
            verify(brought.length > 0 && brought.every(card => card.entering), "scrolled in: " + brought.length)
        }

        // Once open, the sheet leaves the keys in the name field chosen while
        // it came in.
        function test_save_sheet_keeps_the_name_field_chosen_during_its_entrance() {
            createView()
            const sheet = createTemporaryObject(createDuringEntranceComponent, host, { duaId: 3 })
            sheet.open()
            tryCompare(sheet, "opened", true, 30000)
            const st = sheet.sheetState
            verify(st.creating)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return)
            compare(st.collections.count, 1)
            compare(SnackBar.text, "Added to \"a\"")
            sheet.close()
            tryCompare(SheetStack, "count", 0, 30000)
        }

        function test_save_sheet_creates_a_collection() {
            const view = createView()
            const sheet = view.showSaveToCollectionSheet(3)
            tryCompare(sheet, "opened", true, 30000)
            const st = sheet.sheetState
            compare(st.collections.count, 0)
            mouseClick(findChild(sheet.contentItem, "createEntry"))
            verify(st.creating)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return)
            compare(st.collections.count, 1)
            verify(st.changed)
            compare(SnackBar.text, "Added to \"a\"")
            let closedWith
            sheet.applied.connect(() => closedWith = sheet.result)
            mouseClick(findChild(sheet.contentItem, "doneButton"))
            tryCompare(SheetStack, "count", 0, 30000)
            compare(closedWith, true)
            const stored = JSON.parse(testPrefs.value("dua_collections"))
            compare(stored.length, 1)
            compare(stored[0].name, "a")
            compare(stored[0].duaIds, [3])
        }

        // The save sheet over stored collections that cannot be read says so
        // and where the file is, instead of a list that refuses every change;
        // "Start a New List" keeps the old text as a copy, and the new
        // collection then takes the dua.
        function test_save_sheet_offers_a_new_list_for_unreadable_collections() {
            const broken = '[{"id":"1","name":"Morning","duaIds":[5,'
            testPrefs.setString("dua_collections", broken)
            const view = createView()
            const sheet = view.showSaveToCollectionSheet(3)
            tryCompare(sheet, "opened", true, 30000)
            const notice = findChild(sheet.contentItem, "sheetUnreadable")
            verify(notice.visible)
            verify(!findChild(sheet.contentItem, "createEntry").visible)
            verify(!findChild(sheet.contentItem, "sheetCollections").visible)
            const file = findChild(notice, "unreadableFile")
            verify(file.text.indexOf(testPrefs.filePath()) >= 0, file.text)
            const start = findChild(notice, "startNewListButton")
            tryVerify(() => start.activeFocus, 30000, "the way out has the keys")
            waitForRendering(sheet.contentItem, 30000)
            const done = findChild(sheet.contentItem, "doneButton")
            verify(done.mapToItem(null, 0, done.height).y <= host.height, "Done within the window")

            keyClick(Qt.Key_Return)
            tryCompare(notice, "visible", false, 30000)
            verify(SnackBar.text.startsWith("Started a new list. The old one was kept in " + testPrefs.filePath()),
                   SnackBar.text)
            compare(testPrefs.keptCopies(".dua_collections.corrupt-"), [broken])
            const create = findChild(sheet.contentItem, "createEntry")
            verify(create.visible)
            verify(create.activeFocus)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Return)
            tryCompare(sheet.sheetState.collections, "count", 1, 30000)
            const stored = JSON.parse(testPrefs.value("dua_collections"))
            compare(stored[0].name, "b")
            compare(stored[0].duaIds, [3])
            sheet.close()
            tryCompare(SheetStack, "count", 0, 30000)
        }

        function test_narrowing_with_a_collection_open_keeps_the_back_button() {
            testPrefs.setString("dua_collections",
                '[{"id":"1","name":"Morning","duaIds":[1,9],"createdAt":"2024-05-01T08:30:00.000"}]')
            setWidth(1280)
            const view = createView()
            view.viewState.showCollections = true
            tryVerify(() => view.collectionsView !== null, 30000)
            const collections = view.collectionsView
            collections.viewState.select("1")
            compare(findChild(collections, "detailCount").text, "1 dua")
            waitForRendering(view, 30000)
            setWidth(360)
            waitForRendering(view, 30000)
            const back = findChild(collections, "collectionBack")
            const name = findChild(collections, "collectionName")
            verify(back.enabled)
            verify(name.x >= back.x + back.width, "name at " + name.x)
            mouseClick(back)
            verify(!collections.viewState.hasSelection)
            verify(findChild(collections, "collectionListPane").visible)
        }

        // Stored collections that cannot be read: My Collections says so and
        // where the file is; "Start a New List" keeps the old text as a copy
        // and leaves an empty list that takes new collections.
        function test_unreadable_collections_offer_a_new_list() {
            const broken = '[{"id":"1","name":"Morning","duaIds":[5,'
            testPrefs.setString("dua_collections", broken)
            const view = createView()
            mouseClick(findChild(view, "collectionsTab"))
            tryVerify(() => view.collectionsView !== null && view.collectionsView.visible, 30000)
            const collections = view.collectionsView
            const notice = findChild(collections, "unreadableCollections")
            tryCompare(notice, "visible", true, 30000)
            verify(!findChild(collections, "noCollections").visible)
            verify(findChild(collections, "unreadableFile").text.indexOf(testPrefs.filePath()) >= 0,
                   findChild(collections, "unreadableFile").text)
            waitForRendering(collections, 30000)

            mouseClick(findChild(collections, "startNewListButton"))
            tryCompare(notice, "visible", false, 30000)
            verify(findChild(collections, "noCollections").visible)
            verify(SnackBar.text.startsWith("Started a new list. The old one was kept in " + testPrefs.filePath()),
                   SnackBar.text)
            compare(testPrefs.keptCopies(".dua_collections.corrupt-"), [broken])
            compare(testPrefs.value("dua_collections"), undefined)

            collections.viewState.createCollection("Evening")
            tryCompare(collections.viewState.collections, "count", 1, 30000)
            compare(JSON.parse(testPrefs.value("dua_collections"))[0].name, "Evening")
        }

        // The name dialog creates from what was typed and Esc drops it; the
        // delete dialog removes only after "Delete".
        function test_collection_dialogs_create_and_delete() {
            const view = createView()
            view.viewState.showCollections = true
            tryVerify(() => view.collectionsView !== null, 30000)
            const collections = view.collectionsView
            const list = collections.viewState.collections
            waitForRendering(collections, 30000)
            collections.askCollectionName("")
            tryCompare(collections.nameDialog, "opened", true, 30000)
            tryVerify(() => findChild(collections.nameDialog.contentItem, "collectionNameField").activeFocus, 30000)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            mouseClick(findChild(collections.nameDialog.footer, "collectionNameConfirm"))
            tryCompare(collections.nameDialog, "visible", false, 30000)
            tryCompare(list, "count", 1, 30000)
            compare(JSON.parse(testPrefs.value("dua_collections"))[0].name, "ab")

            collections.askCollectionName("")
            tryCompare(collections.nameDialog, "opened", true, 30000)
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Escape)
            tryCompare(collections.nameDialog, "visible", false, 30000)
            compare(list.count, 1)

            const id = JSON.parse(testPrefs.value("dua_collections"))[0].id
            collections.confirmDelete(id)
            tryCompare(collections.deleteDialog, "opened", true, 30000)
            keyClick(Qt.Key_Escape)
            tryCompare(collections.deleteDialog, "visible", false, 30000)
            compare(list.count, 1)
            collections.confirmDelete(id)
            tryCompare(collections.deleteDialog, "opened", true, 30000)
            mouseClick(findChild(collections.deleteDialog.footer, "deleteConfirm"))
            tryCompare(list, "count", 0, 30000)
        }

        // Enter and Space on a card's Save or Copy chip act on the chip,
        // not on the card; screen readers hear which dua each chip is for.
        function test_enter_on_a_chip_acts_on_the_chip_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "Enter", key: Qt.Key_Enter }, { tag: "Space", key: Qt.Key_Space }]
        }
        function test_enter_on_a_chip_acts_on_the_chip(data) {
            setWidth(1280)
            const view = createView()
            const card = findChild(view, "duaCard_0")
            const chips = findChild(card, "headerChips")
            const save = findChild(chips, "saveChip")
            const copy = findChild(chips, "copyChip")
            compare(save.Accessible.name, "Save " + card.title)
            compare(copy.Accessible.name, "Copy " + card.title)
            copy.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            compare(SnackBar.text, "Copied to clipboard")
            verify(!card.expanded)
            save.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            tryCompare(SheetStack, "count", 1, 30000)
            verify(!card.expanded)
            const sheet = SheetStack.top
            tryCompare(sheet, "opened", true, 30000)
            SheetStack.closeTop()
            // Closed, the sheet is destroyed.
            tryVerify(() => !sheet.visible, 30000)
        }

        // The collection dialogs look like every other dialog: a dark scrim
        // in the dark theme too, the interface face, labels as written and
        // rounded corners; both are named for screen readers.
        function test_collection_dialogs_in_the_app_look() {
            const before = AppTheme.themeMode
            AppTheme.themeMode = ThemeModeNotifier.Dark
            host.Window.window.Material.theme = Material.Dark
            const view = createView()
            view.viewState.showCollections = true
            tryVerify(() => view.collectionsView !== null, 30000)
            const collections = view.collectionsView
            waitForRendering(collections, 30000)
            const plain = grabImage(host.Window.contentItem)
            const corner = Qt.point(2, host.height - 3)
            collections.askCollectionName("")
            const dialog = collections.nameDialog
            tryCompare(dialog, "opened", true, 30000)
            waitForRendering(collections, 30000)
            tryVerify(() => {
                const dimmed = grabImage(host.Window.contentItem)
                return dimmed.red(corner.x, corner.y) < plain.red(corner.x, corner.y) * 0.6 + 1
            }, 30000, "the scrim darkens the page")
            compare(dialog.header.objectName, "dialogTitle")
            compare(dialog.header.font.family, AppTheme.fontFamily)
            const confirm = findChild(dialog.footer, "collectionNameConfirm")
            compare(confirm.contentItem.text, "Create")
            compare(confirm.contentItem.font.family, AppTheme.fontFamily)
            verify(confirm.contentItem.font.capitalization !== Font.AllUppercase)
            compare(dialog.background.radius, 12)
            compare(dialog.title, "New Collection")
            const field = findChild(dialog.contentItem, "collectionNameField")
            compare(field.Accessible.name, "Collection name")
            verify(field.background.color.a > 0, "the field's box is drawn")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false, 30000)
            host.Window.window.Material.theme = Material.Light
            AppTheme.themeMode = before
        }

        // My Collections: its loading placeholder pulses once while shown and
        // nothing keeps animating once the collections are there.
        function test_collections_idle_without_animation() {
            const view = createView()
            view.viewState.showCollections = true
            tryVerify(() => view.collectionsView !== null, 30000)
            const collections = view.collectionsView
            tryCompare(collections.viewState, "loading", false, 30000)
            const pulse = findChild(collections, "collectionsLoading")
            verify(!pulse.visible)
            const running = []
            const walk = (item) => {
                for (let i = 0; i < item.resources.length; ++i) {
                    const r = item.resources[i]
                    if (r.running === true && r.loops !== undefined)
                        running.push(r.objectName || String(r))
                }
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(collections)
            compare(running, [])
        }

        // The options of a collection name what they act on, and the sheet
        // is named after the collection.
        function test_collection_tiles_are_named() {
            testPrefs.setString("dua_collections",
                '[{"id":"1","name":"Morning","duaIds":[1],"createdAt":"2024-05-01T08:30:00.000"},'
                + '{"id":"2","name":"Night","duaIds":[],"createdAt":"2024-05-01T08:30:00.000"}]')
            const view = createView()
            view.viewState.showCollections = true
            tryVerify(() => view.collectionsView !== null, 30000)
            const collections = view.collectionsView
            tryCompare(collections.viewState, "loading", false, 30000)
            waitForRendering(collections, 30000)
            const names = []
            for (const id of ["1", "2"]) {
                const tile = findChild(collections, "collectionTile_" + id)
                names.push(findChild(tile, "collectionOptions").Accessible.name)
            }
            compare(names, ["Collection options for Morning", "Collection options for Night"])
        }

        // A snack bar shown while a sheet is open rises above the sheet and
        // leaves its "Done" button free.
        function test_snack_bar_stays_above_an_open_sheet() {
            const view = createView()
            const sheet = view.showSaveToCollectionSheet(3)
            tryCompare(sheet, "opened", true, 30000)
            SnackBar.show("Added to \"x\"", SnackBar.Neutral, 2000, true)
            const bar = findChild(snackHost, "snackBar")
            verify(bar !== null)
            tryCompare(bar, "opacity", 1, 30000)
            const barBottom = bar.mapToItem(null, 0, bar.height).y
            const sheetTop = sheet.contentItem.mapToItem(null, 0, 0).y
            verify(barBottom <= sheetTop, "the snack bar ends at " + barBottom + ", the sheet starts at " + sheetTop)
            tryCompare(sheet, "opened", true, 30000)
            SheetStack.closeTop()
            tryVerify(() => !sheet.visible, 30000)
        }

        // Tab goes from the search field to each card and its chips, in
        // order, and on to the next card.
        function test_tab_walks_cards_and_their_chips() {
            setWidth(1280)
            const view = createView()
            view.searchField.forceActiveFocus(Qt.TabFocusReason)
            const names = []
            for (let i = 0; i < 7; ++i) {
                keyClick(Qt.Key_Tab)
                const item = host.Window.activeFocusItem
                names.push(item ? (item.objectName || item.toString()) : "none")
            }
            compare(names, ["duaCard_0", "saveChip", "copyChip", "duaCard_1", "saveChip", "copyChip", "duaCard_2"])
            // With a search, the clear button comes first.
            view.searchField.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_O)
            const found = []
            for (let i = 0; i < 4; ++i) {
                keyClick(Qt.Key_Tab)
                const item = host.Window.activeFocusItem
                found.push(item ? (item.objectName || item.toString()) : "none")
            }
            compare(found, ["clearSearch", "duaCard_0", "saveChip", "copyChip"])
        }

        // Cards the search put back into the reuse pool are no Tab stops:
        // once the search leaves one dua, Tab meets that dua's card alone.
        function test_tab_skips_the_pooled_cards() {
            setWidth(1280)
            const view = createView()
            view.searchField.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_H)
            compare(view.list.count, 1)
            waitForRendering(view, 30000)
            const titles = []
            for (let i = 0; i < 12; ++i) {
                keyClick(Qt.Key_Tab)
                const item = host.Window.activeFocusItem
                if (item && item.objectName.startsWith("duaCard_")) titles.push(item.title)
            }
            verify(titles.length > 0, "Tab reached no card")
            compare(titles.filter(t => t !== "Shelter"), [])
        }
    }
}
