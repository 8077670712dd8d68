import QtQuick
import Kaltor.Shell

// The colours of the duas screens by meaning, from the theme where it has
// them and otherwise the values these screens are drawn with.
QtObject {
    readonly property bool dark: AppTheme.dark
    // Chosen tab, chip and sidebar entry; the accent of cards and sheets.
    readonly property color selection: AppTheme.gradientStart
    readonly property color selectionText: "#FFFFFF"
    readonly property color primaryText: AppTheme.onSurface
    readonly property color secondaryText: dark ? "#C4C4C4" : "#757575"
    readonly property color fill: dark ? Qt.rgba(0x12 / 255, 0x12 / 255, 0x12 / 255, 0.5) : AppTheme.surfaceContainerHighest
    readonly property color badgeFill: dark ? Qt.rgba(0x12 / 255, 0x12 / 255, 0x12 / 255, 0.5) : "#EEEEEE"
    readonly property color sidebarDivider: dark ? Qt.rgba(0xC4 / 255, 0xC4 / 255, 0xC4 / 255, 0.15) : "#EEEEEE"
    readonly property color emptyIcon: dark ? "#C4C4C4" : "#BDBDBD"
    readonly property color handle: dark ? Qt.rgba(0xC4 / 255, 0xC4 / 255, 0xC4 / 255, 0.3) : "#E0E0E0"
    readonly property color danger: AppTheme.error
    readonly property color errorSnack: "#D32F2F"
    readonly property var badgeGradient: [AppTheme.gradientStart, AppTheme.gradientMiddle, AppTheme.gradientEnd]

    function tint(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }
}
