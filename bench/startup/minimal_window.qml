import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The yardstick of the start-up benchmark: one Material page with a label.
Rectangle {
    color: Material.background
    Material.theme: Material.Light

    Label {
        anchors.centerIn: parent
        text: "Minimal"
        font.pixelSize: 32
    }
}
