import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Quran

// Turns the colouring of waqf signs on or off and recolours single signs;
// every change is applied at once.
BottomSheet {
    id: sheet
    Material.accent: AppTheme.accent
    objectName: "waqfSignsSheet"
    required property QuranScreenController controller
    property bool enabledColours: controller.waqfColorsEnabled
    property var colours: controller.waqfSignColors

    heightFraction: 0.5
    minFraction: 0.35
    maxFraction: 0.85
    scrollable: signList

    function applyChange() {
        sheet.controller.applyWaqfSettings(sheet.enabledColours, sheet.colours)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            AppText { Layout.fillWidth: true; role: "titleLarge"; text: "Waqf Signs" }
            Switch {
                objectName: "waqfSwitch"
                focusPolicy: Qt.NoFocus
                checked: sheet.enabledColours
                onToggled: {
                    sheet.enabledColours = checked
                    sheet.applyChange()
                }
            }
        }
        AppText { role: "bodySmall"; color: AppTheme.muted; text: "Color-code waqf signs in the Quran text" }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.divider }
        ListView {
            id: signList
            objectName: "waqfSignList"
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 12
            model: QuranTables.waqfSigns
            delegate: RowLayout {
                id: row
                required property var modelData
                width: ListView.view.width
                spacing: 12
                readonly property color current: QuranTables.waqfColorFor(modelData.sign, sheet.colours)
                readonly property color shown: sheet.enabledColours ? current : AppTheme.muted
                Rectangle {
                    objectName: "waqfSignSquare"
                    Layout.alignment: Qt.AlignTop
                    width: 44
                    height: 44
                    radius: 10
                    color: Qt.alpha(row.shown, sheet.enabledColours ? 0.15 : 0.10)
                    // The sign is a mark: it is drawn on a no-break space
                    // and its ink, not its line box, is centred.
                    Text {
                        readonly property rect ink: ArabicFonts.inkRect(font, text)
                        x: (parent.width - ink.width) / 2 - ink.x
                        y: (parent.height - ink.height) / 2 - ink.y
                        text: "\u00a0" + row.modelData.sign
                        textFormat: Text.PlainText
                        font: ArabicFonts.font("me_quran", 22, 600)
                        color: row.shown
                    }
                }
                Column {
                    Layout.fillWidth: true
                    spacing: 4
                    AppText { text: row.modelData.label; font: AppTheme.textStyle(600, AppTheme.bodyMedium.pixelSize, AppTheme.bodyMedium.letterSpacing) }
                    AppText {
                        width: parent.width
                        text: row.modelData.meaning
                        color: AppTheme.muted
                        wrapMode: Text.Wrap
                        lineHeight: 1.3
                    }
                    Flow {
                        visible: sheet.enabledColours
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: QuranTables.palette
                            Rectangle {
                                required property var modelData
                                readonly property bool chosen: QuranTables.argbOf(row.current) === modelData.argb
                                width: 26
                                height: 26
                                radius: 13
                                color: modelData.color
                                border.width: chosen ? 2.5 : 0
                                border.color: AppTheme.textColor
                                Icon {
                                    anchors.centerIn: parent
                                    visible: parent.chosen
                                    name: "check"
                                    size: 14
                                    color: "white"
                                }
                                TapHandler {
                                    onTapped: {
                                        const next = Object.assign({}, sheet.colours)
                                        next[row.modelData.sign] = parent.modelData.argb
                                        sheet.colours = next
                                        sheet.applyChange()
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
