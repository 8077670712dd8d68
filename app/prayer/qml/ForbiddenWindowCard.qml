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
    // A stop of the Tab order, read as one text.
    activeFocusOnTab: true
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Prayer not allowed. %1. %2. %3").arg(card.label).arg(card.remainingText).arg(card.endText)
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 15
        color: "transparent"
        border.width: 2
        border.color: AppTheme.accent
        visible: card.activeFocus && InputMode.keyboard
    }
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
            Icon { code: Icons.Block; size: 20; color: card.tone }
            AppText {
                text: qsTr("Prayer not allowed")
                role: "titleSmall"
                fontWeight: 600
                fontLetterSpacing: 0
                color: card.tone
            }
        }
        AppText {
            Layout.topMargin: 4
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: card.label
            role: "headlineSmall"
            fontSize: 14
        }
        AppText {
            objectName: "forbiddenRemaining"
            Layout.topMargin: 8
            text: card.remainingText
            role: "titleSmall"
            fontWeight: 600
            fontLetterSpacing: 0
        }
        AppText {
            text: card.endText
            role: "headlineSmall"
            fontSize: 12
            color: AppTheme.mutedText
        }
    }
}
