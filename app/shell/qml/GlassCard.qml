import QtQuick
import Kaltor.Shell

// The frosted card: a translucent diagonal gradient with a thin border and a
// soft shadow; fades and rises into place when first shown.
Item {
    id: card
    default property alias content: inner.data
    property real padding: 16
    property real radius: 16
    property bool animateEntrance: true
    // True while the card fades and rises into place.
    readonly property bool entering: entrance.running

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    SoftShadow {
        x: 0
        y: 10
        width: card.width
        height: card.height
        glowRadius: 10
        cornerRadius: card.radius + glowRadius
        color: AppTheme.glassShadow
    }
    GradientRect {
        anchors.fill: parent
        radius: card.radius
        colors: [AppTheme.glassFillStart, AppTheme.glassFillEnd]
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: AppTheme.glassTint
        border.width: 1
        border.color: AppTheme.glassBorder
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: card.padding
    }

    transform: Translate { id: rise; y: 0 }
    ParallelAnimation {
        id: entrance
        NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: 600 }
        NumberAnimation { target: rise; property: "y"; from: card.height * 0.1; to: 0; duration: 600 }
    }
    // Plays the entrance again, for a card that a list reuses.
    function enter() {
        if (animateEntrance)
            entrance.restart()
    }
    Component.onCompleted: if (animateEntrance) entrance.start()
}
