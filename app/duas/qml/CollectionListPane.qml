pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Duas

// The list pane of My Collections: the collections as tiles, the count and
// "New"; the empty and unreadable states in their place.
Item {
    id: pane
    required property DuaCollectionsViewState viewState
    // The list stands beside the detail pane: the chosen tile is outlined.
    property bool wide: false

    signal createRequested()
    signal optionsRequested(string collectionId)

    // The keys to the pane's first control: "New", or "Create Collection"
    // when there is none.
    function takeKeys() {
        if (newButton.visible)
            newButton.forceActiveFocus(Qt.TabFocusReason)
        else if (createButton.visible)
            createButton.forceActiveFocus(Qt.TabFocusReason)
    }

    // Stored collections that cannot be read: kept as they are until
    // the user starts a new list.
    UnreadableCollectionsNotice {
        objectName: "unreadableCollections"
        visible: pane.viewState.unreadable
        anchors.centerIn: parent
        width: parent.width - 32
        storedFile: pane.viewState.storedFile
        busy: pane.viewState.busy
        onStartNewList: pane.viewState.startNewList()
    }

    EmptyState {
        objectName: "noCollections"
        visible: pane.viewState.collections.count === 0 && !pane.viewState.unreadable
        anchors.centerIn: parent
        width: parent.width - 32
        icon: Icons.CollectionsBookmark
        title: qsTr("No collections yet")
        body: qsTr("Create a collection to organize your favourite duas")
        Item { width: 1; height: 8 }
        FilledButton {
            id: createButton
            objectName: "createCollectionButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Create Collection")
            iconCode: Icons.Add
            fillColor: AppTheme.selection
            labelColor: AppTheme.onSelection
            enabled: !pane.viewState.busy
            onClicked: pane.createRequested()
        }
    }

    ColumnLayout {
        visible: pane.viewState.collections.count > 0
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            Layout.topMargin: 4
            AppText {
                objectName: "collectionCount"
                Layout.fillWidth: true
                text: pane.viewState.countText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                role: "bodySmall"
                lineHeightFactor: 0
                color: AppTheme.mutedText
                wrapMode: Text.NoWrap
            }
            Button {
                id: newButton
                FocusRing { radius: 4 }
                objectName: "newCollectionButton"
                flat: true
                enabled: !pane.viewState.busy
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("New")
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Row {
                    spacing: 4
                    Icon { anchors.verticalCenter: parent.verticalCenter; code: Icons.Add; size: 18; color: AppTheme.selection }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("New")
                        role: "labelLarge"
                        color: AppTheme.selection
                    }
                }
                onClicked: pane.createRequested()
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
            model: pane.viewState.collections
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: tileSlot
                required property string collectionId
                required property string name
                required property string countText
                readonly property bool chosen: pane.wide && pane.viewState.selectedId === collectionId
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
                        enabled: !pane.viewState.busy
                        activeFocusOnTab: true
                        cursorShape: Qt.PointingHandCursor
                        Accessible.role: Accessible.Button
                        Accessible.name: tileSlot.name
                        Accessible.description: tileSlot.countText
                        Accessible.onPressAction: pane.viewState.select(tileSlot.collectionId)
                        onClicked: pane.viewState.select(tileSlot.collectionId)
                        onPressAndHold: pane.optionsRequested(tileSlot.collectionId)
                        Keys.onReturnPressed: pane.viewState.select(tileSlot.collectionId)
                        Keys.onEnterPressed: pane.viewState.select(tileSlot.collectionId)
                        Keys.onSpacePressed: pane.viewState.select(tileSlot.collectionId)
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
                            Icon { anchors.centerIn: parent; code: Icons.Folder; size: 22; color: AppTheme.onGradient }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            AppText {
                                Layout.fillWidth: true
                                text: tileSlot.name
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                elide: Text.ElideRight
                                role: "titleSmall"
                                fontWeight: 600
                                fontLetterSpacing: 0
                                wrapMode: Text.NoWrap
                            }
                            AppText {
                                text: tileSlot.countText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                role: "bodySmall"
                                lineHeightFactor: 0
                                color: AppTheme.mutedText
                            }
                        }
                        ToolButton {
                            FocusRing {}
                            implicitWidth: 40
                            implicitHeight: 40
                            objectName: "collectionOptions"
                            enabled: !pane.viewState.busy
                            focusPolicy: Qt.TabFocus
                            ToolTip.text: qsTr("Collection options")
                            ToolTip.visible: hovered || visualFocus
                            Accessible.name: qsTr("%1 for %2").arg(ToolTip.text).arg(tileSlot.name)
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            contentItem: Icon { code: Icons.MoreVert; size: 22; color: AppTheme.mutedText }
                            onClicked: pane.optionsRequested(tileSlot.collectionId)
                        }
                    }
                }
            }
        }
    }
}
