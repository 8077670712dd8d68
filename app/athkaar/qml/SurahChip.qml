import QtQuick
import Kaltor.Shell

// A recommended surah: the Read Quran icon and the surah's name (with the
// verse when the entry names one). A tap, or Enter or Space once Tab reached
// it, opens it in the Quran reader.
Rectangle {
    id: chip
    property string label
    property string entry
    signal tapped(string entry)

    objectName: "surahChip_" + entry

    activeFocusOnTab: true
    border.width: activeFocus && InputMode.keyboard ? 2 : 0
    border.color: AppTheme.accent
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: tapped(entry)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (!event.isAutoRepeat) chip.tapped(chip.entry)
            event.accepted = true
        }
    }

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16
    radius: 8
    color: Qt.alpha(AppTheme.accent, hover.hovered ? 0.08 : 0.04)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        spacing: 8
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            code: AthkaarType.icon(AthkaarType.ReadQuran)
            size: 18
            color: AppTheme.accent
            mirror: false
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            role: "titleSmall"
            fontLetterSpacing: 0
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: chip.tapped(chip.entry) }
}
