pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell
import Kaltor.Duas

// The options of one collection, from a long press or its menu button.
BottomSheet {
    id: sheet
    required property DuaCollectionsViewState viewState
    property string collectionId

    signal renameRequested(string collectionId)
    signal deleteRequested(string collectionId)

    accessibleName: sheet.viewState.nameOf(collectionId)
    heightFraction: Math.min(0.5, 160 / Math.max(1, parentHeight))
    minFraction: 0.1
    draggable: false
    // Closes the sheet, then tells what was asked of its collection.
    function choose(deleting: bool) {
        var id = sheet.collectionId
        sheet.dismiss()
        if (deleting) sheet.deleteRequested(id)
        else sheet.renameRequested(id)
    }

    // One option: its icon and label, red for a danger.
    component Option: ItemDelegate {
        id: option
        required property string key
        required property string label
        required property int iconCode
        required property bool danger
        FocusRing { radius: 8 }
        objectName: "option_" + key
        width: parent ? parent.width : 0
        height: 56
        focusPolicy: Qt.StrongFocus
        Accessible.name: label
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        contentItem: Row {
            spacing: 16
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                code: option.iconCode
                size: 22
                color: option.danger ? AppTheme.error : AppTheme.onSurface
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: option.label
                role: "bodyLarge"
                lineHeightFactor: 0
                color: option.danger ? AppTheme.error : AppTheme.onSurface
            }
        }
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 4
        Option {
            key: "Rename"
            label: qsTr("Rename")
            iconCode: Icons.Edit
            danger: false
            onClicked: sheet.choose(false)
        }
        Option {
            key: "Delete"
            label: qsTr("Delete")
            iconCode: Icons.DeleteOutline
            danger: true
            onClicked: sheet.choose(true)
        }
    }
}
