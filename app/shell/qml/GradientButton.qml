import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// The primary button: a diagonal blue gradient with a coloured shadow; grey
// and inert when disabled. Grows in and sweeps a shimmer once when shown.
// An optional glyph (code point, see Icons) leads its label, 8 px before it.
AbstractButton {
    id: control
    property bool busy: false
    property int iconCode: 0
    // Where the shimmer band starts, in pixels from the left edge.
    property real sheenX: -sheenWidth
    readonly property real sheenWidth: width * 0.4

    implicitHeight: 48
    implicitWidth: Math.max(120, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    font: Qt.font({
        family: AppTheme.fontFamily,
        weight: 600,
        pixelSize: Math.max(1, Math.round(16 * AppTheme.textScale)),
        letterSpacing: 0.1 * AppTheme.textScale
    })
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    // The room the glyph takes before the label: 20 px and the 8 px gap.
    readonly property real glyphRoom: iconCode !== 0 ? 28 : 0
    // True while the button grows in and its shimmer sweeps.
    readonly property bool entering: grow.running || shimmer.running

    // A button that had the keys when it was disabled (busy with its
    // request) takes them back when enabled again, unless the user has put
    // them on another control meanwhile: after a failed request they are
    // where the user left them.
    property bool _keysWhileDisabled: false
    onActiveFocusChanged: if (!activeFocus && !enabled) _keysWhileDisabled = true
    onEnabledChanged: {
        if (!enabled || !_keysWhileDisabled)
            return
        _keysWhileDisabled = false
        var keys = Window.activeFocusItem
        if (!keys || !keys.activeFocusOnTab)
            forceActiveFocus()
    }

    // While busy the glyph and label keep their room but are not drawn.
    // The label and glyph are centred as one row of their own size. Nothing
    // in it depends on the row's laid-out width: a row whose width limited
    // its label, and a label limited by the row, could settle with a row of
    // no width whose label ran from the centre to the right.
    // (A component of its own, so that its parts can be named: an id inside
    // the content item would make the deferred property immediate.)
    component Content: Item {
        id: content
        required property real glyphRoom
        required property int iconCode
        required property string text
        required property bool busy
        // The control's available width.
        required property real room
        implicitWidth: content.glyphRoom + label.implicitWidth
        implicitHeight: Math.max(20, label.implicitHeight)
        Row {
            anchors.centerIn: parent
            spacing: 8
            opacity: content.busy ? 0 : 1
            Icon {
                objectName: "buttonIcon"
                visible: content.iconCode !== 0
                anchors.verticalCenter: parent.verticalCenter
                code: content.iconCode
                size: 20
                color: AppTheme.onGradient
            }
            AppText {
                id: label
                objectName: "buttonLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(implicitWidth, content.room - content.glyphRoom))
                text: content.text
                role: "titleMedium"
                fontWeight: 600
                fontLetterSpacing: 0.1
                color: AppTheme.onGradient
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
        }
        ProgressSpinner {
            objectName: "busySpinner"
            anchors.centerIn: parent
            visible: content.busy
            running: content.busy
            width: 20
            height: 20
            strokeWidth: 2
            color: AppTheme.onGradient
        }
    }
    contentItem: Content {
        glyphRoom: control.glyphRoom
        iconCode: control.iconCode
        text: control.text
        busy: control.busy
        room: control.availableWidth
    }

    background: Item {
        implicitHeight: 48
        SoftShadow {
            visible: control.enabled
            x: 0
            y: 4
            width: parent.width
            height: parent.height
            glowRadius: 4
            cornerRadius: 12 + glowRadius
            color: AppTheme.gradientShadow
        }
        GradientRect {
            anchors.fill: parent
            radius: 12
            x2: 1
            y2: control.enabled ? 1 : 0
            colors: !control.enabled ? [AppTheme.disabledGradientStart, AppTheme.disabledGradientEnd]
                    : [AppTheme.gradientStart, AppTheme.gradientMiddle, AppTheme.gradientEnd]
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: control.down ? AppTheme.gradientPressed
                 : (control.hovered || control.visualFocus ? AppTheme.gradientHover : "transparent")
        }
        // The shimmer: a band of light across the rounded shape, drawn as the
        // shape's own gradient so it needs no mask.
        GradientRect {
            anchors.fill: parent
            radius: 12
            visible: shimmer.running && width > 0
            x1: control.sheenX / Math.max(1, width)
            y1: 0
            x2: (control.sheenX + control.sheenWidth) / Math.max(1, width)
            y2: 0
            colors: ["transparent", AppTheme.gradientSheen, "transparent"]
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
        target: control
        property: "sheenX"
        from: -control.sheenWidth
        to: control.width
        duration: 1000
    }
    // Once, when first shown: a button made hidden (an outcome's button,
    // shown when the answer comes) grows in then, not unseen.
    property bool entered: false
    function enter() {
        if (entered || !visible)
            return
        entered = true
        grow.start()
        shimmer.start()
    }
    onVisibleChanged: enter()
    Component.onCompleted: enter()
}
