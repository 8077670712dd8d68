import QtQuick
import Kaltor.Shell

// The actions of a dua card: Save (in the duas list) or Remove (in a
// collection), and Copy.
Row {
    id: chips
    property bool inCollection: false
    signal saveClicked()
    signal removeClicked()
    signal copyClicked()

    spacing: 4
    DuaActionChip {
        objectName: "saveChip"
        visible: !chips.inCollection
        text: "Save"
        iconName: "bookmark_add"
        tint: AppTheme.selection
        onClicked: chips.saveClicked()
    }
    DuaActionChip {
        objectName: "removeChip"
        visible: chips.inCollection
        text: "Remove"
        iconName: "remove_circle_outline"
        tint: AppTheme.error
        onClicked: chips.removeClicked()
    }
    DuaActionChip {
        objectName: "copyChip"
        text: "Copy"
        iconName: "content_copy"
        tint: AppTheme.mutedText
        onClicked: chips.copyClicked()
    }
}
