pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Duas

// "Save to Collection" for one dua: every collection with a mark on those
// that hold it; a tap puts the dua in or takes it out at once, and a new
// collection made here receives the dua straight away. As tall as its
// content, at most 60 % of the window. "Done" closes it with whether
// anything changed; any other way of closing is a dismissal.
BottomSheet {
    id: sheet
    objectName: "saveToCollectionSheet"
    property double duaId: 0
    readonly property alias sheetState: sheetState
    // True or false from "Done", undefined when dismissed otherwise.
    property var result: undefined
    readonly property real neededHeight: 28 + content.implicitHeight + 8

    accessibleName: qsTr("Save to Collection")
    heightFraction: 0.3
    minFraction: 0.05
    maxFraction: 0.6
    draggable: false
    onNeededHeightChanged: fit()
    onAboutToShow: {
        result = undefined
        sheetState.load()
        fit()
    }
    // The keys go to the sheet's first control once it is open, unless a
    // click during its entrance (220 ms in the Material style, longer on a
    // busy machine) already opened the new collection's name field.
    onOpened: {
        fit()
        if (sheetState.creating) nameField.forceActiveFocus()
        else if (sheetState.unreadable) unreadableNotice.takeKeys()
        else if (sheetState.collections.count === 0) createEntry.forceActiveFocus()
        else collectionList.forceActiveFocus()
    }
    function fit() {
        if (parentHeight > 0) currentFraction = clampFraction(neededHeight / parentHeight)
    }
    function done() {
        result = sheetState.changed
        sheet.apply()
    }

    SaveToCollectionSheetState {
        id: sheetState
        duaId: sheet.duaId
        onSnack: (text, error, ms) => SnackBar.show(text, error ? SnackBar.Failure : SnackBar.Neutral, ms, true)
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.min(implicitHeight, parent.height)
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            spacing: 8
            Icon { code: Icons.BookmarkAdd; size: 24; color: AppTheme.onSurface }
            AppText {
                Layout.fillWidth: true
                text: qsTr("Save to Collection")
                role: "titleMedium"
                fontWeight: 600
                wrapMode: Text.NoWrap
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: AppTheme.divider }

        ColumnLayout {
            objectName: "sheetLoading"
            visible: sheetState.loading
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 24
            spacing: 8
            BusyIndicator { Layout.alignment: Qt.AlignHCenter; implicitWidth: 32; implicitHeight: 32; running: parent.visible }
            AppText {
                text: qsTr("Loading collections...")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                role: "headlineSmall"
                fontSize: 13
                color: AppTheme.mutedText
            }
        }

        // Stored collections that cannot be read: nothing can be saved into
        // them; a new list, which keeps a copy of them, takes new ones.
        UnreadableCollectionsNotice {
            id: unreadableNotice
            objectName: "sheetUnreadable"
            visible: !sheetState.loading && sheetState.unreadable
            Layout.fillWidth: true
            Layout.margins: 16
            storedFile: sheetState.storedFile
            busy: sheetState.busy
            onStartNewList: {
                sheetState.startNewList()
                if (!sheetState.unreadable) createEntry.forceActiveFocus()
            }
        }

        ListView {
            id: collectionList
            objectName: "sheetCollections"
            visible: !sheetState.loading && !sheetState.unreadable
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight + topMargin + bottomMargin
            Layout.minimumHeight: Math.min(120, contentHeight + topMargin + bottomMargin)
            topMargin: 8
            bottomMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            model: sheetState.collections
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                FocusRing { radius: 8 }
                id: row
                required property int index
                required property string collectionId
                required property string name
                required property string countText
                required property bool member
                objectName: "sheetRow_" + index
                width: ListView.view.width
                enabled: !sheetState.busy
                focusPolicy: Qt.StrongFocus
                Accessible.name: name
                Accessible.description: countText
                // Checked while the collection holds the dua, for screen
                // readers; the mark follows the collections, never the click.
                checkable: true
                Binding { target: row; property: "checked"; value: row.member }
                onToggled: checked = row.member
                onClicked: sheetState.toggle(collectionId)
                Keys.onReturnPressed: sheetState.toggle(collectionId)
                Keys.onEnterPressed: sheetState.toggle(collectionId)
                contentItem: RowLayout {
                    spacing: 16
                    Icon {
                        code: row.member ? Icons.BookmarkAdded : Icons.BookmarkBorder
                        size: 24
                        color: row.member ? AppTheme.selection : AppTheme.mutedText
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText {
                            Layout.fillWidth: true
                            text: row.name
                            elide: Text.ElideRight
                            role: "titleLarge"
                            fontSize: 15
                            fontWeight: row.member ? 600 : 400
                            wrapMode: Text.NoWrap
                        }
                        AppText {
                            text: row.countText
                            role: "headlineSmall"
                            fontSize: 12
                            color: AppTheme.mutedText
                        }
                    }
                    BusyIndicator {
                        visible: sheetState.busy
                        running: visible
                        implicitWidth: 20
                        implicitHeight: 20
                    }
                    Icon {
                        objectName: "memberMark"
                        visible: !sheetState.busy && row.member
                        code: Icons.TaskAlt
                        size: 22
                        color: AppTheme.selection
                    }
                }
            }
        }
        Column {
            Layout.fillWidth: true
            visible: !sheetState.loading && !sheetState.unreadable
            Rectangle {
                visible: sheetState.collections.count > 0
                width: parent.width
                height: 1
                color: AppTheme.divider
            }
            ItemDelegate {
                FocusRing { radius: 8 }
                id: createEntry
                objectName: "createEntry"
                visible: !sheetState.creating
                width: parent.width
                enabled: !sheetState.busy
                focusPolicy: Qt.StrongFocus
                Accessible.name: qsTr("Create new collection")
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: {
                    sheetState.creating = true
                    nameField.forceActiveFocus()
                }
                contentItem: Row {
                    spacing: 16
                    Icon { anchors.verticalCenter: parent.verticalCenter; code: Icons.CreateNewFolder; size: 24; color: AppTheme.selection }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Create new collection")
                        role: "titleLarge"
                        fontSize: 15
                        color: AppTheme.selection
                    }
                }
            }
            RowLayout {
                objectName: "createRow"
                visible: sheetState.creating
                x: 16
                width: parent.width - 32
                height: visible ? implicitHeight + 16 : 0
                spacing: 8
                TextField {
                    id: nameField
                    objectName: "newCollectionName"
                    Layout.fillWidth: true
                    enabled: !sheetState.busy
                    placeholderText: qsTr("Collection name")
                    placeholderTextColor: AppTheme.mutedText
                    color: AppTheme.onSurface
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
                    onVisibleChanged: if (visible) forceActiveFocus()
                    onAccepted: sheet.createAndAdd()
                }
                BusyIndicator {
                    visible: sheetState.busy
                    running: visible
                    implicitWidth: 24
                    implicitHeight: 24
                }
                ToolButton {
                    FocusRing {}
                    implicitWidth: 40
                    implicitHeight: 40
                    objectName: "confirmCreate"
                    visible: !sheetState.busy
                    focusPolicy: Qt.TabFocus
                    ToolTip.text: qsTr("Create")
                    ToolTip.visible: hovered || visualFocus
                    Accessible.name: ToolTip.text
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    contentItem: Icon { code: Icons.CheckCircle; size: 24; color: AppTheme.selection }
                    onClicked: sheet.createAndAdd()
                }
                ToolButton {
                    FocusRing {}
                    implicitWidth: 40
                    implicitHeight: 40
                    objectName: "cancelCreate"
                    visible: !sheetState.busy
                    focusPolicy: Qt.TabFocus
                    ToolTip.text: qsTr("Cancel")
                    ToolTip.visible: hovered || visualFocus
                    Accessible.name: ToolTip.text
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    contentItem: Icon { code: Icons.Close; size: 24; color: AppTheme.mutedText }
                    onClicked: {
                        nameField.clear()
                        sheetState.creating = false
                        createEntry.forceActiveFocus()
                    }
                }
            }
        }

        FilledButton {
            objectName: "doneButton"
            Layout.fillWidth: true
            Layout.margins: 16
            implicitHeight: 44
            cornerRadius: 8
            text: qsTr("Done")
            fillColor: AppTheme.selection
            labelColor: AppTheme.onSelection
            labelWeight: 600
            labelLetterSpacing: 0
            enabled: !sheetState.busy
            onClicked: sheet.done()
        }
    }

    function createAndAdd() {
        if (sheetState.busy) return
        if (sheetState.createAndAdd(nameField.text)) nameField.clear()
    }
}
