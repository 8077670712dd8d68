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
    Column {
        anchors.fill: parent
        anchors.topMargin: 4
        Repeater {
            model: [{ key: "Rename", label: qsTr("Rename"), icon: Icons.Edit, danger: false },
                { key: "Delete", label: qsTr("Delete"), icon: Icons.DeleteOutline, danger: true }]
            delegate: ItemDelegate {
                FocusRing { radius: 8 }
                id: option
                required property var modelData
                objectName: "option_" + modelData.key
                width: parent.width
                height: 56
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.label
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Row {
                    spacing: 16
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        code: option.modelData.icon
                        size: 22
                        color: option.modelData.danger ? AppTheme.error : AppTheme.onSurface
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData.label
                        role: "bodyLarge"
                        lineHeightFactor: 0
                        color: option.modelData.danger ? AppTheme.error : AppTheme.onSurface
                    }
                }
                onClicked: {
                    const id = sheet.collectionId
                    sheet.dismiss()
                    if (modelData.danger) sheet.deleteRequested(id)
                    else sheet.renameRequested(id)
                }
            }
        }
    }
}
