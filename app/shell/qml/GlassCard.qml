import QtQuick
import Kaltor.Shell

// The frosted card: a translucent diagonal gradient with a thin border and a
// soft shadow (GlassFace, one picture drawn once), fading and rising into
// place when first shown.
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

    GlassFace {
        objectName: "glassFace"
        anchors.fill: parent
        radius: card.radius
        fillStart: AppTheme.glassFillStart
        fillEnd: AppTheme.glassFillEnd
        tint: AppTheme.glassTint
        borderColor: AppTheme.glassBorder
        shadowColor: AppTheme.glassShadow
        shadowGlow: 10
        shadowOffset: 10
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
    // Shows the card in its place at once, without (the rest of) its entrance.
    function showAtOnce() {
        entrance.stop()
        card.opacity = 1
        rise.y = 0
    }
    Component.onCompleted: if (animateEntrance) entrance.start()
}
