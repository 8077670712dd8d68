pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell
import Kaltor.Duas

// Asks for the name of a new collection, or a new name for one
// (`collectionId` set), and creates or renames it.
AppDialog {
    id: dialog
    required property DuaCollectionsViewState viewState
    property string collectionId: ""
    readonly property bool renaming: collectionId !== ""
    focus: true
    title: renaming ? qsTr("Rename Collection") : qsTr("New Collection")
    onAboutToShow: {
        nameField.text = renaming ? dialog.viewState.nameOf(collectionId) : ""
        nameField.forceActiveFocus()
        nameField.selectAll()
    }
    onOpened: nameField.forceActiveFocus()
    function finish() {
        const name = nameField.text.trim()
        const id = collectionId
        close()
        if (name === "") return
        if (renaming) dialog.viewState.renameCollection(id, name)
        else dialog.viewState.createCollection(name)
    }
    TextField {
        id: nameField
        objectName: "collectionNameField"
        width: parent.width
        placeholderText: qsTr("Collection name")
        placeholderTextColor: AppTheme.mutedText
        color: AppTheme.onSurface
        font: AppTheme.roleFont("bodyLarge", AppTheme.textScale)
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
        onAccepted: dialog.finish()
    }
    footer: DialogActions {
        DialogButton {
            text: qsTr("Cancel")
            onClicked: dialog.reject()
        }
        DialogButton {
            objectName: "collectionNameConfirm"
            text: dialog.renaming ? qsTr("Rename") : qsTr("Create")
            onClicked: dialog.accept()
        }
    }
    onAccepted: finish()
}
