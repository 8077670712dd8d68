import QtQuick
import Kaltor.ArabicText
import Kaltor.Shell

// One text of an open dua card in its tinted box; an empty text gets none.
Rectangle {
    id: box
    property string kind: "translation"     // "arabic", "transliteration" or "translation"
    property string text
    property color tint
    property color boxTint: tint
    property bool active: true

    readonly property bool isArabic: kind === "arabic"
    visible: active
    implicitHeight: active ? label.implicitHeight + 24 : 0
    radius: 8
    color: Qt.alpha(boxTint, kind === "translation" ? 0.06 : 0.04)

    // A Text of its own rather than an AppText: the Arabic text is set in
    // the Quranic face, the others in the interface font's bodyMedium.
    readonly property font latinFont: AppTheme.roleFont("bodyMedium", AppTheme.textScale)
    Text {
        id: label
        objectName: "boxText"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.description: box.isArabic ? qsTr("Arabic") : (box.kind === "transliteration" ? qsTr("Transliteration") : "")
        AccessibleExtra.language: box.isArabic ? "ar" : ""
        x: 12
        y: 12
        width: box.width - 24
        // An inactive box lays out nothing.
        text: box.active ? box.text : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: box.tint
        horizontalAlignment: box.isArabic ? Text.AlignRight : Text.AlignLeft
        LayoutMirroring.enabled: false
        font.family: box.isArabic ? ArabicFonts.family("me_quran") : box.latinFont.family
        font.pixelSize: box.isArabic ? 22 : box.latinFont.pixelSize
        font.weight: box.isArabic ? ArabicFonts.font("me_quran", 22).weight : box.latinFont.weight
        font.letterSpacing: box.isArabic ? 0 : box.latinFont.letterSpacing
        font.italic: box.kind === "transliteration"
        lineHeightMode: Text.FixedHeight
        lineHeight: box.isArabic ? 22 * ArabicFonts.defaultLineHeight
                                 : Math.round(box.latinFont.pixelSize * (box.kind === "transliteration" ? 1.6 : 1.5))
    }
}
