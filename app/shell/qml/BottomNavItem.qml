import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// One entry of the bottom bar: an icon in a pill above its label.
AbstractButton {
    id: item
    property int iconCode
    property string label
    property bool selected: false

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.name: label
    // A button's role and checked state are the control's own: the section
    // shown is said in its description.
    Accessible.description: selected ? qsTr("Current section") : ""
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onLeftPressed: nextItemInFocusChain(LayoutMirroring.enabled).forceActiveFocus(Qt.TabFocusReason)
    Keys.onRightPressed: nextItemInFocusChain(!LayoutMirroring.enabled).forceActiveFocus(Qt.TabFocusReason)

    background: Rectangle {
        color: "transparent"
        radius: 12
        border.width: item.visualFocus ? 1 : 0
        border.color: AppTheme.accent
    }
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 4
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: item.selected ? 64 : 40
                height: 32
                radius: 16
                color: item.selected ? AppTheme.navIndicator : (item.hovered ? AppTheme.navHover : "transparent")
                Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                Icon {
                    anchors.centerIn: parent
                    code: item.iconCode
                    color: item.selected ? AppTheme.accent : AppTheme.muted
                }
            }
            AppText {
                width: parent.width - 4
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: item.label
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                maximumLineCount: 1
                role: "labelSmall"
                fontWeight: item.selected ? 600 : 500
                color: item.selected ? AppTheme.accent : AppTheme.muted
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }
}
