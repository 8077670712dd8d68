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

    function askCollectionName(collectionId: string) {
        nameDialog.collectionId = collectionId
        nameDialog.open()
    }
    function confirmDelete(collectionId: string) {
        deleteDialog.collectionId = collectionId
        deleteDialog.open()
    }
    // The dialog that an option asks for opens once the sheet has closed:
    // the sheet gives the keys back to what had them as it closes, and a
    // dialog opened before that lost them to the page under it.
    function openCollectionOptions(collectionId: string) {
        if (viewState.busy) return
        var sheet = optionsComponent.createObject(view, { collectionId: collectionId }) as CollectionOptionsSheet
        sheet.open()
    }

    DuaCollectionsViewState {
        id: viewState
        onSnack: (text, error, durationMs) => SnackBar.show(text, error ? SnackBar.Failure : SnackBar.Neutral, durationMs, true)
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
        CollectionListPane {
            id: listPane
            objectName: "collectionListPane"
            visible: view.wide || !view.viewState.hasSelection
            Layout.preferredWidth: view.wide ? 300 : -1
            Layout.fillWidth: !view.wide
            Layout.fillHeight: true
            viewState: view.viewState
            wide: view.wide
            onCreateRequested: view.askCollectionName("")
            onOptionsRequested: (collectionId) => view.openCollectionOptions(collectionId)
        }

        Rectangle {
            visible: view.wide
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: AppTheme.paneDivider
        }

        // The detail pane, or the wide placeholder.
        CollectionDetailPane {
            objectName: "collectionDetailPane"
            visible: view.wide || view.viewState.hasSelection
            Layout.fillWidth: true
            Layout.fillHeight: true
            viewState: view.viewState
            wide: view.wide
            onRenameRequested: (collectionId) => view.askCollectionName(collectionId)
            onDeleteRequested: (collectionId) => view.confirmDelete(collectionId)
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
    CollectionNameDialog {
        id: nameDialog
        objectName: "collectionNameDialog"
        viewState: view.viewState
    }

    // "Delete Collection".
    DeleteCollectionDialog {
        id: deleteDialog
        objectName: "deleteCollectionDialog"
        viewState: view.viewState
    }

    // After a dialog the keys are back where they were; when that control has
    // gone with what the dialog did (a deleted collection's options, the
    // empty list's button), they go to the list pane.
    Connections {
        target: nameDialog
        function onClosed() { keysAfterDialog.restart() }
    }
    Connections {
        target: deleteDialog
        function onClosed() { keysAfterDialog.restart() }
    }
    Timer {
        id: keysAfterDialog
        interval: 0
        // (No local for the item: Qt 6.4's compiled code reads a property of
        // an object held in a `var` local as if it were a value, and crashes.)
        onTriggered: {
            if (!view.Window.activeFocusItem || !view.Window.activeFocusItem.visible
                    || !view.Window.activeFocusItem.activeFocusOnTab)
                listPane.takeKeys()
        }
    }

    Component {
        id: optionsComponent
        CollectionOptionsSheet {
            id: optionsSheet
            viewState: view.viewState
            // What an option asked for, done once the sheet has closed.
            property string renameId
            property string deleteId
            property bool finished: false
            onRenameRequested: (collectionId) => { optionsSheet.renameId = collectionId }
            onDeleteRequested: (collectionId) => { optionsSheet.deleteId = collectionId }
            onClosed: {
                if (optionsSheet.finished) return
                optionsSheet.finished = true
                optionsSheet.destroy()
                if (optionsSheet.renameId.length > 0) view.askCollectionName(optionsSheet.renameId)
                else if (optionsSheet.deleteId.length > 0) view.confirmDelete(optionsSheet.deleteId)
            }
        }
    }
}
