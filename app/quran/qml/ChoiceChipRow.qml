import QtQuick
import Kaltor.Quran

// A wrapping row of choice chips, one per option; the chip whose key equals
// `selectedKey` is selected. Chips placed inside follow the options' chips.
Flow {
    id: row
    // Objects with a label and a key under `keyName`.
    property var options: []
    property string keyName: "id"
    property var selectedKey
    signal chosen(var key)

    spacing: 8

    Repeater {
        model: row.options
        ChoiceChip {
            required property var modelData
            readonly property ChoiceChipRow chipRow: parent as ChoiceChipRow
            readonly property var key: chipRow ? modelData[chipRow.keyName] : undefined
            text: modelData.label
            selected: chipRow !== null && chipRow.selectedKey === key
            onClicked: chipRow.chosen(key)
        }
    }
}
