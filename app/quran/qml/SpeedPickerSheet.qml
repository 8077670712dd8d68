import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Quran

// Picks the autoscroll speed: four presets or a custom speed, then "Start".
BottomSheet {
    id: sheet
    Material.accent: AppTheme.accent
    objectName: "speedPickerSheet"
    property real initialSpeed: 6
    property real speed: initialSpeed
    property bool customSpeed: !QuranTables.isPresetSpeed(initialSpeed)
    signal picked(real speed)
    accessibleName: qsTr("Autoscroll speed")

    // As tall as what it holds: the grab bar, the column and its margin.
    readonly property real neededHeight: 28 + pickerColumn.implicitHeight + 16
    heightFraction: parentHeight > 0 ? neededHeight / parentHeight : 0.45
    minFraction: 0.1
    maxFraction: 0.8
    onNeededHeightChanged: if (parentHeight > 0) currentFraction = clampFraction(neededHeight / parentHeight)

    Column {
        id: pickerColumn
        x: 16
        width: parent.width - 32
        spacing: 12
        AppText { role: "titleMedium"; fontWeight: 600; text: qsTr("Autoscroll speed") }
        ChoiceChipRow {
            width: parent.width
            options: QuranTables.speedPresets
            selectedKey: sheet.customSpeed ? undefined : sheet.speed
            onChosen: (key) => {
                sheet.speed = key
                sheet.customSpeed = false
            }
            ChoiceChip {
                text: qsTr("Custom")
                selected: sheet.customSpeed
                onClicked: sheet.customSpeed = true
            }
        }
        RowLayout {
            visible: sheet.customSpeed
            width: parent.width
            AppText { text: qsTr("%1 px/s").arg(Math.round(sheet.speed)) }
            Slider {
                Layout.fillWidth: true
                from: 1
                to: 50
                stepSize: 1
                snapMode: Slider.SnapAlways
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("Custom speed")
                value: QuranTables.clampSpeed(sheet.speed)
                onMoved: sheet.speed = value
            }
        }
        GradientButton {
            objectName: "startAutoscrollButton"
            width: parent.width
            text: qsTr("Start")
            onClicked: {
                sheet.picked(sheet.speed)
                sheet.apply()
            }
        }
    }
}
