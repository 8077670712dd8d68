pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Athkaar

// The font settings of the athkaar cards. The edited values reach the reader
// and the store only through "Apply"; any other way of closing drops them.
BottomSheet {
    id: sheet
    property AthkaarReaderController reader
    property string editedId: "me_quran"
    property real editedSize: 26

    title: qsTr("Font settings")
    heightFraction: 0.5
    minFraction: 0.35
    maxFraction: 0.85
    scrollable: optionsFlick

    onAboutToShow: {
        editedId = reader.fontId
        editedSize = reader.fontSize
    }

    // Stores the edited pair; the sheet closes only when it was stored.
    function applyChoice() {
        if (reader.applyFont(editedId, editedSize))
            sheet.apply()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 24
        spacing: 0

        Flickable {
            id: optionsFlick
            ScrollBar.vertical: ScrollBar {}
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: options.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: options
                width: parent.width
                spacing: 0
                AppText {
                    text: qsTr("Font")
                    role: "labelLarge"
                    color: AppTheme.muted
                }
                // The faces: one stop of the Tab order, at the chosen face;
                // the arrow keys go through them.
                Flow {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    spacing: 8
                    Repeater {
                        id: faces
                        model: ArabicFonts.options
                        delegate: ChoiceButton {
                            id: chip
                            required property ArabicFontOption modelData
                            required property int index
                            objectName: "fontChip_" + modelData.id
                            chosen: modelData.id === sheet.editedId
                            text: modelData.label
                            implicitWidth: implicitContentWidth + 24
                            implicitHeight: 32
                            onChosenRequested: sheet.editedId = chip.modelData.id
                            onStepRequested: (step) => {
                                const next = faces.itemAt(chip.index + step) as ChoiceButton
                                if (next)
                                    next.take()
                            }
                            background: Rectangle {
                                radius: 8
                                color: Qt.alpha(chip.chosen ? AppTheme.accent : AppTheme.muted, chip.chosen ? 0.25 : 0.1)
                                border.width: chip.visualFocus ? 2 : 0
                                border.color: AppTheme.accent
                            }
                            contentItem: AppText {
                                text: chip.modelData.label
                                role: "labelLarge"
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
                AppText {
                    Layout.topMargin: 16
                    text: qsTr("Font size")
                    role: "labelLarge"
                    color: AppTheme.muted
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    spacing: 12
                    AppText {
                        objectName: "fontSizeValue"
                        text: Math.round(sheet.editedSize)
                        role: "titleMedium"
                    }
                    Slider {
                        objectName: "fontSizeSlider"
                        Layout.fillWidth: true
                        focusPolicy: Qt.TabFocus
                        Accessible.name: qsTr("Font size")
                        from: 16
                        to: 42
                        stepSize: 1
                        snapMode: Slider.SnapAlways
                        value: sheet.editedSize
                        onMoved: sheet.editedSize = value
                    }
                }
            }
        }
        FilledButton {
            objectName: "applyButton"
            Layout.fillWidth: true
            Layout.topMargin: 12
            text: qsTr("Apply")
            onClicked: sheet.applyChoice()
        }
    }
}
