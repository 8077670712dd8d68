import QtQuick
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Prayer

// The warning while a time in which prayer is not allowed is in force.
Rectangle {
    id: card
    property string label
    property string remainingText
    property string endText
    property bool dark: AppTheme.dark

    objectName: "forbiddenWindowCard"
    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: Qt.rgba(1, 0.596, 0, dark ? 0.15 : 0.10)
    border.width: 1
    border.color: Qt.rgba(1, 0.596, 0, 0.3)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 0
        RowLayout {
            spacing: 8
            Icon { name: "block"; size: 20; color: "#FF9800" }
            Text {
                text: "Prayer not allowed"
                textFormat: Text.PlainText
                font: AppTheme.textStyle(600, 14, 0)
                color: "#FF9800"
            }
        }
        Text {
            Layout.topMargin: 4
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: card.label
            textFormat: Text.PlainText
            font: AppTheme.textStyle(400, 14, 0)
            color: card.dark ? "#E1E1E1" : "#212121"
        }
        Text {
            objectName: "forbiddenRemaining"
            Layout.topMargin: 8
            text: card.remainingText
            textFormat: Text.PlainText
            font: AppTheme.textStyle(600, 14, 0)
            color: card.dark ? "#E1E1E1" : "#212121"
        }
        Text {
            text: card.endText
            textFormat: Text.PlainText
            font: AppTheme.textStyle(400, 12, 0)
            color: card.dark ? "#C4C4C4" : "#757575"
        }
    }
}
