import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Prayer

// The "Qibla" tab: the compass with the dial turned against the heading and
// the needle at the bearing to the Kaaba.
Item {
    id: view
    property bool isActive: false
    readonly property color amber: AppTheme.caution
    readonly property color alignedColor: PrayerStyle.alignedColor
    property alias controller: ctl
    property real glow: 0
    // Driven by their animations only (0 at rest).
    property real ripple
    property real calibration
    property real entrance: 0
    readonly property real entranceScale: PrayerStyle.qiblaEntranceScale(entrance)
    readonly property real entranceFade: PrayerStyle.qiblaEntranceFade(entrance)

    QiblaFinderController {
        id: ctl
        active: view.isActive
        onLocationDialogRequested: (icon, message) => locationDialog.ask(icon, message)
        onEntranceRequested: entranceAnimation.restart()
    }

    // Only while the compass is on screen.
    readonly property bool compassShown: isActive && visible && compassLayout.visible
    // The glows breathe over two seconds; fifteen steps a second look as
    // smooth on so faint a glow and let the window render a quarter as often
    // as at the display's rate.
    Timer {
        objectName: "qiblaGlowTimer"
        interval: 66
        repeat: true
        running: view.compassShown
        onTriggered: view.glow = (Date.now() % 2000) / 2000
    }
    NumberAnimation on ripple {
        from: 0; to: 1; duration: 2500; loops: Animation.Infinite
        running: ctl.rippleRunning && view.compassShown
        onRunningChanged: if (!running) view.ripple = 0
    }
    NumberAnimation on calibration {
        from: 0; to: 1; duration: 3000; loops: Animation.Infinite
        running: ctl.calibrationRunning && view.compassShown
    }
    NumberAnimation { id: entranceAnimation; target: view; property: "entrance"; from: 0; to: 1; duration: 800 }

    LocationAccessDialog {
        id: locationDialog
        parent: Overlay.overlay
        onAnswered: allow => ctl.answerLocationDialog(allow)
    }

    Column {
        objectName: "qiblaLoading"
        visible: ctl.loading
        anchors.centerIn: parent
        spacing: 16
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            running: parent.visible
        }
        AppText {
            text: qsTr("Finding Qibla direction…")
            role: "headlineSmall"
            fontSize: 14
            color: AppTheme.mutedText
        }
    }

    ColumnLayout {
        objectName: "qiblaError"
        visible: !ctl.loading && ctl.errorText !== ""
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 16
        Icon {
            Layout.alignment: Qt.AlignHCenter
            code: Icons.ExploreOff
            size: 64
            color: AppTheme.errorStateIcon
            opacity: 0.6
        }
        AppText {
            objectName: "qiblaErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: ctl.errorText
            role: "headlineSmall"
            fontSize: 16
        }
        FilledButton {
            objectName: "qiblaTryAgain"
            Layout.alignment: Qt.AlignHCenter
            iconCode: Icons.Refresh
            text: qsTr("Try again")
            onClicked: ctl.tryAgain()
        }
    }

    Item {
        id: compassLayout
        objectName: "qiblaCompass"
        visible: !ctl.loading && ctl.errorText === ""
        anchors.fill: parent
        // Everything in the column except the compass square.
        readonly property real chrome: 24 + calibrationSlot.height + 24 + 24 + headingColumn.height
        // 0.72 of the shorter side, made smaller only where the column would
        // not fit the height otherwise.
        readonly property real dialSize: Math.max(0, Math.min(0.72 * Math.min(width, height), height - chrome - 24))
        readonly property real outerSize: dialSize + 24

        Column {
            anchors.centerIn: parent
            spacing: 0

            Item {
                width: compassLayout.width
                height: 24
                AppText {
                    id: qiblaStatus
                    objectName: "qiblaStatus"
                    anchors.centerIn: parent
                    horizontalAlignment: Text.AlignHCenter
                    text: ctl.aligned ? qsTr("Aligned!") : qsTr("Point your device toward the Qibla")
                    fontWeight: ctl.aligned ? 600 : 400
                    fontSize: ctl.aligned ? 16 : 14
                    fontLetterSpacing: 0
                    lineHeightFactor: 0
                    wrapMode: Text.NoWrap
                    color: ctl.aligned ? view.alignedColor : AppTheme.mutedText
                    Behavior on text {
                        SequentialAnimation {
                            NumberAnimation { target: statusScale; property: "s"; to: 0.8; duration: 150 }
                            PropertyAction {}
                            NumberAnimation { target: statusScale; property: "s"; to: 1; duration: 150; easing.type: Easing.OutBack }
                        }
                    }
                    QtObject { id: statusScale; property real s: 1 }
                    scale: statusScale.s
                    opacity: (statusScale.s - 0.8) / 0.2
                }
            }

            Item {
                id: calibrationSlot
                width: compassLayout.width
                height: calibrationCard.visible ? calibrationCard.height + 12 : 0
            Rectangle {
                id: calibrationCard
                objectName: "calibrationCard"
                visible: ctl.needsCalibration
                x: 24
                y: 12
                width: compassLayout.width - 48
                height: visible ? calibrationColumn.implicitHeight + 24 : 0
                radius: 12
                color: AppTheme.cautionContainer
                border.width: 1
                border.color: Qt.rgba(view.amber.r, view.amber.g, view.amber.b, 0.3)
                ColumnLayout {
                    id: calibrationColumn
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    RowLayout {
                        spacing: 8
                        Icon { code: Icons.CompassCalibration; size: 20; color: view.amber }
                        AppText {
                            Layout.fillWidth: true
                            text: qsTr("Compass calibration needed")
                            role: "titleSmall"
                            fontWeight: 600
                            fontLetterSpacing: 0
                            color: view.amber
                            wrapMode: Text.NoWrap
                        }
                        Icon {
                            id: dismissCalibration
                            code: Icons.Close
                            size: 18
                            color: AppTheme.mutedText
                            activeFocusOnTab: true
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTr("Dismiss")
                            Accessible.onPressAction: ctl.dismissCalibration()
                            Keys.onPressed: (event) => {
                                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                                    ctl.dismissCalibration()
                                    event.accepted = true
                                }
                            }
                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: -3
                                radius: width / 2
                                color: "transparent"
                                visible: dismissCalibration.activeFocus && InputMode.keyboard
                                border.width: 2
                                border.color: AppTheme.accent
                            }
                            TapHandler { onTapped: ctl.dismissCalibration() }
                        }
                    }
                    RowLayout {
                        spacing: 12
                        FigureEightPainter {
                            Layout.preferredWidth: 48
                            Layout.preferredHeight: 48
                            progress: view.calibration
                            color: view.amber
                        }
                        AppText {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: qsTr("Move your device in a figure-8 pattern to calibrate the compass sensor.")
                            role: "headlineSmall"
                            fontSize: 12
                            color: AppTheme.mutedText
                        }
                    }
                }
            }
            }

            Item { width: 1; height: 24 }

            Item {
                width: compassLayout.width
                height: compassLayout.outerSize
                Item {
                    id: compass
                    objectName: "qiblaDial"
                    anchors.centerIn: parent
                    width: compassLayout.outerSize
                    height: compassLayout.outerSize
                    // The drawing is named, and read with what it shows; a
                    // stop of the Tab order.
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTr("Qibla compass")
                    Accessible.description: qsTr("%1. %2. %3").arg(qiblaStatus.text).arg(ctl.headingText).arg(ctl.bearingText)
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: 2
                        border.color: AppTheme.accent
                        visible: compass.activeFocus && InputMode.keyboard
                        z: 1
                    }
                    opacity: view.entranceFade
                    scale: view.entranceScale
                    clip: true
                    // Each picture is painted once; the glows pulse by opacity
                    // or scale, the dial and needle turn by rotation.
                    StarryDiscPainter {
                        id: discGlow
                        anchors.fill: parent
                        visible: ctl.aligned
                        part: StarryDiscPainter.Glow
                        aligned: true
                        opacity: discGlow.glowOpacity(view.glow)
                    }
                    StarryDiscPainter {
                        anchors.fill: parent
                        part: StarryDiscPainter.Disc
                        aligned: ctl.aligned
                    }
                    AlignmentRipplePainter {
                        anchors.fill: parent
                        visible: ctl.aligned
                        phase: view.ripple
                        baseRadius: compassLayout.dialSize / 2 - 4
                    }
                    CompassDialPainter {
                        id: dialGlow
                        anchors.centerIn: parent
                        width: compassLayout.dialSize
                        height: compassLayout.dialSize
                        part: CompassDialPainter.Glow
                        accentColor: ctl.aligned ? view.alignedColor : AppTheme.accentSoft
                        opacity: dialGlow.glowOpacity(view.glow)
                    }
                    CompassDialPainter {
                        objectName: "compassDial"
                        part: CompassDialPainter.Dial
                        anchors.centerIn: parent
                        width: compassLayout.dialSize
                        height: compassLayout.dialSize
                        rotation: -ctl.heading
                        accentColor: ctl.aligned ? view.alignedColor : AppTheme.accentSoft
                        tickColor: AppTheme.compassTick
                        northColor: AppTheme.compassNorth
                        cardinalLabelColor: AppTheme.compassCardinal
                        intercardinalLabelColor: AppTheme.compassIntercardinal
                        aligned: ctl.aligned
                    }
                    // 18 px wide with a 10 px soft edge on each side.
                    QiblaNeedlePainter {
                        objectName: "qiblaNeedle"
                        anchors.centerIn: parent
                        width: 36
                        height: compassLayout.dialSize
                        dialSize: compassLayout.dialSize
                        rotation: ctl.relativeAngle
                        part: QiblaNeedlePainter.Needle
                    }
                    // The halo (radius 10 at rest, blurred by 6) and the hub
                    // are round and stay upright at the centre.
                    QiblaNeedlePainter {
                        id: needleHalo
                        anchors.centerIn: parent
                        width: 64
                        height: 64
                        part: QiblaNeedlePainter.Halo
                        aligned: ctl.aligned
                        scale: needleHalo.haloScale(view.glow)
                    }
                    QiblaNeedlePainter {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        part: QiblaNeedlePainter.Hub
                    }
                }
            }

            Item { width: 1; height: 24 }

            Column {
                id: headingColumn
                width: compassLayout.width
                opacity: view.entranceFade
                spacing: 4
                AppText {
                    objectName: "headingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: ctl.headingText
                    role: "headlineSmall"
                    fontWeight: 300
                    lineHeight: 1.0
                }
                AppText {
                    objectName: "bearingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: ctl.bearingText
                    role: "headlineSmall"
                    fontSize: 12
                    color: AppTheme.mutedText
                }
            }
        }
    }
}
