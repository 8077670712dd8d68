import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Quran

// The bookmark cards: a tap opens the verse (for a surah of the catalogue),
// the close button removes the bookmark.
ListView {
    id: list
    required property QuranScreenController controller

    spacing: 8
    clip: true
    model: controller.bookmarks
    delegate: Rectangle {
        id: card
        required property int surahNumber
        required property int verseNumber
        required property string title
        required property string arabicName
        required property bool inCatalog
        readonly property BookmarkList bookmarkList: ListView.view as BookmarkList
        width: bookmarkList ? bookmarkList.width : 0
        height: 68
        radius: 12
        color: AppTheme.cardColor
        border.width: AppTheme.dark ? 1 : 0
        border.color: AppTheme.outline
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 4
            spacing: 12
            Rectangle {
                width: 40; height: 40; radius: 20
                color: Qt.alpha(AppTheme.accent, 0.12)
                Icon { anchors.centerIn: parent; name: "bookmark"; size: 20; color: AppTheme.accent }
            }
            Column {
                Layout.fillWidth: true
                Row {
                    spacing: 8
                    AppText { role: "titleSmall"; text: card.title }
                    Text {
                        visible: card.arabicName.length > 0
                        text: card.arabicName
                        textFormat: Text.PlainText
                        font: ArabicFonts.font("me_quran", 15)
                        color: AppTheme.muted
                    }
                }
                AppText { role: "bodySmall"; color: AppTheme.muted; text: "Verse " + card.verseNumber }
            }
            ToolButton {
                focusPolicy: Qt.NoFocus
                contentItem: Icon { name: "close"; size: 20; color: AppTheme.muted }
                Accessible.name: "Remove bookmark"
                ToolTip.visible: hovered
                ToolTip.text: "Remove bookmark"
                onClicked: card.bookmarkList.controller.bookmarks.remove(card.surahNumber, card.verseNumber)
            }
        }
        TapHandler {
            enabled: card.inCatalog
            onTapped: card.bookmarkList.controller.openSurah(card.surahNumber, card.verseNumber)
        }
    }
}
