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
    required property QuranReaderSettingsState settings
    property bool enabledColours: settings.waqfColorsEnabled
    property var colours: settings.waqfSignColors

    heightFraction: 0.5
    minFraction: 0.35
    maxFraction: 0.85
    scrollable: signList

    function applyChange() {
        sheet.settings.applyWaqfSettings(sheet.enabledColours, sheet.colours)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            AppText { Layout.fillWidth: true; role: "titleLarge"; text: qsTr("Waqf Signs") }
            Switch {
                objectName: "waqfSwitch"
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("Waqf sign colours")
                Keys.onReturnPressed: { toggle(); toggled() }
                Keys.onEnterPressed: { toggle(); toggled() }
                checked: sheet.enabledColours
                onToggled: {
                    sheet.enabledColours = checked
                    sheet.applyChange()
                }
            }
        }
        AppText { role: "bodySmall"; color: AppTheme.muted; text: qsTr("Color-code waqf signs in the Quran text") }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.divider }
        WaqfSignList {
            id: signList
            objectName: "waqfSignList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabledColours: sheet.enabledColours
            colours: sheet.colours
            onColourPicked: (sign, argb) => {
                const next = Object.assign({}, sheet.colours)
                next[sign] = argb
                sheet.colours = next
                sheet.applyChange()
            }
        }
    }
}
