pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Duas

// The "My Collections" tab: the user's collections, and one collection's
// duas. Narrow windows show the list or the detail; from 1100 px the list
// pane (300 px) stands beside the detail.
FocusScope {
    id: view
    objectName: "duaCollectionsView"
    property alias duas: viewState.duas
    readonly property alias viewState: viewState
    readonly property bool wide: Breakpoints.isWideLayout(Window.width > 0 ? Window.width : width)
    readonly property alias nameDialog: nameDialog
    readonly property alias deleteDialog: deleteDialog

    function askCollectionName(collectionId) {
        nameDialog.collectionId = collectionId
        nameDialog.open()
    }
    function confirmDelete(collectionId) {
        deleteDialog.collectionId = collectionId
        deleteDialog.open()
    }
    function openCollectionOptions(collectionId) {
        if (viewState.busy) return
        const sheet = optionsComponent.createObject(view, { collectionId: collectionId })
        let finished = false
        sheet.closed.connect(function() {
            if (finished) return
            finished = true
            sheet.destroy()
        })
        sheet.open()
    }

    DuaCollectionsViewState {
        id: viewState
        onSnack: (text, error, durationMs) => SnackBar.show(text, error ? AppTheme.errorSnackBar : "", durationMs, true)
    }

    // Loading: the list pane's shape in grey bars.
    Column {
        id: loadingBars
        objectName: "collectionsLoading"
        visible: viewState.loading
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        Repeater {
            model: 5
            delegate: Rectangle {
                required property int index
                width: index === 0 ? 140 : Math.min(loadingBars.width, 300)
                height: index === 0 ? 16 : 64
                radius: 8
                // Once, and only while shown: nothing animates on a screen
                // that does not change.
                NumberAnimation on opacity {
                    objectName: "loadingPulse"
                    running: loadingBars.visible
                    from: 1
                    to: 0.6
                    duration: 800
                    easing.type: Easing.InOutQuad
                }
                color: AppTheme.placeholderFill
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        visible: !viewState.loading
        spacing: 0

        // The list pane.
        Item {
            objectName: "collectionListPane"
            visible: view.wide || !viewState.hasSelection
            Layout.preferredWidth: view.wide ? 300 : -1
            Layout.fillWidth: !view.wide
            Layout.fillHeight: true

            // Stored collections that cannot be read: kept as they are until
            // the user starts a new list.
            UnreadableCollectionsNotice {
                objectName: "unreadableCollections"
                visible: viewState.unreadable
                anchors.centerIn: parent
                width: parent.width - 32
                storedFile: viewState.storedFile
                busy: viewState.busy
                onStartNewList: viewState.startNewList()
            }

            EmptyState {
                objectName: "noCollections"
                visible: viewState.collections.count === 0 && !viewState.unreadable
                anchors.centerIn: parent
                width: parent.width - 32
                icon: 0xEF69
                title: "No collections yet"
                body: "Create a collection to organize your favourite duas"
                Item { width: 1; height: 8 }
                FilledButton {
                    objectName: "createCollectionButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Create Collection"
                    iconCode: 0xE047
                    fillColor: AppTheme.selection
                    labelColor: AppTheme.onSelection
                    enabled: !viewState.busy
                    onClicked: view.askCollectionName("")
                }
            }

            ColumnLayout {
                visible: viewState.collections.count > 0
                anchors.fill: parent
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 8
                    Layout.topMargin: 4
                    Text {
                        objectName: "collectionCount"
                        Layout.fillWidth: true
                        text: viewState.countText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        font: AppTheme.bodySmall
                        color: AppTheme.mutedText
                    }
                    Button {
                        FocusRing { radius: 4 }
                        objectName: "newCollectionButton"
                        flat: true
                        enabled: !viewState.busy
                        focusPolicy: Qt.TabFocus
                        Accessible.name: "New"
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Row {
                            spacing: 4
                            Icon { anchors.verticalCenter: parent.verticalCenter; code: 0xE047; size: 18; color: AppTheme.selection }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "New"
                                textFormat: Text.PlainText
                                font: AppTheme.labelLarge
                                color: AppTheme.selection
                            }
                        }
                        onClicked: view.askCollectionName("")
                    }
                }
                ListView {
                    id: collectionList
                    objectName: "collectionList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 8
                    topMargin: 4
                    bottomMargin: 8
                    boundsBehavior: Flickable.StopAtBounds
                    model: viewState.collections
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Item {
                        id: tileSlot
                        required property string collectionId
                        required property string name
                        required property string countText
                        readonly property bool chosen: view.wide && viewState.selectedId === collectionId
                        objectName: "collectionTile_" + collectionId
                        width: ListView.view.width
                        height: tile.height
                        GlassCard {
                            id: tile
                            x: 12
                            width: parent.width - 24
                            height: 72
                            padding: 0
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: "transparent"
                                border.width: tileSlot.chosen || tileArea.activeFocus ? 1.5 : 0
                                border.color: Qt.alpha(AppTheme.selection, 0.5)
                                Behavior on border.width { NumberAnimation { duration: 200 } }
                            }
                            MouseArea {
                                id: tileArea
                                anchors.fill: parent
                                enabled: !viewState.busy
                                activeFocusOnTab: true
                                cursorShape: Qt.PointingHandCursor
                                Accessible.role: Accessible.Button
                                Accessible.name: tileSlot.name
                                Accessible.description: tileSlot.countText
                                Accessible.onPressAction: viewState.select(tileSlot.collectionId)
                                onClicked: viewState.select(tileSlot.collectionId)
                                onPressAndHold: view.openCollectionOptions(tileSlot.collectionId)
                                Keys.onReturnPressed: viewState.select(tileSlot.collectionId)
                                Keys.onEnterPressed: viewState.select(tileSlot.collectionId)
                                Keys.onSpacePressed: viewState.select(tileSlot.collectionId)
                            }
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 4
                                spacing: 12
                                GradientRect {
                                    Layout.preferredWidth: 40
                                    Layout.preferredHeight: 40
                                    radius: 8
                                    y2: 0
                                    colors: [AppTheme.gradientStart, AppTheme.gradientMiddle, AppTheme.gradientEnd]
                                    Icon { anchors.centerIn: parent; code: 0xE17B; size: 22; color: AppTheme.onGradient }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        text: tileSlot.name
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: AppTheme.textStyle(600, 14)
                                        color: AppTheme.onSurface
                                    }
                                    Text {
                                        text: tileSlot.countText
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                        textFormat: Text.PlainText
                                        font: AppTheme.bodySmall
                                        color: AppTheme.mutedText
                                    }
                                }
                                ToolButton {
                                    FocusRing {}
                                    implicitWidth: 40
                                    implicitHeight: 40
                                    objectName: "collectionOptions"
                                    enabled: !viewState.busy
                                    focusPolicy: Qt.TabFocus
                                    ToolTip.text: "Collection options"
                                    ToolTip.visible: hovered || visualFocus
                                    Accessible.name: ToolTip.text + " for " + tileSlot.name
                                    Keys.onReturnPressed: clicked()
                                    Keys.onEnterPressed: clicked()
                                    contentItem: Icon { code: 0xE404; size: 22; color: AppTheme.mutedText }
                                    onClicked: view.openCollectionOptions(tileSlot.collectionId)
                                }
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            visible: view.wide
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: AppTheme.paneDivider
        }

        // The detail pane, or the wide placeholder.
        Item {
            objectName: "collectionDetailPane"
            visible: view.wide || viewState.hasSelection
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyState {
                objectName: "selectPlaceholder"
                visible: !viewState.hasSelection
                anchors.centerIn: parent
                width: parent.width - 32
                icon: 0xEF69
                title: "Select a collection to view"
                titleRole: "bodyMedium"
                titleColor: AppTheme.mutedText
            }

            ColumnLayout {
                visible: viewState.hasSelection
                anchors.fill: parent
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: view.wide ? 16 : 4
                    Layout.rightMargin: 8
                    Layout.topMargin: 4
                    spacing: 4
                    ToolButton {
                        FocusRing {}
                        implicitWidth: 40
                        implicitHeight: 40
                        objectName: "collectionBack"
                        // Narrow windows only. Hidden by width, not by
                        // `visible`: the row did not take it back in when
                        // the window narrowed with a collection open.
                        Layout.preferredWidth: view.wide ? 0 : 40
                        opacity: view.wide ? 0 : 1
                        enabled: !view.wide
                        focusPolicy: view.wide ? Qt.NoFocus : Qt.TabFocus
                        ToolTip.text: "Back"
                        ToolTip.visible: hovered || visualFocus
                        Accessible.name: ToolTip.text
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Icon { code: 0xE092; size: 22; color: AppTheme.onSurface }
                        onClicked: viewState.clearSelection()
                    }
                    Text {
                        objectName: "collectionName"
                        Layout.fillWidth: true
                        text: viewState.selectedName
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppTheme.textStyle(600, 16)
                        color: AppTheme.onSurface
                    }
                    ToolButton {
                        FocusRing {}
                        implicitWidth: 40
                        implicitHeight: 40
                        objectName: "renameCollection"
                        enabled: !viewState.busy
                        focusPolicy: Qt.TabFocus
                        ToolTip.text: "Rename"
                        ToolTip.visible: hovered || visualFocus
                        Accessible.name: ToolTip.text
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Icon { code: 0xF00D; size: 20; color: AppTheme.onSurface }
                        onClicked: view.askCollectionName(viewState.selectedId)
                    }
                    ToolButton {
                        FocusRing {}
                        implicitWidth: 40
                        implicitHeight: 40
                        objectName: "deleteCollection"
                        enabled: !viewState.busy
                        focusPolicy: Qt.TabFocus
                        ToolTip.text: "Delete"
                        ToolTip.visible: hovered || visualFocus
                        Accessible.name: ToolTip.text
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Icon { code: 0xE1BB; size: 20; color: AppTheme.error }
                        onClicked: view.confirmDelete(viewState.selectedId)
                    }
                }
                Text {
                    objectName: "detailCount"
                    Layout.leftMargin: 16
                    Layout.bottomMargin: 4
                    text: viewState.detailCountText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    font: AppTheme.bodySmall
                    color: AppTheme.mutedText
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    ListView {
                        id: detailList
                        objectName: "detailList"
                        anchors.fill: parent
                        visible: count > 0
                        clip: true
                        spacing: 8
                        topMargin: 4
                        bottomMargin: 8
                        boundsBehavior: Flickable.StopAtBounds
                        model: viewState.detail
                        ScrollBar.vertical: ScrollBar {}
                        delegate: Item {
                            id: detailSlot
                            required property int index
                            required property double duaId
                            required property string title
                            required property string arabic
                            required property string transliteration
                            required property string translation
                            required property string source
                            width: ListView.view.width
                            height: detailCard.implicitHeight
                            DuaCard {
                                id: detailCard
                                objectName: "detailCard_" + detailSlot.index
                                x: view.wide ? Math.max(16, (parent.width - width) / 2) : 8
                                width: view.wide ? Math.min(700, parent.width - 32) : parent.width - 16
                                collectionId: viewState.selectedId
                                duaId: detailSlot.duaId
                                title: detailSlot.title
                                arabic: detailSlot.arabic
                                transliteration: detailSlot.transliteration
                                translation: detailSlot.translation
                                source: detailSlot.source
                                onRemoveRequested: viewState.removeDuaFromSelected(detailSlot.duaId)
                            }
                        }
                    }
                    EmptyState {
                        objectName: "emptyCollection"
                        visible: detailList.count === 0
                        anchors.centerIn: parent
                        width: parent.width - 32
                        icon: 0xE0F4
                        title: "No duas in this collection"
                        titleRole: "bodyMedium"
                        body: "Browse \"All Duas\" and tap save to add"
                        bodyRole: "bodySmall"
                    }
                }
            }
        }
    }

    // While an operation runs: a veil that takes every tap.
    Rectangle {
        objectName: "busyVeil"
        anchors.fill: parent
        visible: viewState.busy
        color: AppTheme.busyVeil
        MouseArea { anchors.fill: parent; hoverEnabled: true }
        BusyIndicator { anchors.centerIn: parent; running: parent.visible }
    }

    // "New Collection" / "Rename Collection".
    AppDialog {
        id: nameDialog
        objectName: "collectionNameDialog"
        property string collectionId: ""
        readonly property bool renaming: collectionId !== ""
        focus: true
        title: renaming ? "Rename Collection" : "New Collection"
        onAboutToShow: {
            nameField.text = renaming ? viewState.nameOf(collectionId) : ""
            nameField.forceActiveFocus()
            nameField.selectAll()
        }
        onOpened: nameField.forceActiveFocus()
        function finish() {
            const name = nameField.text.trim()
            const id = collectionId
            close()
            if (name === "") return
            if (renaming) viewState.renameCollection(id, name)
            else viewState.createCollection(name)
        }
        TextField {
            id: nameField
            objectName: "collectionNameField"
            width: parent.width
            placeholderText: "Collection name"
            placeholderTextColor: AppTheme.mutedText
            color: AppTheme.onSurface
            font: AppTheme.bodyLarge
            selectByMouse: true
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            topInset: 0
            bottomInset: 0
            Accessible.name: placeholderText
            background: Rectangle {
                radius: 8
                color: AppTheme.subtleFill
                border.width: nameField.activeFocus ? 1 : 0
                border.color: AppTheme.selection
            }
            onAccepted: nameDialog.finish()
        }
        footer: DialogActions {
            DialogButton {
                text: "Cancel"
                onClicked: nameDialog.reject()
            }
            DialogButton {
                objectName: "collectionNameConfirm"
                text: nameDialog.renaming ? "Rename" : "Create"
                onClicked: nameDialog.accept()
            }
        }
        onAccepted: finish()
    }

    // "Delete Collection".
    AppDialog {
        id: deleteDialog
        objectName: "deleteCollectionDialog"
        property string collectionId: ""
        title: "Delete Collection"
        onOpened: deleteCancel.forceActiveFocus()
        contentItem: Text {
            text: "Delete \"" + viewState.nameOf(deleteDialog.collectionId) + "\"? This cannot be undone."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppTheme.bodyMedium
            color: AppTheme.mutedText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        footer: DialogActions {
            DialogButton {
                id: deleteCancel
                text: "Cancel"
                onClicked: deleteDialog.reject()
            }
            DialogButton {
                objectName: "deleteConfirm"
                text: "Delete"
                tint: AppTheme.error
                onClicked: deleteDialog.accept()
            }
        }
        onAccepted: viewState.deleteCollection(collectionId)
    }

    Component {
        id: optionsComponent
        BottomSheet {
            id: options
            property string collectionId
            accessibleName: viewState.nameOf(collectionId)
            heightFraction: Math.min(0.5, 160 / Math.max(1, parentHeight))
            minFraction: 0.1
            draggable: false
            Column {
                anchors.fill: parent
                anchors.topMargin: 4
                Repeater {
                    model: [{ label: "Rename", icon: 0xF00D, danger: false }, { label: "Delete", icon: 0xE1BB, danger: true }]
                    delegate: ItemDelegate {
                        FocusRing { radius: 8 }
                        id: option
                        required property var modelData
                        objectName: "option_" + modelData.label
                        width: parent.width
                        height: 56
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: modelData.label
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        contentItem: Row {
                            spacing: 16
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                code: option.modelData.icon
                                size: 22
                                color: option.modelData.danger ? AppTheme.error : AppTheme.onSurface
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: option.modelData.label
                                textFormat: Text.PlainText
                                font: AppTheme.bodyLarge
                                color: option.modelData.danger ? AppTheme.error : AppTheme.onSurface
                            }
                        }
                        onClicked: {
                            const id = options.collectionId
                            options.dismiss()
                            if (modelData.danger) view.confirmDelete(id)
                            else view.askCollectionName(id)
                        }
                    }
                }
            }
        }
    }
}
