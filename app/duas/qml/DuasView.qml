pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Duas

// The duas section of the home screen: the "All Duas" / "My Collections"
// switch above either the library (search, categories, dua cards) or the
// user's collections. Categories are a chip row on narrow windows and a
// sidebar from 1100 px; the search text, the category and the tab survive
// layout and tab changes.
FocusScope {
    id: root
    objectName: "duasView"
    GuideTarget.name: "duasView"

    readonly property alias viewState: viewState
    readonly property bool wide: Breakpoints.isWideLayout(Window.width > 0 ? Window.width : width)
    readonly property alias searchField: searchField
    readonly property alias list: list
    readonly property alias chipRow: chipFlick
    // The My Collections view while its tab is shown, otherwise null.
    readonly property DuaCollectionsView collectionsView: collectionsSlot.count > 0 ? collectionsSlot.itemAt(0) as DuaCollectionsView : null

    // Opens the "Save to Collection" sheet for a dua; the keyboard focus
    // goes back where it was when the sheet closes.
    function showSaveToCollectionSheet(duaId: double): var {
        var sheet = saveSheetComponent.createObject(root, { duaId: duaId, keysBack: Window.activeFocusItem })
                    as SaveToCollectionSheet
        sheet.open()
        return sheet
    }

    DuasViewState { id: viewState }

    // The keys on arrival: the search, or the collections' first control.
    function takeKeys() {
        if (root.collectionsView)
            root.collectionsView.forceActiveFocus()
        else
            searchField.forceActiveFocus()
    }

    // A view that is kept between showings starts each new one as a new
    // view would: the content read again, category "all", no search, the
    // "All Duas" tab, the lists at their tops and every card closed.
    function restart() {
        viewState.restart()
        restarts += 1
        chipScroll.stop()
        chipFlick.contentX = 0
        toTopWhenShown = true
        toTop()
    }
    // Cards come in with their entrance when the list is shown and when
    // scrolling brings them into view; the cards a search or a category
    // brings into the list show at once, so typing plays no animation. True
    // from the filter's change until the list has been drawn with it.
    property bool filtering: false
    Connections {
        target: viewState
        function onQueryChanged() { root.filtering = true }
        function onSelectedCategoryChanged() { root.filtering = true }
    }
    Connections {
        target: root.Window.window
        enabled: root.filtering
        function onFrameSwapped() { root.filtering = false }
    }

    // Counts the restarts: each closes every card, the pooled ones as well.
    property int restarts: 0
    // A hidden list lays out its new rows only once shown: it is moved to
    // its top again then.
    property bool toTopWhenShown: false
    function toTop() {
        list.positionViewAtBeginning()
        // After rows came and went above it, positionViewAtBeginning leaves
        // out the top margin.
        list.contentY = list.originY - list.topMargin
        sidebar.toTop()
    }
    onVisibleChanged: {
        if (visible && toTopWhenShown) {
            toTopWhenShown = false
            toTop()
        }
    }

    // What the duas guide may do here.
    GuideHooks {
        section: GuideHooks.Duas
        onAnimateCategoryChips: {
            if (!chipFlick.visible) return
            chipScroll.stop()
            chipScroll.to = Math.max(0, Math.min(150, chipFlick.contentWidth - chipFlick.width))
            chipScroll.start()
        }
        onSetFirstCardExpanded: (expanded) => {
            var card = GuideTargets.item("firstDuaCard") as DuaCard
            if (card) card.expanded = expanded
        }
        onSaveFirstCardToCollection: {
            var card = GuideTargets.item("firstDuaCard") as DuaCard
            if (card) root.showSaveToCollectionSheet(card.duaId)
        }
        onSetShowCollections: (show) => { viewState.showCollections = show }
    }
    NumberAnimation {
        id: chipScroll
        target: chipFlick
        property: "contentX"
        duration: 500
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }

    Component {
        id: saveSheetComponent
        SaveToCollectionSheet {
            id: saveSheet
            // What had the keys when the sheet opened.
            property Item keysBack
            property bool finished: false
            onClosed: {
                if (saveSheet.finished) return
                saveSheet.finished = true
                saveSheet.destroy()
                if (saveSheet.keysBack) saveSheet.keysBack.forceActiveFocus()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The two tabs.
        DuasTabBar {
            id: tabs
            objectName: "duasTabs"
            GuideTarget.name: "duasCollectionsTab"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.bottomMargin: root.wide ? 8 : 0
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.preferredWidth: Math.min(320, root.width - 24)
            Layout.preferredHeight: 40
            viewState: root.viewState
        }

        // The library.
        RowLayout {
            id: library
            objectName: "duasLibrary"
            visible: !viewState.showCollections
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // Wide: the category sidebar.
            DuaCategorySidebar {
                id: sidebar
                objectName: "categorySidebar"
                visible: root.wide
                Layout.preferredWidth: 240
                Layout.maximumWidth: 240
                Layout.fillWidth: false
                Layout.fillHeight: true
                viewState: root.viewState
                active: root.wide
            }
            Rectangle {
                visible: root.wide
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                color: AppTheme.paneDivider
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                // The search field.
                DuaSearchField {
                    id: searchField
                    objectName: "duasSearch"
                    GuideTarget.name: "duasSearch"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    Layout.fillWidth: true
                    Layout.maximumWidth: root.wide ? 600 : Infinity
                    Layout.leftMargin: root.wide ? 16 : 12
                    Layout.rightMargin: root.wide ? 16 : 12
                    viewState: root.viewState
                }

                // Narrow: the chip row.
                DuaCategoryChipRow {
                    id: chipFlick
                    objectName: "duasCategories"
                    GuideTarget.name: "duasCategories"
                    visible: !root.wide
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? 48 : 0
                    viewState: root.viewState
                    active: !root.wide
                }

                // The count line.
                AppText {
                    objectName: "duasCount"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.maximumWidth: root.wide ? 600 : Infinity
                    Layout.leftMargin: root.wide ? 16 : 12
                    Layout.rightMargin: root.wide ? 16 : 12
                    Layout.topMargin: root.wide ? 4 : 2
                    Layout.bottomMargin: root.wide ? 4 : 2
                    text: viewState.duas.countText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    role: "bodySmall"
                    lineHeightFactor: 0
                    color: AppTheme.mutedText
                    wrapMode: Text.NoWrap
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    ListView {
                        id: list
                        objectName: "duasList"
                        anchors.fill: parent
                        topMargin: 4
                        bottomMargin: 4
                        clip: true
                        spacing: root.wide ? 8 : 4
                        boundsBehavior: Flickable.StopAtBounds
                        reuseItems: true
                        // Only the cards in view are made.
                        cacheBuffer: 0
                        model: viewState.duas
                        visible: count > 0
                        activeFocusOnTab: false
                        ScrollBar.vertical: ScrollBar {}
                        Keys.onUpPressed: flick(0, 800)
                        Keys.onDownPressed: flick(0, -800)
                        delegate: Item {
                            id: slot
                            readonly property DuaCard card: card
                            readonly property int restarts: root.restarts
                            onRestartsChanged: card.expanded = false
                            // A card taken from the pool starts closed and
                            // comes in as a new one would. A pooled card is
                            // only culled, so Tab and screen readers would
                            // still find it: it is hidden while it waits.
                            ListView.onPooled: {
                                card.expanded = false
                                visible = false
                            }
                            ListView.onReused: {
                                visible = true
                                if (root.filtering)
                                    card.showAtOnce()
                                else
                                    card.enter()
                            }
                            required property int index
                            required property double duaId
                            required property string title
                            required property string arabic
                            required property string transliteration
                            required property string translation
                            required property string source
                            width: ListView.view.width
                            height: card.implicitHeight
                            DuaCard {
                                id: card
                                objectName: "duaCard_" + slot.index
                                GuideTarget.name: slot.index === 0 ? "firstDuaCard" : ""
                                x: root.wide ? Math.max(16, (parent.width - width) / 2) : 8
                                width: root.wide ? Math.min(600, parent.width - 32) : parent.width - 16
                                entrance: !root.filtering
                                duaId: slot.duaId
                                title: slot.title
                                arabic: slot.arabic
                                transliteration: slot.transliteration
                                translation: slot.translation
                                source: slot.source
                                onSaveRequested: root.showSaveToCollectionSheet(slot.duaId)
                                onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(slot.index, ListView.Contain)
                            }
                        }
                    }

                    // No duas to list.
                    EmptyState {
                        objectName: "noDuas"
                        anchors.centerIn: parent
                        width: parent.width - 32
                        visible: list.count === 0
                        icon: Icons.SearchOff
                        title: qsTr("No duas found")
                        titleRole: "bodyMedium"
                        titleColor: AppTheme.mutedText
                    }
                }
            }
        }

        // My Collections: made anew each time the tab is chosen.
        Repeater {
            id: collectionsSlot
            objectName: "collectionsSlot"
            model: viewState.showCollections ? 1 : 0
            delegate: DuaCollectionsView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                duas: root.viewState.allDuas
            }
        }
    }
}
