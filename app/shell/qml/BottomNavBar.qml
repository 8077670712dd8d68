pragma ComponentBehavior: Bound
import QtQuick
import Kaltor.Shell

// The bottom navigation of narrow windows: the four destinations and settings.
Item {
    id: bar
    property var destinations: []
    property int selected: AthkaarType.Athkaar

    signal select(int destination)
    signal openSettings()

    implicitHeight: 76

    SoftShadow {
        anchors.fill: background
        anchors.topMargin: -2
        glowRadius: 8
        cornerRadius: 24 + glowRadius
        color: AppTheme.navBarShadow
    }
    Rectangle {
        id: background
        anchors.fill: parent
        radius: 24
        color: AppTheme.surface
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            color: background.color
        }
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        Repeater {
            id: entries
            model: bar.destinations
            delegate: BottomNavItem {
                required property var modelData
                objectName: "barEntry_" + AthkaarType.key(modelData)
                width: row.width / (entries.count + 1)
                height: row.height
                iconCode: AthkaarType.icon(modelData)
                label: AthkaarType.label(modelData)
                selected: bar.selected === modelData
                onClicked: bar.select(modelData)
            }
        }
        BottomNavItem {
            objectName: "barEntry_settings"
            width: row.width / (entries.count + 1)
            height: row.height
            iconCode: Icons.Settings
            label: qsTr("Settings")
            selected: false
            onClicked: bar.openSettings()
        }
    }
}
