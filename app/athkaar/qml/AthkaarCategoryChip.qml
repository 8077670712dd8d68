import QtQuick
import Kaltor.Shell

// One category of the chip bar: icon and label in a rounded box, drawn in
// the accent colour when chosen. Taps never take the keyboard focus; Tab
// reaches it, and Enter or Space chooses it.
Rectangle {
    id: chip
    property int type
    property string label
    property int iconCode
    property bool chosen: false
    signal tapped()
    signal keyChosen()

    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: chosen
    Accessible.onPressAction: tapped()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (!event.isAutoRepeat) chip.keyChosen()
            event.accepted = true
        }
    }

    readonly property color accent: AppTheme.accent
    readonly property color tint: chosen ? accent : AppTheme.mutedText

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20
    radius: 20
    color: Qt.alpha(tint, chosen ? (AppTheme.dark ? 0.2 : 0.12) : (AppTheme.dark ? 0.1 : 0.06))
    border.width: chip.activeFocus && InputMode.keyboard ? 2 : 1.5
    border.color: chip.activeFocus && InputMode.keyboard ? accent : (chosen ? Qt.alpha(accent, 0.4) : "transparent")
    Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    Behavior on border.color { ColorAnimation { duration: 250; easing.type: Easing.InOutQuad } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            code: chip.iconCode
            size: 16
            color: chip.tint
            mirror: false
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            color: chip.tint
            role: "bodySmall"
            fontWeight: chip.chosen ? 600 : 500
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(12 * 1.33)
        }
    }
    TapHandler { onTapped: chip.tapped() }
}
