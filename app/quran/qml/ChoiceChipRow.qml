pragma ComponentBehavior: Bound
import QtQuick
import Kaltor.Shell
import Kaltor.Quran

// A wrapping row of choice chips, one per option; the chip whose key equals
// `selectedKey` is selected. Chips placed inside follow the options' chips.
Flow {
    id: row
    // A list of ChoiceOption.
    property var options: []
    property var selectedKey
    signal chosen(var key)

    spacing: 8

    Repeater {
        model: row.options
        ChoiceChip {
            required property ChoiceOption modelData
            readonly property var key: modelData.key
            text: modelData.label
            selected: row.selectedKey === key
            onClicked: row.chosen(key)
        }
    }
}
