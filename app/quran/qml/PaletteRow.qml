pragma ComponentBehavior: Bound
import QtQuick
import Kaltor.Shell
import Kaltor.Quran

// The waqf sheet's eight palette colours as circles; the circle of the
// current colour is outlined and checked.
Flow {
    id: paletteRow
    property color current
    signal picked(double argb)

    spacing: 6

    Repeater {
        model: QuranTables.palette
        Rectangle {
            id: swatch
            required property PaletteSwatch modelData
            readonly property bool chosen: QuranTables.argbOf(paletteRow.current) === modelData.argb
            width: 26
            height: 26
            radius: 13
            color: modelData.color
            border.width: chosen ? 2.5 : 0
            border.color: AppTheme.textColor
            Icon {
                anchors.centerIn: parent
                visible: swatch.chosen
                code: Icons.Check
                size: 14
                color: AppTheme.onSwatch
            }
            TapHandler { onTapped: paletteRow.picked(swatch.modelData.argb) }
        }
    }
}
