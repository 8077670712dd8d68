pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// The side navigation of wide windows: 260 px expanded, 64 px collapsed.
Rectangle {
    id: rail
    property var destinations: []
    property int selected: AthkaarType.Athkaar
    property bool collapsed: false

    signal select(int destination)
    signal toggle()
    signal openSettings()

    width: collapsed ? 64 : 260
    Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    clip: true
    color: AppTheme.navRailBackground

    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: AppTheme.muted
        opacity: 0.3
    }

    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64

        AppText {
            visible: !rail.collapsed
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.right: toggleButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Athkaar")
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            fontWeight: 700
            fontSize: 20
            fontLetterSpacing: 0
            lineHeightFactor: 0
            color: AppTheme.accent
        }
        ToolButton {
            FocusRing {}
            id: toggleButton
            objectName: "railToggle"
            anchors.verticalCenter: parent.verticalCenter
            x: rail.collapsed ? (rail.width - width) / 2 : rail.width - width - 8
            focusPolicy: Qt.TabFocus
            contentItem: Icon { code: rail.collapsed ? Icons.ChevronRight : Icons.ChevronLeft; color: AppTheme.muted }
            ToolTip.visible: hovered
            ToolTip.text: rail.collapsed ? qsTr("Expand menu") : qsTr("Collapse menu")
            Accessible.name: ToolTip.text
            onClicked: rail.toggle()
        }
    }

    Flickable {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: entries.height + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: entries
            x: rail.collapsed ? 8 : 12
            width: rail.width - 2 * x
            spacing: 4

            Repeater {
                model: rail.destinations
                delegate: RailEntry {
                    required property var modelData
                    objectName: "railEntry_" + AthkaarType.key(modelData)
                    width: entries.width
                    iconCode: AthkaarType.icon(modelData)
                    label: AthkaarType.label(modelData)
                    isSelected: rail.selected === modelData
                    collapsed: rail.collapsed
                    onClicked: rail.select(modelData)
                }
            }
            Item { width: 1; height: rail.collapsed ? 4 : 12 }
            RailEntry {
                objectName: "railEntry_settings"
                width: entries.width
                iconCode: Icons.Settings
                label: qsTr("Settings")
                isSelected: false
                collapsed: rail.collapsed
                onClicked: rail.openSettings()
            }
        }
    }

    component RailEntry: AbstractButton {
        id: entry
        property int iconCode
        property string label
        property bool isSelected: false
        property bool collapsed: false

        height: 48
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        Accessible.name: label
        // A button's role and checked state are the control's own: the
        // section shown is said in its description.
        Accessible.description: isSelected ? qsTr("Current section") : ""
        // Beside the entry, not above it where it would cover the entry above.
        ToolTip {
            objectName: "railToolTip"
            parent: entry
            visible: entry.collapsed && entry.hovered
            text: entry.label
            x: entry.width + 8
            y: Math.round((entry.height - height) / 2)
            Component.onCompleted: InputMode.letClicksThrough(contentItem.parent)
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)

        background: Rectangle {
            radius: 12
            color: entry.isSelected ? AppTheme.navRailSelection
                 : (entry.hovered || entry.visualFocus ? AppTheme.navHover : "transparent")
            Behavior on color { ColorAnimation { duration: 200 } }
            border.width: entry.visualFocus ? 1 : 0
            border.color: AppTheme.accent
        }
        // The label starts 16 px after the 24 px icon that sits 12 px in.
        contentItem: Item {
            Icon {
                x: entry.collapsed ? (parent.width - width) / 2 : 12
                anchors.verticalCenter: parent.verticalCenter
                code: entry.iconCode
                color: entry.isSelected ? AppTheme.accent : AppTheme.muted
            }
            AppText {
                visible: !entry.collapsed
                anchors.left: parent.left
                anchors.leftMargin: 12 + 24 + 16
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: entry.label
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                maximumLineCount: 1
                fontWeight: entry.isSelected ? 600 : 500
                fontSize: 15
                fontLetterSpacing: 0.1
                lineHeightFactor: 0
                color: entry.isSelected ? AppTheme.accent : AppTheme.onSurface
            }
        }
    }
}
