import QtQuick
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Prayer

// One line of the "When prayer is not allowed" card.
Item {
    id: tile
    property var entry: ({})
    property bool dark: AppTheme.dark
    readonly property color grey: dark ? "#C4C4C4" : "#757575"
    implicitHeight: 56

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16
        Icon { name: tile.entry.icon || "mosque"; size: 20; color: tile.grey }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: tile.entry.title || ""
                textFormat: Text.PlainText
                font: AppTheme.textStyle(400, 14, 0)
                color: tile.dark ? "#E1E1E1" : "#212121"
            }
            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: tile.entry.note || ""
                textFormat: Text.PlainText
                font: AppTheme.textStyle(400, 12, 0)
                color: tile.grey
            }
        }
        Text {
            text: tile.entry.time || ""
            textFormat: Text.PlainText
            font: AppTheme.textStyle(400, 14, 0)
            color: tile.grey
        }
    }
}
