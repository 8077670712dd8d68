import QtQuick
import QtQuick.Shapes
import Kaltor.Shell

// A small circular progress indicator: a three-quarter ring of `color`,
// `strokeWidth` wide, turning while `running` (the stock indicator's ring
// cannot be made thinner).
Item {
    id: spinner
    property color color: AppTheme.onGradient
    property real strokeWidth: 2
    property bool running: true

    implicitWidth: 20
    implicitHeight: 20

    Shape {
        id: ring
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: Math.max(0, ring.width / 2 - spinner.strokeWidth / 2)
                radiusY: Math.max(0, ring.height / 2 - spinner.strokeWidth / 2)
                startAngle: -90
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.running && spinner.visible
        }
    }
}
