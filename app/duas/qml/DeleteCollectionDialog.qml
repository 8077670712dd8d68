pragma ComponentBehavior: Bound
import QtQuick
import Kaltor.Shell
import Kaltor.Duas

// Asks before a collection is deleted, and deletes it on "Delete".
AppDialog {
    id: dialog
    required property DuaCollectionsViewState viewState
    property string collectionId: ""
    title: qsTr("Delete Collection")
    onOpened: deleteCancel.forceActiveFocus()
    contentItem: AppText {
        text: qsTr("Delete \"%1\"? This cannot be undone.").arg(dialog.viewState.nameOf(dialog.collectionId))
        wrapMode: Text.Wrap
        lineHeightFactor: 0
        color: AppTheme.mutedText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    footer: DialogActions {
        DialogButton {
            id: deleteCancel
            text: qsTr("Cancel")
            onClicked: dialog.reject()
        }
        DialogButton {
            objectName: "deleteConfirm"
            text: qsTr("Delete")
            tint: AppTheme.error
            onClicked: dialog.accept()
        }
    }
    onAccepted: dialog.viewState.deleteCollection(collectionId)
}
