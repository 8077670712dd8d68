import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Quran

// Edits the font, size, colour preset, autoscroll speed and juz mode on a
// working copy; nothing changes until "Apply".
BottomSheet {
    id: sheet
    Material.accent: AppTheme.accent
    objectName: "readerSettingsSheet"
    keysToFirstControl: false
    required property QuranReaderSettingsState settings
    property string fontId: settings.fontId
    property real fontSize: settings.fontSize
    property string colorPresetId: settings.colorPresetId
    property real autoscrollSpeed: settings.autoscrollSpeed > 0 ? settings.autoscrollSpeed : 6
    property bool customSpeed: !QuranTables.isPresetSpeed(autoscrollSpeed)
    property bool juzMode: settings.juzMode

    title: qsTr("Reader settings")
    heightFraction: 0.6
    minFraction: 0.4
    maxFraction: 0.95
    scrollable: settingsFlick

    Component.onCompleted: {
        // The working copy starts from the settings of this moment only.
        fontId = settings.fontId
        fontSize = settings.fontSize
        colorPresetId = settings.colorPresetId
        autoscrollSpeed = settings.autoscrollSpeed > 0 ? settings.autoscrollSpeed : 6
        customSpeed = !QuranTables.isPresetSpeed(autoscrollSpeed)
        juzMode = settings.juzMode
    }

    function applySettings() {
        if (settings.applyReaderSettings(fontId, fontSize, colorPresetId, autoscrollSpeed, juzMode)) sheet.apply()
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
                AppText { role: "titleSmall"; text: qsTr("Font") }
                ChoiceChipRow {
                    width: parent.width
                    options: ArabicFonts.options
                    selectedKey: sheet.fontId
                    onChosen: (key) => sheet.fontId = key
                }
                AppText { role: "titleSmall"; text: qsTr("Font size") }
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
                        focusPolicy: Qt.TabFocus
                        Accessible.name: qsTr("Font size")
                        value: sheet.fontSize
                        onMoved: sheet.fontSize = value
                    }
                }
                AppText { role: "titleSmall"; text: qsTr("Color preset") }
                ColorPresetList {
                    width: parent.width
                    spacing: 10
                    selectedId: sheet.colorPresetId
                    onChosen: (presetId) => sheet.colorPresetId = presetId
                }
                AppText { role: "titleSmall"; text: qsTr("Autoscroll speed") }
                ChoiceChipRow {
                    width: parent.width
                    options: QuranTables.speedPresets
                    selectedKey: sheet.customSpeed ? undefined : sheet.autoscrollSpeed
                    onChosen: (key) => {
                        sheet.autoscrollSpeed = key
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
                    AppText { text: qsTr("%1 px/s").arg(Math.round(sheet.autoscrollSpeed)) }
                    Slider {
                        Layout.fillWidth: true
                        from: 1
                        to: 50
                        stepSize: 1
                        snapMode: Slider.SnapAlways
                        focusPolicy: Qt.TabFocus
                        Accessible.name: qsTr("Autoscroll speed")
                        value: QuranTables.clampSpeed(sheet.autoscrollSpeed)
                        onMoved: sheet.autoscrollSpeed = value
                    }
                }
                Rectangle { width: parent.width; height: 1; color: AppTheme.divider }
                RowLayout {
                    width: parent.width
                    Column {
                        Layout.fillWidth: true
                        AppText { text: qsTr("Juz reading mode") }
                        AppText {
                            width: parent.width
                            role: "bodySmall"
                            color: AppTheme.muted
                            wrapMode: Text.Wrap
                            text: qsTr("Track progress by Juz with continuous reading")
                        }
                    }
                    Switch {
                        focusPolicy: Qt.TabFocus
                        Accessible.name: qsTr("Juz mode")
                        Keys.onReturnPressed: { toggle(); toggled() }
                        Keys.onEnterPressed: { toggle(); toggled() }
                        checked: sheet.juzMode
                        onToggled: sheet.juzMode = checked
                    }
                }
            }
        }
        FilledButton {
            objectName: "applyReaderSettings"
            Layout.fillWidth: true
            text: qsTr("Apply")
            onClicked: sheet.applySettings()
        }
    }
}
