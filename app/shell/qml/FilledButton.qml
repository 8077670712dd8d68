import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell

// A filled button with an optional leading icon: the theme's primary colour
// with its on-primary label unless other colours are given.
Button {
    id: control
    property int iconCode: 0
    property color fillColor: AppTheme.primary
    property color labelColor: AppTheme.onPrimary
    property real cornerRadius: 20
    // The label's weight and letter spacing in the labelLarge size.
    property int labelWeight: AppTheme.roleWeight("labelLarge")
    property real labelLetterSpacing: AppTheme.roleLetterSpacing("labelLarge")

    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 40
    leftPadding: iconCode !== 0 ? 16 : 24
    rightPadding: 24
    topPadding: 0
    bottomPadding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    hoverEnabled: true
    // Enter presses it as Space does.
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    // The icon and the label, centred: the fillers share what is left over.
    contentItem: RowLayout {
        spacing: 0
        Item { Layout.fillWidth: true }
        Icon {
            Layout.rightMargin: 8
            visible: control.iconCode !== 0
            code: control.iconCode
            size: 18
            color: control.labelColor
        }
        AppText {
            text: control.text
            role: "labelLarge"
            fontWeight: control.labelWeight
            fontLetterSpacing: control.labelLetterSpacing
            wrapMode: Text.NoWrap
            color: control.labelColor
        }
        Item { Layout.fillWidth: true }
    }
    background: Rectangle {
        radius: control.cornerRadius
        color: control.down ? Qt.darker(control.fillColor, 1.12)
             : control.hovered ? Qt.lighter(control.fillColor, 1.06) : control.fillColor
        border.width: control.visualFocus ? 2 : 0
        border.color: control.labelColor
        // The keyboard's ring, outside the fill: a ring in the label colour
        // alone is lost on a light page.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: control.cornerRadius + 3
            color: "transparent"
            border.width: 2
            border.color: AppTheme.accent
            visible: control.activeFocus && InputMode.keyboard
        }
    }
}
