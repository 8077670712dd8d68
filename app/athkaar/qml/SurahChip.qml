import QtQuick
import Kaltor.Shell

// A recommended surah: the Read Quran icon and the surah's name (with the
// verse when the entry names one). A tap opens it in the Quran reader.
Rectangle {
    id: chip
    property string label
    property string entry
    signal tapped(string entry)

    objectName: "surahChip_" + entry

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
            name: AthkaarType.iconName(AthkaarType.ReadQuran)
            size: 18
            color: AppTheme.accent
            mirror: false
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textFormat: Text.PlainText
            font.family: AppTheme.bodyMedium.family
            font.pixelSize: AppTheme.bodyMedium.pixelSize
            font.weight: Font.Medium
            color: AppTheme.onSurface
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: chip.tapped(chip.entry) }
}
