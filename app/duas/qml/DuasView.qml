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
    function showSaveToCollectionSheet(duaId) {
        const back = Window.activeFocusItem
        const sheet = saveSheetComponent.createObject(root, { duaId: duaId })
        let finished = false
        sheet.closed.connect(function() {
            if (finished) return
            finished = true
            sheet.destroy()
            if (back) back.forceActiveFocus()
        })
        sheet.open()
        return sheet
    }

    DuasViewState { id: viewState }

    // A view that is kept between showings starts each new one as a new
    // view would: the content read again, category "all", no search, the
    // "All Duas" tab, the lists at their tops and every card closed.
    function restart() {
        viewState.restart()
        const slots = list.contentItem.children
        for (let i = 0; i < slots.length; ++i) {
            if (slots[i].card)
                slots[i].card.expanded = false
        }
        chipScroll.stop()
        chipFlick.contentX = 0
        toTopWhenShown = true
        toTop()
    }
    // A hidden list lays out its new rows only once shown: it is moved to
    // its top again then.
    property bool toTopWhenShown: false
    function toTop() {
        list.positionViewAtBeginning()
        // After rows came and went above it, positionViewAtBeginning leaves
        // out the top margin.
        list.contentY = list.originY - list.topMargin
        sidebarList.positionViewAtBeginning()
    }
    onVisibleChanged: {
        if (visible && toTopWhenShown) {
            toTopWhenShown = false
            toTop()
        }
    }

    // What the duas guide may do here.
    GuideHooks {
        section: "duas"
        onAnimateCategoryChips: {
            if (!chipFlick.visible) return
            chipScroll.stop()
            chipScroll.to = Math.max(0, Math.min(150, chipFlick.contentWidth - chipFlick.width))
            chipScroll.start()
        }
        onSetFirstCardExpanded: (expanded) => {
            const card = GuideTargets.item("firstDuaCard")
            if (card) card.expanded = expanded
        }
        onSaveFirstCardToCollection: {
            const card = GuideTargets.item("firstDuaCard")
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
        SaveToCollectionSheet {}
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The two tabs.
        Rectangle {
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
            radius: 8
            color: AppTheme.subtleFill

            Rectangle {
                x: viewState.showCollections ? parent.width / 2 : 0
                width: parent.width / 2
                height: parent.height
                radius: 8
                color: AppTheme.selection
                Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            }
            Row {
                anchors.fill: parent
                Repeater {
                    model: [{ label: "All Duas", collections: false }, { label: "My Collections", collections: true }]
                    delegate: AbstractButton {
                        id: tab
                        required property var modelData
                        readonly property bool chosen: viewState.showCollections === modelData.collections
                        objectName: modelData.collections ? "collectionsTab" : "allDuasTab"
                        width: tabs.width / 2
                        height: tabs.height
                        focusPolicy: Qt.TabFocus
                        Accessible.name: modelData.label
                        Accessible.checkable: true
                        Accessible.checked: chosen
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Text {
                            text: tab.modelData.label
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: AppTheme.textStyle(tab.chosen ? 600 : 400, 13)
                            color: tab.chosen ? AppTheme.onSelection : AppTheme.mutedText
                        }
                        background: Rectangle {
                            radius: 8
                            color: "transparent"
                            border.width: tab.visualFocus ? 2 : 0
                            border.color: AppTheme.selection
                        }
                        onClicked: viewState.showCollections = modelData.collections
                    }
                }
            }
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
            ColumnLayout {
                objectName: "categorySidebar"
                visible: root.wide
                Layout.preferredWidth: 240
                Layout.maximumWidth: 240
                Layout.fillWidth: false
                Layout.fillHeight: true
                spacing: 0
                Text {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    text: "Categories"
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    font: AppTheme.textStyle(700, AppTheme.titleSmall.pixelSize, 0.5)
                    color: AppTheme.onSurface
                }
                ListView {
                    id: sidebarList
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    leftMargin: 8
                    rightMargin: 8
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    // Only the layout shown makes its entries.
                    model: root.wide ? viewState.categories : null
                    ScrollBar.vertical: ScrollBar {}
                    delegate: AbstractButton {
                        id: entry
                        required property string categoryId
                        required property string name
                        required property int count
                        required property int iconCode
                        readonly property bool chosen: viewState.selectedCategory === categoryId
                        objectName: "sidebar_" + categoryId
                        width: ListView.view.width - 16
                        // 2 px below the row's box.
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 8
                        bottomPadding: 8 + 2
                        focusPolicy: Qt.TabFocus
                        Accessible.name: name + " (" + count + ")"
                        Accessible.checkable: true
                        Accessible.checked: chosen
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: viewState.selectedCategory = categoryId
                        background: Rectangle {
                            height: entry.height - 2
                            width: entry.width
                            radius: 8
                            color: entry.chosen ? Qt.alpha(AppTheme.selection, 0.12) : "transparent"
                            border.width: entry.visualFocus ? 2 : 0
                            border.color: AppTheme.selection
                            Behavior on color { ColorAnimation { duration: 200 } }
                        }
                        contentItem: RowLayout {
                            spacing: 8
                            Icon {
                                code: entry.iconCode
                                size: 18
                                color: entry.chosen ? AppTheme.selection : AppTheme.mutedText
                            }
                            Text {
                                Layout.fillWidth: true
                                text: entry.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: AppTheme.textStyle(entry.chosen ? 600 : 400, 13)
                                color: entry.chosen ? AppTheme.selection : AppTheme.onSurface
                            }
                            // The count badge.
                            Label {
                                leftPadding: 6
                                rightPadding: 6
                                topPadding: 2
                                bottomPadding: 2
                                text: String(entry.count)
                                textFormat: Text.PlainText
                                font: AppTheme.textStyle(500, 11)
                                color: entry.chosen ? AppTheme.selection : AppTheme.mutedText
                                background: Rectangle {
                                    radius: 10
                                    color: entry.chosen ? Qt.alpha(AppTheme.selection, 0.15) : AppTheme.badgeFill
                                }
                            }
                        }
                    }
                }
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
                TextField {
                    id: searchField
                    objectName: "duasSearch"
                    GuideTarget.name: "duasSearch"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    Layout.fillWidth: true
                    Layout.maximumWidth: root.wide ? 600 : Infinity
                    Layout.leftMargin: root.wide ? 16 : 12
                    Layout.rightMargin: root.wide ? 16 : 12
                    text: viewState.query
                    placeholderText: "Search duas..."
                    placeholderTextColor: AppTheme.mutedText
                    color: AppTheme.onSurface
                    font: AppTheme.bodyMedium
                    selectByMouse: true
                    leftPadding: 12 + 20 + 8
                    rightPadding: viewState.query !== "" ? 12 + 32 : 12
                    topPadding: 8
                    bottomPadding: 8
                    topInset: 0
                    bottomInset: 0
                    Accessible.name: "Search duas"
                    onTextChanged: viewState.query = text
                    background: Rectangle {
                        radius: 8
                        color: AppTheme.subtleFill
                        border.width: searchField.activeFocus ? 1 : 0
                        border.color: AppTheme.selection
                    }
                    Icon {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        code: 0xE567
                        size: 20
                        color: AppTheme.mutedText
                    }
                    ToolButton {
                        FocusRing {}
                        implicitWidth: 40
                        implicitHeight: 40
                        objectName: "clearSearch"
                        visible: viewState.query !== ""
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32
                        height: 32
                        focusPolicy: Qt.TabFocus
                        ToolTip.text: "Clear search"
                        ToolTip.visible: hovered || visualFocus
                        Accessible.name: ToolTip.text
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Icon { code: 0xE168; size: 18; color: AppTheme.mutedText }
                        onClicked: {
                            searchField.clear()
                            viewState.query = ""
                            searchField.forceActiveFocus()
                        }
                    }
                }

                // Narrow: the chip row.
                Flickable {
                    id: chipFlick
                    objectName: "duasCategories"
                    GuideTarget.name: "duasCategories"
                    visible: !root.wide
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? 48 : 0
                    contentWidth: chips.implicitWidth + 24
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded; height: 4 }
                    WheelHandler {
                        // A vertical wheel scrolls the row sideways.
                        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                        onWheel: (event) => {
                            const delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
                            chipFlick.contentX = Math.max(0, Math.min(chipFlick.contentWidth - chipFlick.width,
                                                                     chipFlick.contentX - delta / 2))
                        }
                    }
                    Row {
                        id: chips
                        x: 12
                        y: 4
                        height: 40
                        spacing: 6
                        Repeater {
                            model: root.wide ? null : viewState.categories
                            delegate: AbstractButton {
                                id: chip
                                required property string categoryId
                                required property string label
                                required property int iconCode
                                readonly property bool chosen: viewState.selectedCategory === categoryId
                                objectName: "chip_" + categoryId
                                // Centred in the row's 40 px (no anchor: a chip
                                // leaves its row when the sidebar replaces it).
                                y: 4
                                height: 32
                                leftPadding: 10
                                rightPadding: 12
                                focusPolicy: Qt.TabFocus
                                Accessible.name: label
                                Accessible.checkable: true
                                Accessible.checked: chosen
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()
                                onClicked: viewState.selectedCategory = categoryId
                                onActiveFocusChanged: if (activeFocus) chipFlick.contentX = Math.max(0,
                                    Math.min(chipFlick.contentWidth - chipFlick.width, x - 12))
                                background: Rectangle {
                                    radius: 20
                                    color: chip.chosen ? AppTheme.selection : AppTheme.subtleFill
                                    border.width: chip.visualFocus ? 2 : 0
                                    border.color: chip.chosen ? AppTheme.onSelection : AppTheme.selection
                                }
                                contentItem: Row {
                                    spacing: 6
                                    Icon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        code: chip.iconCode
                                        size: 16
                                        color: chip.chosen ? AppTheme.onSelection : AppTheme.mutedText
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: chip.label
                                        textFormat: Text.PlainText
                                        font: AppTheme.textStyle(chip.chosen ? 600 : 400, 12)
                                        color: chip.chosen ? AppTheme.onSelection : AppTheme.onSurface
                                    }
                                }
                            }
                        }
                    }
                }

                // The count line.
                Text {
                    objectName: "duasCount"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.maximumWidth: root.wide ? 600 : Infinity
                    Layout.leftMargin: root.wide ? 16 : 12
                    Layout.rightMargin: root.wide ? 16 : 12
                    Layout.topMargin: root.wide ? 4 : 2
                    Layout.bottomMargin: root.wide ? 4 : 2
                    text: viewState.duas.countText
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: AppTheme.bodySmall
                    color: AppTheme.mutedText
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
                        icon: 0xE568
                        title: "No duas found"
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
