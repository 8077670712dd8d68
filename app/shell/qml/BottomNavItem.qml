import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// One entry of the bottom bar: an icon in a pill above its label.
AbstractButton {
    id: item
    property string iconName
    property string label
    property bool selected: false

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.name: label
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
                color: item.selected
                       ? Qt.rgba(AppTheme.accent.r, AppTheme.accent.g, AppTheme.accent.b, AppTheme.dark ? 0.2 : 0.12)
                       : (item.hovered ? Qt.rgba(AppTheme.muted.r, AppTheme.muted.g, AppTheme.muted.b, 0.1) : "transparent")
                Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                Icon {
                    anchors.centerIn: parent
                    name: item.iconName
                    color: item.selected ? AppTheme.accent : AppTheme.muted
                }
            }
            Text {
                width: parent.width - 4
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: item.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: AppTheme.textStyle(item.selected ? 600 : 500, 11, 0.5)
                color: item.selected ? AppTheme.accent : AppTheme.muted
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }
}
