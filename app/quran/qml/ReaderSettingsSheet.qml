import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Quran

// Edits the font, size, colour preset, autoscroll speed and juz mode on a
// working copy; nothing changes until "Apply".
BottomSheet {
    id: sheet
    Material.accent: AppTheme.accent
    objectName: "readerSettingsSheet"
    required property QuranScreenController controller
    property string fontId: controller.fontId
    property real fontSize: controller.fontSize
    property string colorPresetId: controller.colorPresetId
    property real autoscrollSpeed: controller.autoscrollSpeed > 0 ? controller.autoscrollSpeed : 6
    property bool customSpeed: !QuranTables.isPresetSpeed(autoscrollSpeed)
    property bool juzMode: controller.juzMode

    title: "Reader settings"
    heightFraction: 0.6
    minFraction: 0.4
    maxFraction: 0.95
    scrollable: settingsFlick

    Component.onCompleted: {
        // The working copy starts from the settings of this moment only.
        fontId = controller.fontId
        fontSize = controller.fontSize
        colorPresetId = controller.colorPresetId
        autoscrollSpeed = controller.autoscrollSpeed > 0 ? controller.autoscrollSpeed : 6
        customSpeed = !QuranTables.isPresetSpeed(autoscrollSpeed)
        juzMode = controller.juzMode
    }

    function applySettings() {
        if (controller.applyReaderSettings(fontId, fontSize, colorPresetId, autoscrollSpeed, juzMode)) sheet.apply()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        Flickable {
            id: settingsFlick
            objectName: "readerSettingsScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: settingsColumn.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: settingsColumn
                width: parent.width
                spacing: 10
                AppText { role: "titleSmall"; text: "Font" }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: ArabicFonts.options
                        ChoiceChip {
                            required property var modelData
                            text: modelData.label
                            selected: sheet.fontId === modelData.id
                            onClicked: sheet.fontId = modelData.id
                        }
                    }
                }
                AppText { role: "titleSmall"; text: "Font size" }
                RowLayout {
                    width: parent.width
                    AppText { text: Math.round(sheet.fontSize) }
                    Slider {
                        objectName: "fontSizeSlider"
                        Layout.fillWidth: true
                        from: 16
                        to: 42
                        stepSize: 1
                        snapMode: Slider.SnapAlways
                        focusPolicy: Qt.NoFocus
                        value: sheet.fontSize
                        onMoved: sheet.fontSize = value
                    }
                }
                AppText { role: "titleSmall"; text: "Color preset" }
                Repeater {
                    model: QuranTables.colorPresets
                    Rectangle {
                        id: presetRow
                        required property var modelData
                        readonly property bool chosen: sheet.colorPresetId === modelData.id
                        width: settingsColumn.width
                        height: 48
                        radius: 10
                        color: chosen ? Qt.alpha(AppTheme.primary, 0.08) : "transparent"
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
                                Icon { anchors.centerIn: parent; name: "check"; size: 16; color: "white" }
                            }
                        }
                        TapHandler { onTapped: sheet.colorPresetId = presetRow.modelData.id }
                    }
                }
                AppText { role: "titleSmall"; text: "Autoscroll speed" }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: QuranTables.speedPresets
                        ChoiceChip {
                            required property var modelData
                            text: modelData.label
                            selected: !sheet.customSpeed && sheet.autoscrollSpeed === modelData.speed
                            onClicked: {
                                sheet.autoscrollSpeed = modelData.speed
                                sheet.customSpeed = false
                            }
                        }
                    }
                    ChoiceChip {
                        text: "Custom"
                        selected: sheet.customSpeed
                        onClicked: sheet.customSpeed = true
                    }
                }
                RowLayout {
                    visible: sheet.customSpeed
                    width: parent.width
                    AppText { text: Math.round(sheet.autoscrollSpeed) + " px/s" }
                    Slider {
                        Layout.fillWidth: true
                        from: 1
                        to: 50
                        stepSize: 1
                        snapMode: Slider.SnapAlways
                        focusPolicy: Qt.NoFocus
                        value: QuranTables.clampSpeed(sheet.autoscrollSpeed)
                        onMoved: sheet.autoscrollSpeed = value
                    }
                }
                Rectangle { width: parent.width; height: 1; color: AppTheme.divider }
                RowLayout {
                    width: parent.width
                    Column {
                        Layout.fillWidth: true
                        AppText { text: "Juz reading mode" }
                        AppText {
                            width: parent.width
                            role: "bodySmall"
                            color: AppTheme.muted
                            wrapMode: Text.Wrap
                            text: "Track progress by Juz with continuous reading"
                        }
                    }
                    Switch {
                        focusPolicy: Qt.NoFocus
                        checked: sheet.juzMode
                        onToggled: sheet.juzMode = checked
                    }
                }
            }
        }
        FilledButton {
            objectName: "applyReaderSettings"
            Layout.fillWidth: true
            text: "Apply"
            onClicked: sheet.applySettings()
        }
    }
}
