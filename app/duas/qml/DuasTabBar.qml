pragma ComponentBehavior: Bound
import QtQuick
import Kaltor.Shell
import Kaltor.Duas

// The "All Duas" / "My Collections" switch.
Rectangle {
    id: bar
    required property DuasViewState viewState

    radius: 8
    color: AppTheme.subtleFill

    Rectangle {
        x: bar.viewState.showCollections ? parent.width / 2 : 0
        width: parent.width / 2
        height: parent.height
        radius: 8
        color: AppTheme.selection
        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }
    Row {
        anchors.fill: parent
        Repeater {
            id: tabRepeater
            model: [{ label: qsTr("All Duas"), collections: false }, { label: qsTr("My Collections"), collections: true }]
            // One stop of the Tab order, at the chosen tab; the arrow keys
            // switch.
            delegate: ChoiceButton {
                id: tab
                required property var modelData
                required property int index
                chosen: bar.viewState.showCollections === modelData.collections
                objectName: modelData.collections ? "collectionsTab" : "allDuasTab"
                width: bar.width / 2
                height: bar.height
                Accessible.name: modelData.label
                onChosenRequested: bar.viewState.showCollections = modelData.collections
                onStepRequested: (step) => {
                    const other = tabRepeater.itemAt(tab.index + step) as ChoiceButton
                    if (other)
                        other.take()
                }
                contentItem: AppText {
                    text: tab.modelData.label
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    role: "titleLarge"
                    fontSize: 13
                    fontWeight: tab.chosen ? 600 : 400
                    color: tab.chosen ? AppTheme.onSelection : AppTheme.mutedText
                    wrapMode: Text.NoWrap
                }
                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    border.width: tab.visualFocus ? 2 : 0
                    border.color: AppTheme.selection
                }
            }
        }
    }
}
