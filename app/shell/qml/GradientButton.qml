import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Kaltor.Shell

// The primary button: a diagonal blue gradient with a coloured shadow; grey
// and inert when disabled. Grows in and sweeps a shimmer once when shown.
AbstractButton {
    id: control
    property bool busy: false
    readonly property color firstColor: AppTheme.dark ? "#0D47A1" : "#2196F3"

    implicitHeight: 48
    implicitWidth: Math.max(120, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    font: AppTheme.textStyle(600, 16, 0.1)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Text {
            id: label
            anchors.centerIn: parent
            visible: !control.busy
            text: control.text
            font: control.font
            color: "white"
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: control.busy
            running: control.busy
            height: 24
            width: 24
        }
    }

    background: Item {
        implicitHeight: 48
        RectangularGlow {
            visible: control.enabled
            x: 0
            y: 4
            width: parent.width
            height: parent.height
            glowRadius: 4
            cornerRadius: 12 + glowRadius
            color: Qt.rgba(control.firstColor.r, control.firstColor.g, control.firstColor.b, 0.3)
        }
        Rectangle {
            id: mask
            anchors.fill: parent
            radius: 12
            visible: false
        }
        GradientRect {
            anchors.fill: parent
            radius: 12
            x2: 1
            y2: control.enabled ? 1 : 0
            colors: !control.enabled ? ["#BDBDBD", "#9E9E9E"]
                    : (AppTheme.dark ? ["#0D47A1", "#1976D2", "#2196F3"] : ["#2196F3", "#21CBF3", "#00BCD4"])
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: control.down ? Qt.rgba(1, 1, 1, 0.24) : (control.hovered || control.visualFocus ? Qt.rgba(1, 1, 1, 0.1) : "transparent")
        }
        Item {
            id: shimmerClip
            anchors.fill: parent
            layer.enabled: shimmer.running
            layer.effect: OpacityMask { maskSource: mask }
            Rectangle {
                id: sheen
                width: parent.width * 0.4
                height: parent.height
                x: -width
                visible: shimmer.running
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.3) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
        }
    }

    Behavior on implicitWidth { NumberAnimation { duration: 200 } }

    NumberAnimation {
        id: grow
        target: control
        property: "scale"
        from: 0
        to: 1
        duration: 150
    }
    NumberAnimation {
        id: shimmer
        target: sheen
        property: "x"
        from: -sheen.width
        to: control.width
        duration: 1000
    }
    Component.onCompleted: {
        grow.start()
        shimmer.start()
    }
}
