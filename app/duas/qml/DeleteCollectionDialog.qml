pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kaltor.Shell
import Kaltor.Duas

// Asks before a collection is deleted, and deletes it on "Delete".
AppDialog {
    id: dialog
    required property DuaCollectionsViewState viewState
    property string collectionId: ""
    title: "Delete Collection"
    onOpened: deleteCancel.forceActiveFocus()
    contentItem: AppText {
        text: "Delete \"" + dialog.viewState.nameOf(dialog.collectionId) + "\"? This cannot be undone."
        wrapMode: Text.Wrap
        lineHeightFactor: 0
        color: AppTheme.mutedText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    footer: DialogActions {
        DialogButton {
            id: deleteCancel
            text: "Cancel"
            onClicked: dialog.reject()
        }
        DialogButton {
            objectName: "deleteConfirm"
            text: "Delete"
            tint: AppTheme.error
            onClicked: dialog.accept()
        }
    }
    onAccepted: dialog.viewState.deleteCollection(collectionId)
}
