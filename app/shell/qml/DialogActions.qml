import QtQuick
import QtQuick.Layouts

// The action row at the foot of an AppDialog: its buttons at the end, 8 px
// apart, with the dialog's padding around them.
Item {
    id: actions
    default property alias buttons: row.data
    implicitHeight: row.implicitHeight + 16
    implicitWidth: row.implicitWidth + 32
    RowLayout {
        id: row
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
