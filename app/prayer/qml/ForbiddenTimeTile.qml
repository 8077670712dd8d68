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

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16
        Icon { code: tile.icon; size: 20; color: AppTheme.mutedText }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: tile.title
                textFormat: Text.PlainText
                font: AppTheme.textStyle(400, 14, 0)
                color: AppTheme.onSurface
            }
            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: tile.note
                textFormat: Text.PlainText
                font: AppTheme.textStyle(400, 12, 0)
                color: AppTheme.mutedText
            }
        }
        Text {
            text: tile.time
            textFormat: Text.PlainText
            font: AppTheme.textStyle(400, 14, 0)
            color: AppTheme.mutedText
        }
    }
}
