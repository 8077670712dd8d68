pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Duas

// The detail pane of My Collections: the chosen collection's name, its
// actions and its duas; a placeholder while none is chosen.
Item {
    id: pane
    required property DuaCollectionsViewState viewState
    // Beside the list pane: no back button, and the cards centred.
    property bool wide: false

    signal renameRequested(string collectionId)
    signal deleteRequested(string collectionId)

    EmptyState {
        objectName: "selectPlaceholder"
        visible: !pane.viewState.hasSelection
        anchors.centerIn: parent
        width: parent.width - 32
        icon: Icons.CollectionsBookmark
        title: qsTr("Select a collection to view")
        titleRole: "bodyMedium"
        titleColor: AppTheme.mutedText
    }

    ColumnLayout {
        visible: pane.viewState.hasSelection
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: pane.wide ? 16 : 4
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
                Layout.preferredWidth: pane.wide ? 0 : 40
                opacity: pane.wide ? 0 : 1
                enabled: !pane.wide
                focusPolicy: pane.wide ? Qt.NoFocus : Qt.TabFocus
                ToolTip.text: qsTr("Back")
                ToolTip.visible: hovered || visualFocus
                Accessible.name: ToolTip.text
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Icon { code: Icons.ArrowBack; size: 22; color: AppTheme.onSurface }
                onClicked: pane.viewState.clearSelection()
            }
            AppText {
                objectName: "collectionName"
                Layout.fillWidth: true
                text: pane.viewState.selectedName
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                elide: Text.ElideRight
                role: "titleMedium"
                fontWeight: 600
                fontLetterSpacing: 0
                wrapMode: Text.NoWrap
            }
            ToolButton {
                FocusRing {}
                implicitWidth: 40
                implicitHeight: 40
                objectName: "renameCollection"
                enabled: !pane.viewState.busy
                focusPolicy: Qt.TabFocus
                ToolTip.text: qsTr("Rename")
                ToolTip.visible: hovered || visualFocus
                Accessible.name: ToolTip.text
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Icon { code: Icons.Edit; size: 20; color: AppTheme.onSurface }
                onClicked: pane.renameRequested(pane.viewState.selectedId)
            }
            ToolButton {
                FocusRing {}
                implicitWidth: 40
                implicitHeight: 40
                objectName: "deleteCollection"
                enabled: !pane.viewState.busy
                focusPolicy: Qt.TabFocus
                ToolTip.text: qsTr("Delete")
                ToolTip.visible: hovered || visualFocus
                Accessible.name: ToolTip.text
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Icon { code: Icons.DeleteOutline; size: 20; color: AppTheme.error }
                onClicked: pane.deleteRequested(pane.viewState.selectedId)
            }
        }
        AppText {
            objectName: "detailCount"
            Layout.leftMargin: 16
            Layout.bottomMargin: 4
            text: pane.viewState.detailCountText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            role: "bodySmall"
            lineHeightFactor: 0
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
                model: pane.viewState.detail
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
                        x: pane.wide ? Math.max(16, (parent.width - width) / 2) : 8
                        width: pane.wide ? Math.min(700, parent.width - 32) : parent.width - 16
                        collectionId: pane.viewState.selectedId
                        duaId: detailSlot.duaId
                        title: detailSlot.title
                        arabic: detailSlot.arabic
                        transliteration: detailSlot.transliteration
                        translation: detailSlot.translation
                        source: detailSlot.source
                        onRemoveRequested: pane.viewState.removeDuaFromSelected(detailSlot.duaId)
                    }
                }
            }
            EmptyState {
                objectName: "emptyCollection"
                visible: detailList.count === 0
                anchors.centerIn: parent
                width: parent.width - 32
                icon: Icons.BookmarkBorder
                title: qsTr("No duas in this collection")
                titleRole: "bodyMedium"
                body: qsTr("Browse \"All Duas\" and tap save to add")
                bodyRole: "bodySmall"
            }
        }
    }
}
