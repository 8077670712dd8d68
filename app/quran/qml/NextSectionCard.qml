import QtQuick
import Kaltor.ArabicText
import Kaltor.Shell

// The card at the end of a page that opens the next surah or juz: its label,
// the surah's names and, at its end, an arrow pointing on. Its colours are
// chosen for the page it is drawn on, whose colour scheme is the reader's.
Item {
    id: card
    property string label
    property string displayName
    property string arabicName
    property color pageColor: AppTheme.background
    signal tapped()

    implicitHeight: 32 + box.height + 16
    readonly property color blue: AppTheme.accentOn(pageColor)
    readonly property color grey: AppTheme.mutedOn(pageColor)

    Accessible.role: Accessible.Button
    Accessible.name: label + ": " + displayName
    Accessible.onPressAction: tapped()
    activeFocusOnTab: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (!event.isAutoRepeat) card.tapped()
            event.accepted = true
        }
    }

    Rectangle {
        id: box
        objectName: "nextSectionCard"
        y: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(card.width, row.implicitWidth + 40)
        height: row.implicitHeight + 28
        radius: 12
        color: Qt.alpha(card.blue, 0.08)
        border.width: card.activeFocus && InputMode.keyboard ? 2 : 1
        border.color: card.activeFocus && InputMode.keyboard ? card.blue : Qt.alpha(card.blue, 0.2)

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 12
            // The label reads left to right: the arrow after it points on.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            Column {
                spacing: 2
                AppText {
                    text: card.label
                    role: "labelMedium"
                    wrapMode: Text.NoWrap
                    color: card.grey
                }
                Row {
                    spacing: 8
                    AppText {
                        text: card.displayName
                        role: "titleSmall"
                        fontSize: 15
                        fontWeight: 600
                        fontLetterSpacing: 0
                        wrapMode: Text.NoWrap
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
            Icon {
                objectName: "nextArrow"
                anchors.verticalCenter: parent.verticalCenter
                code: Icons.ArrowForward
                size: 18
                color: card.blue
                mirror: false
            }
        }
        TapHandler { onTapped: card.tapped() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
