pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Kaltor.Shell

// The start screen: mark, title and tagline animate in, the loading dots
// pulse, then the root restores the sign-in and goes home. It is the window's
// first content, so it uses Qt Quick alone: no controls module is loaded for it.
Item {
    id: splash
    objectName: "splashScreen"

    property real logoValue: 0
    property real titleValue: 0
    property real dotsValue: 0
    // False until the bundled fonts are registered (see the page below).
    property bool contentReady: true
    readonly property real w: width

    function sized(regular: real, compact: real, tablet: real): real {
        return Breakpoints.responsiveValue(w, regular, compact, tablet)
    }

    // The background: a linear gradient from the top-left to the
    // bottom-right corner. A path filled with the gradient, not a turned
    // gradient rectangle: drawn in software, a turned fill costs many times
    // a straight one, and it is redrawn under every change of the page.
    Shape {
        id: background
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: splash.width
                y2: splash.height
                GradientStop { position: 0; color: AppTheme.gradientStart }
                GradientStop { position: 0.5; color: AppTheme.gradientMiddle }
                GradientStop { position: 1; color: AppTheme.gradientEnd }
            }
            startX: 0
            startY: 0
            PathLine { x: splash.width; y: 0 }
            PathLine { x: splash.width; y: splash.height }
            PathLine { x: 0; y: splash.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Item {
        id: page
        anchors.fill: parent
        opacity: 0
        transform: Translate { id: pageRise; y: 0 }

        // The texts and the mark are made once the bundled fonts are
        // registered (contentReady): the first frame is the background
        // alone, the page being transparent then, and no text is drawn
        // while fonts are added. (A Repeater of one, not a Loader: the
        // Loader of Qt 6.4 cannot make a component bound to this file.)
        Repeater {
            model: splash.contentReady ? 1 : 0
            Item {
                width: page.width
                height: page.height
                Item {
                    id: upper
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: parent.height * 0.75

                    Column {
                        anchors.centerIn: parent
                        spacing: 0

                        Item {
                            id: mark
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: splash.sized(180, 120, 150)
                            height: width
                            scale: splash.logoValue
                            // The mark turns by v × 0.1 rad; the disc is round and its
                            // gradient centred, so only the glyph shows the turn (a
                            // turned disc layer would lose its smooth edge).
                            readonly property real turn: splash.logoValue * 0.1 * 180 / Math.PI

                            // The shadow is a texture, not a shader effect, so the
                            // first frame loads no effects module.
                            SoftShadow {
                                x: 0
                                y: 10
                                width: mark.width
                                height: mark.height
                                glowRadius: 15
                                cornerRadius: mark.width / 2 + glowRadius
                                color: AppTheme.brandDiscShadow
                            }
                            Shape {
                                anchors.fill: parent
                                layer.enabled: true
                                layer.samples: 4
                                ShapePath {
                                    strokeWidth: -1
                                    strokeColor: "transparent"
                                    fillGradient: RadialGradient {
                                        centerX: mark.width / 2
                                        centerY: mark.height / 2
                                        centerRadius: mark.width / 2
                                        focalX: centerX
                                        focalY: centerY
                                        GradientStop { position: 0; color: AppTheme.brandDiscCentre }
                                        GradientStop { position: 0.5; color: AppTheme.brandDiscMiddle }
                                        GradientStop { position: 1; color: AppTheme.brandDiscEdge }
                                    }
                                    startX: mark.width / 2
                                    startY: 0
                                    PathArc { x: mark.width / 2; y: mark.height; radiusX: mark.width / 2; radiusY: mark.height / 2 }
                                    PathArc { x: mark.width / 2; y: 0; radiusX: mark.width / 2; radiusY: mark.height / 2 }
                                }
                            }
                            Icon {
                                anchors.centerIn: parent
                                code: Icons.AutoAwesome
                                rotation: mark.turn
                                antialiasing: true
                                size: splash.sized(90, 60, 75)
                                color: AppTheme.brandMark
                            }
                        }
                        Item { width: 1; height: 32 }
                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTr("Kaltor")
                            wrapMode: Text.NoWrap
                            color: AppTheme.onGradient
                            fontWeight: 700
                            fontSize: splash.sized(48, 32, 40)
                            fontLetterSpacing: -0.5
                            lineHeightFactor: 0
                            opacity: splash.titleValue
                            transform: Translate { y: (1 - splash.titleValue) * 30 }
                        }
                        Item { width: 1; height: 12 }
                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(splash.width - 48, implicitWidth)
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTr("Your companion for daily tasks")
                            color: AppTheme.onGradientVariant
                            fontWeight: 400
                            fontSize: splash.sized(20, 16, 18)
                            fontLetterSpacing: 0.5
                            lineHeightFactor: 1.5
                            opacity: splash.titleValue
                            transform: Translate { y: (1 - splash.titleValue) * 20 }
                        }
                    }
                }

                Column {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 32
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 8
                        Repeater {
                            model: 3
                            Rectangle {
                                required property int index
                                objectName: "loadingDot" + index
                                readonly property real t: {
                                    var m = (splash.dotsValue - 0.2 * index) % 1
                                    if (m < 0) m += 1
                                    return Math.max(0, Math.min(1, m * 2))
                                }
                                width: 12
                                height: 12
                                radius: 6
                                color: AppTheme.onGradient
                                opacity: 1 - t
                                scale: 0.8 + 0.4 * (1 - t)
                            }
                        }
                    }
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: AppRoot.version.length > 0
                        text: qsTr("Version %1").arg(AppRoot.version)
                        wrapMode: Text.NoWrap
                        color: AppTheme.onGradientMuted
                        role: "bodySmall"
                        lineHeightFactor: 0
                    }
                }
            }
        }
    }

    ParallelAnimation {
        id: pageEntrance
        NumberAnimation { target: page; property: "opacity"; from: 0; to: 1; duration: 500 }
        NumberAnimation { target: pageRise; property: "y"; from: splash.height * 0.1; to: 0; duration: 500; easing.type: Easing.OutCubic }
    }

    // The mark, then the title and tagline, then the pause: each step is
    // timed on the wall clock by the sequence, and an animation still short
    // of its end when its step is over is taken to it.
    NumberAnimation { id: logoIn; target: splash; property: "logoValue"; from: 0; to: 1; duration: 200 }
    NumberAnimation { id: titleIn; target: splash; property: "titleValue"; from: 0; to: 1; duration: 200 }
    SplashSequence {
        id: startSequence
        objectName: "splashSequence"
        onTitleStarted: {
            logoIn.complete()
            titleIn.start()
        }
        onPauseStarted: {
            titleIn.complete()
            dots.start()
        }
        onFinished: AppRoot.finishSplash(splash)
    }
    NumberAnimation {
        id: dots
        target: splash
        property: "dotsValue"
        from: 0
        to: 1
        duration: 200
        loops: Animation.Infinite
    }

    Component.onCompleted: {
        pageEntrance.start()
        logoIn.start()
        startSequence.start()
    }
}
