import QtQuick
import QtQuick.Layouts
import Kaltor.Shell

// One line of the "When prayer is not allowed" card. The values are the
// roles of the controller's list.
Item {
    id: tile
    required property string title
    required property string time
    required property string note
    required property int icon
    implicitHeight: 56

    // A stop of the Tab order, read as one line.
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: qsTr("%1, %2, %3").arg(tile.title).arg(tile.time).arg(tile.note)
    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: AppTheme.accent
        visible: tile.activeFocus && InputMode.keyboard
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16
        Icon { code: tile.icon; size: 20; color: AppTheme.mutedText }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: tile.title
                role: "headlineSmall"
                fontSize: 14
                wrapMode: Text.NoWrap
            }
            AppText {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: tile.note
                role: "headlineSmall"
                fontSize: 12
                color: AppTheme.mutedText
                wrapMode: Text.NoWrap
            }
        }
        AppText {
            text: tile.time
            role: "headlineSmall"
            fontSize: 14
            color: AppTheme.mutedText
        }
    }
}
