import QtQuick
import Kaltor.Shell

// The actions of a dua card: Save (in the duas list) or Remove (in a
// collection), and Copy.
Row {
    id: chips
    property bool inCollection: false
    // The title of the dua they act on.
    property string target
    signal saveClicked()
    signal removeClicked()
    signal copyClicked()

    spacing: 4
    DuaActionChip {
        objectName: "saveChip"
        visible: !chips.inCollection
        text: qsTr("Save")
        target: chips.target
        iconCode: Icons.BookmarkAdd
        tint: AppTheme.selection
        onClicked: chips.saveClicked()
    }
    DuaActionChip {
        objectName: "removeChip"
        visible: chips.inCollection
        text: qsTr("Remove")
        target: chips.target
        iconCode: Icons.RemoveCircleOutline
        tint: AppTheme.error
        onClicked: chips.removeClicked()
    }
    DuaActionChip {
        objectName: "copyChip"
        text: qsTr("Copy")
        target: chips.target
        iconCode: Icons.ContentCopy
        tint: AppTheme.mutedText
        onClicked: chips.copyClicked()
    }
}
