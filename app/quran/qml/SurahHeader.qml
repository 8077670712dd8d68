import QtQuick
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Quran

// The header of a surah on the page: its title, the catalogue's verse
// count, an ornament and, when shown, the basmala.
Column {
    id: header
    property string title
    property string countText
    property bool showBasmala: true
    property string fontId
    property real fontSize: 26
    property color textColor
    property color accentColor

    topPadding: 8
    bottomPadding: 24

    Text {
        objectName: "surahTitle"
        width: header.width
        text: header.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
        AccessibleExtra.language: "ar"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font: ArabicFonts.font(header.fontId, header.fontSize + 6, 600)
        color: Qt.alpha(header.textColor, 0.7)
        lineHeightMode: Text.FixedHeight
        lineHeight: (header.fontSize + 6) * 1.4
        wrapMode: Text.Wrap
        LayoutMirroring.enabled: true
    }
    Item { width: 1; height: header.countText.length > 0 ? 4 : 0 }
    AppText {
        width: header.width
        visible: header.countText.length > 0
        text: header.countText
        horizontalAlignment: Text.AlignHCenter
        role: "bodySmall"
        fontLetterSpacing: 1.5
        lineHeightFactor: 0
        wrapMode: Text.NoWrap
        color: Qt.alpha(header.textColor, 0.4)
    }
    Item { width: 1; height: 12 }
    OrnamentDivider { width: header.width; accent: header.accentColor }
    Item { width: 1; height: header.showBasmala ? 12 : 0 }
    Text {
        objectName: "basmala"
        width: header.width
        visible: header.showBasmala
        text: QuranTables.basmala
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        AccessibleExtra.language: "ar"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font: {
            var f = ArabicFonts.font(header.fontId, header.fontSize + 2, 600)
            f.italic = true
            return f
        }
        color: header.accentColor
        lineHeightMode: Text.FixedHeight
        lineHeight: (header.fontSize + 2) * 1.6
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: header.showBasmala ? 12 : 0 }
    OrnamentDivider { visible: header.showBasmala; width: header.width; accent: header.accentColor }
}
