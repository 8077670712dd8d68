import QtQuick
import QtQuick.Layouts
import Kaltor.Shell

// The warning while a time in which prayer is not allowed is in force.
Rectangle {
    id: card
    property string label
    property string remainingText
    property string endText
    readonly property color tone: AppTheme.warning

    objectName: "forbiddenWindowCard"
    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: Qt.rgba(tone.r, tone.g, tone.b, AppTheme.dark ? 0.15 : 0.10)
    border.width: 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.3)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 0
        RowLayout {
            spacing: 8
            Icon { code: 0xEED1; size: 20; color: card.tone }
            Text {
                text: "Prayer not allowed"
                textFormat: Text.PlainText
                font: AppTheme.textStyle(600, 14, 0)
                color: card.tone
            }
        }
        Text {
            Layout.topMargin: 4
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: card.label
            textFormat: Text.PlainText
            font: AppTheme.textStyle(400, 14, 0)
            color: AppTheme.onSurface
        }
        Text {
            objectName: "forbiddenRemaining"
            Layout.topMargin: 8
            text: card.remainingText
            textFormat: Text.PlainText
            font: AppTheme.textStyle(600, 14, 0)
            color: AppTheme.onSurface
        }
        Text {
            text: card.endText
            textFormat: Text.PlainText
            font: AppTheme.textStyle(400, 12, 0)
            color: AppTheme.mutedText
        }
    }
}
