pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Quran

// The reader's colour presets, one row each with its swatch; the chosen row
// is tinted and checked.
Column {
    id: list
    property string selectedId
    signal chosen(string presetId)

    Repeater {
        model: QuranTables.colorPresets
        Rectangle {
            id: presetRow
            required property ColorPresetRow modelData
            readonly property bool chosen: list.selectedId === modelData.id
            width: list.width
            height: 48
            radius: 10
            color: chosen ? Qt.alpha(AppTheme.primary, 0.08) : Qt.alpha(AppTheme.primary, 0)
            Behavior on color { ColorAnimation { duration: 200 } }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 12
                Rectangle {
                    width: 32
                    height: 32
                    radius: 8
                    color: presetRow.modelData.backgroundColor
                    border.width: 1.5
                    border.color: presetRow.modelData.textColor
                    Text {
                        anchors.centerIn: parent
                        text: "\u0628"
                        textFormat: Text.PlainText
                        font: ArabicFonts.font("amiri", 16)
                        color: presetRow.modelData.textColor
                    }
                }
                AppText { Layout.fillWidth: true; text: presetRow.modelData.label }
                Rectangle {
                    visible: presetRow.chosen
                    width: 22
                    height: 22
                    radius: 11
                    color: AppTheme.primary
                    Icon { anchors.centerIn: parent; code: Icons.Check; size: 16; color: AppTheme.onPrimary }
                }
            }
            TapHandler { onTapped: list.chosen(presetRow.modelData.id) }
        }
    }
}
