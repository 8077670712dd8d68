import QtQuick
import Kaltor.Shell

// The card at the end of a page that opens the next surah or juz.
Item {
    id: card
    property string label
    property string displayName
    property string arabicName
    signal tapped()

    implicitHeight: 32 + box.height + 16
    readonly property color blue: AppTheme.accent

    Rectangle {
        id: box
        objectName: "nextSectionCard"
        y: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(card.width, row.implicitWidth + 40)
        height: row.implicitHeight + 28
        radius: 12
        color: Qt.alpha(card.blue, 0.08)
        border.width: 1
        border.color: Qt.alpha(card.blue, 0.2)

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 12
            layoutDirection: Qt.RightToLeft
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow_forward"
                size: 18
                color: card.blue
                mirror: true
            }
            Column {
                spacing: 2
                Text {
                    text: card.label
                    textFormat: Text.PlainText
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    font.letterSpacing: 0.5
                    color: AppTheme.muted
                }
                Row {
                    spacing: 8
                    Text {
                        text: card.displayName
                        textFormat: Text.PlainText
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: card.blue
                    }
                    Text {
                        visible: card.arabicName.length > 0
                        text: card.arabicName
                        textFormat: Text.PlainText
                        font: ArabicFonts.font("me_quran", 14)
                        color: Qt.alpha(card.blue, 0.7)
                    }
                }
            }
        }
        TapHandler { onTapped: card.tapped() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
