import QtQuick
import QtQuick.Templates as T
import Kaltor.Shell

// A ring around the control it is placed in, while that control has the keys
// from the keyboard (its visualFocus): the style's own focus highlight of an
// icon button is too faint to find.
Rectangle {
    readonly property T.Control control: parent as T.Control
    anchors.fill: parent
    anchors.margins: 2
    radius: Math.min(width, height) / 2
    color: "transparent"
    border.width: 2
    border.color: AppTheme.accent
    visible: control !== null && control.visualFocus
}
