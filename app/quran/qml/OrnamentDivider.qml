import QtQuick

// A thin line, a small diamond, and the line mirrored.
Item {
    id: divider
    property color accent: "black"
    implicitHeight: 12
    implicitWidth: 200

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        x: 32
        width: Math.max(0, diamond.x - 12 - x)
        height: 0.5
        color: Qt.alpha(divider.accent, 0.3)
    }
    Rectangle {
        id: diamond
        anchors.centerIn: parent
        width: 8
        height: 8
        rotation: 45
        color: "transparent"
        border.width: 1.5
        border.color: Qt.alpha(divider.accent, 0.4)
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        x: diamond.x + diamond.width + 12
        width: Math.max(0, divider.width - 32 - x)
        height: 0.5
        color: Qt.alpha(divider.accent, 0.3)
    }
}
