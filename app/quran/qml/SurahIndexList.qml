pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Quran

// The surah index: juz headers and surah rows of the index filter; a tap on
// a surah (or Enter or Space once Tab reached it) opens it.
ListView {
    id: list
    required property QuranScreenController controller

    clip: true
    model: controller.index
    // No rows built ahead of the view in idle time: a search that leaves
    // fewer rows than the one being built had Qt cancel it by its old place
    // later ("DelegateModel::cancel: index out range"). The rows are cheap.
    cacheBuffer: 0
    ScrollBar.vertical: ScrollBar {}
    delegate: Item {
        id: entry
        required property int index
        required property bool header
        required property int juz
        required property string juzName
        required property bool first
        required property int number
        required property string displayName
        required property string arabicName
        required property int verseCount
        required property bool dividerAbove
        width: list.width
        height: header ? band.height + (first ? 0 : 12) : 64
        function open() { if (!header) list.controller.openSurah(number, 0) }
        activeFocusOnTab: !header
        Accessible.role: header ? Accessible.Heading : Accessible.Button
        Accessible.name: header ? qsTr("Juz %1").arg(juz) : displayName
        Accessible.description: header ? juzName : verseCount > 0 ? qsTr("Surah %1, %2 verses").arg(number).arg(verseCount) : qsTr("Surah %1").arg(number)
        Accessible.onPressAction: open()
        Keys.onPressed: (event) => {
            if (!entry.header && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
                if (!event.isAutoRepeat) entry.open()
                event.accepted = true
            }
        }
        onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(index, ListView.Contain)

        // A juz header.
        Rectangle {
            id: band
            visible: entry.header
            anchors.bottom: parent.bottom
            width: parent.width
            height: 44
            color: Qt.alpha(AppTheme.accent, 0.08)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10
                Rectangle {
                    width: 26; height: 26; radius: 13
                    color: AppTheme.accent
                    AppText { anchors.centerIn: parent; text: entry.juz; role: "labelMedium"; fontWeight: 700; fontLetterSpacing: 0; wrapMode: Text.NoWrap; color: AppTheme.onPrimary }
                }
                AppText { Layout.fillWidth: true; role: "titleSmall"; text: qsTr("Juz %1").arg(entry.juz) }
                Text {
                    text: entry.juzName
                    textFormat: Text.PlainText
                    font: ArabicFonts.font("me_quran", 16)
                    color: AppTheme.textColor
                }
            }
        }

        // A surah row.
        Item {
            visible: !entry.header
            anchors.fill: parent
            Rectangle {
                // While searching every row but the first has a surah above.
                visible: entry.index > 0 && (entry.dividerAbove || list.controller.index.searching)
                anchors.top: parent.top
                x: 64
                width: parent.width - 76
                height: 1
                color: AppTheme.divider
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 14
                Item {
                    width: 36; height: 36
                    Rectangle {
                        anchors.centerIn: parent
                        width: 28; height: 28
                        rotation: 45
                        radius: 4
                        color: Qt.alpha(AppTheme.accent, 0)
                        border.width: 1.5
                        border.color: AppTheme.accent
                    }
                    AppText { anchors.centerIn: parent; text: entry.number; role: "labelMedium"; fontWeight: 600; fontLetterSpacing: 0; wrapMode: Text.NoWrap; color: AppTheme.accent }
                }
                Column {
                    Layout.fillWidth: true
                    AppText { width: parent.width; role: "titleSmall"; elide: Text.ElideRight; maximumLineCount: 1; text: entry.displayName }
                    AppText { visible: entry.verseCount > 0; role: "bodySmall"; color: AppTheme.muted; text: qsTr("%1 verses").arg(entry.verseCount) }
                }
                Text {
                    visible: entry.arabicName.length > 0
                    text: entry.arabicName
                    textFormat: Text.PlainText
                    font: ArabicFonts.font("me_quran", 18)
                    color: AppTheme.textColor
                }
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                radius: 8
                color: "transparent"
                visible: entry.activeFocus && InputMode.keyboard
                border.width: 2
                border.color: AppTheme.accent
            }
            TapHandler { onTapped: entry.open() }
        }
    }
}
