pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Quran

// The rows of the waqf sheet: each sign in its current colour (muted while
// the colouring is off), its label and meaning, and while on its palette.
ListView {
    id: list
    property bool enabledColours: true
    // Sign -> ARGB number, the signs the user recoloured.
    property var colours: ({})
    signal colourPicked(string sign, var argb)

    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    clip: true
    spacing: 12
    model: QuranTables.waqfSigns
    delegate: RowLayout {
        id: row
        required property WaqfSignRow modelData
        readonly property bool enabledColours: list.enabledColours
        readonly property color current: QuranTables.waqfColorFor(modelData.sign, list.colours)
        readonly property color shown: enabledColours ? current : AppTheme.muted
        width: list.width
        spacing: 12
        Rectangle {
            objectName: "waqfSignSquare"
            Layout.alignment: Qt.AlignTop
            width: 44
            height: 44
            radius: 10
            color: Qt.alpha(row.shown, row.enabledColours ? 0.15 : 0.10)
            // The sign is a mark: it is drawn on a no-break space and its
            // ink, not its line box, is centred. Some signs (the small high
            // meem, the three dots) are a few pixels at the text's size: each
            // is drawn at the size whose ink fills the square's middle.
            Text {
                readonly property string shownText: "\u00a0" + row.modelData.sign
                readonly property rect baseInk: ArabicFonts.inkRect(ArabicFonts.font("me_quran", 22, 600), shownText)
                readonly property real fittedSize: baseInk.width > 0 && baseInk.height > 0
                    ? Math.min(22 * 28 / baseInk.width, 22 * 28 / baseInk.height, 22 * 8) : 22
                readonly property rect ink: ArabicFonts.inkRect(font, text)
                x: (parent.width - ink.width) / 2 - ink.x
                y: (parent.height - ink.height) / 2 - ink.y
                text: shownText
                textFormat: Text.PlainText
                font: ArabicFonts.font("me_quran", fittedSize, 600)
                color: row.shown
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 4
            AppText { text: row.modelData.label; fontWeight: 600 }
            AppText {
                width: parent.width
                text: row.modelData.meaning
                color: AppTheme.muted
                wrapMode: Text.Wrap
                lineHeightFactor: 1.3
            }
            PaletteRow {
                visible: row.enabledColours
                width: parent.width
                current: row.current
                onPicked: (argb) => list.colourPicked(row.modelData.sign, argb)
            }
        }
    }
}
