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
            // "All Duas", then "My Collections".
            model: 2
            // One stop of the Tab order, at the chosen tab; the arrow keys
            // switch.
            delegate: ChoiceButton {
                id: tab
                required property int index
                readonly property bool collections: index === 1
                readonly property string label: collections ? qsTr("My Collections") : qsTr("All Duas")
                chosen: bar.viewState.showCollections === collections
                objectName: collections ? "collectionsTab" : "allDuasTab"
                width: bar.width / 2
                height: bar.height
                Accessible.name: label
                onChosenRequested: bar.viewState.showCollections = collections
                onStepRequested: (step) => {
                    var other = tabRepeater.itemAt(tab.index + step) as ChoiceButton
                    if (other)
                        other.take()
                }
                contentItem: AppText {
                    text: tab.label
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
