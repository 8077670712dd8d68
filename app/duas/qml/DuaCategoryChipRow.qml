pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kaltor.Shell
import Kaltor.Duas

// The categories as a row of chips above the duas on narrow windows; it
// scrolls sideways, by wheel too.
Flickable {
    id: row
    required property DuasViewState viewState
    // Only the layout shown makes its chips.
    property bool active: false

    contentWidth: chips.implicitWidth + 24
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded; height: 4 }
    WheelHandler {
        // A vertical wheel scrolls the row sideways.
        acceptedDevices: PointerDevice.Mouse + PointerDevice.TouchPad  // (distinct bits: the compiler has no `|`)
        onWheel: (event) => {
            var delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
            row.contentX = Math.max(0, Math.min(row.contentWidth - row.width,
                                              row.contentX - delta / 2))
        }
    }
    // The arrow keys choose the chip `step` away and take it.
    function step(from: int, step: int) {
        const chip = chipRepeater.itemAt(from + step) as ChoiceButton
        if (chip)
            chip.take()
    }
    Row {
        id: chips
        x: 12
        y: 4
        height: 40
        spacing: 6
        Repeater {
            id: chipRepeater
            model: row.active ? row.viewState.categories : null
            // One stop of the Tab order, at the chosen chip; the arrow keys
            // go through them.
            delegate: ChoiceButton {
                id: chip
                required property int index
                required property string categoryId
                required property string label
                required property int iconCode
                chosen: row.viewState.selectedCategory === categoryId
                objectName: "chip_" + categoryId
                // Centred in the row's 40 px (no anchor: a chip
                // leaves its row when the sidebar replaces it).
                y: 4
                height: 32
                leftPadding: 10
                rightPadding: 12
                Accessible.name: label
                onChosenRequested: row.viewState.selectedCategory = categoryId
                onStepRequested: (step) => row.step(chip.index, step)
                onActiveFocusChanged: if (activeFocus) row.contentX = Math.max(0,
                    Math.min(row.contentWidth - row.width, x - 12))
                background: Rectangle {
                    radius: 20
                    color: chip.chosen ? AppTheme.selection : AppTheme.subtleFill
                    border.width: chip.visualFocus ? 2 : 0
                    border.color: chip.chosen ? AppTheme.onSelection : AppTheme.selection
                }
                contentItem: Row {
                    spacing: 6
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        code: chip.iconCode
                        size: 16
                        color: chip.chosen ? AppTheme.onSelection : AppTheme.mutedText
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.label
                        role: "labelMedium"
                        fontWeight: chip.chosen ? 600 : 400
                        fontLetterSpacing: 0
                        color: chip.chosen ? AppTheme.onSelection : AppTheme.onSurface
                    }
                }
            }
        }
    }
}
