pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Quran

// The bookmark cards: a tap (or Enter or Space once Tab reached it) opens
// the verse (for a surah of the catalogue), the close button removes the
// bookmark.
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
        required property int index
        readonly property string spoken: qsTr("%1, Verse %2").arg(title).arg(verseNumber)
        function open() { if (inCatalog) list.controller.openSurah(surahNumber, verseNumber) }
        width: list.width
        height: 68
        radius: 12
        color: AppTheme.cardColor
        border.width: activeFocus && InputMode.keyboard ? 2 : (AppTheme.dark ? 1 : 0)
        border.color: activeFocus && InputMode.keyboard ? AppTheme.accent : AppTheme.outline
        activeFocusOnTab: inCatalog
        Accessible.role: Accessible.Button
        Accessible.name: spoken
        Accessible.onPressAction: open()
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                if (!event.isAutoRepeat) card.open()
                event.accepted = true
            }
        }
        onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(index, ListView.Contain)
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 4
            spacing: 12
            Rectangle {
                width: 40; height: 40; radius: 20
                color: Qt.alpha(AppTheme.accent, 0.12)
                Icon { anchors.centerIn: parent; code: Icons.Bookmark; size: 20; color: AppTheme.accent }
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
                AppText { role: "bodySmall"; color: AppTheme.muted; text: qsTr("Verse %1").arg(card.verseNumber) }
            }
            ToolButton {
                FocusRing {}
                focusPolicy: Qt.TabFocus
                contentItem: Icon { code: Icons.Close; size: 20; color: AppTheme.muted }
                Accessible.name: ToolTip.text + " " + card.spoken
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: qsTr("Remove bookmark")
                onClicked: list.controller.bookmarks.remove(card.surahNumber, card.verseNumber)
            }
        }
        TapHandler {
            enabled: card.inCatalog
            onTapped: card.open()
        }
    }
}
