import QtQuick
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Prayer

// One line of the day list: status dot, icon, name, badge and time.
Item {
    id: row
    property var entry: ({})
    property bool dark: AppTheme.dark
    property real pulse: 0
    readonly property bool isCurrent: entry.isCurrent === true
    readonly property bool isNext: entry.isNext === true
    readonly property bool isPassed: entry.isPassed === true
    readonly property color accent: entry.color !== undefined ? entry.color : "#2196F3"
    readonly property color dimmed: dark ? "#757575" : "#BDBDBD"
    readonly property color primaryText: dark ? "#E1E1E1" : "#212121"
    readonly property color grey: dark ? "#C4C4C4" : "#757575"
    readonly property real glow: 0.5 * Math.sin(2 * Math.PI * pulse) + 0.5

    implicitHeight: content.implicitHeight + 24 + (entry.isFirst ? 4 : 1) + (entry.isLast ? 4 : 1)

    Rectangle {
        id: background
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: row.entry.isFirst ? 4 : 1
        anchors.bottomMargin: row.entry.isLast ? 4 : 1
        radius: 8
        color: row.isCurrent ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, row.dark ? 0.12 : 0.08) : "transparent"

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12

            Item {
                Layout.preferredWidth: 10
                Layout.preferredHeight: 10
                Rectangle {
                    // Glow of the next prayer's dot: it breathes by scale and
                    // opacity, so the circle itself is never rebuilt.
                    anchors.centerIn: parent
                    visible: row.isNext || row.isCurrent
                    width: row.isNext ? 22 : 18
                    height: width
                    radius: width / 2
                    scale: row.isNext ? (10 + 12 * row.glow) / 22 : 1
                    opacity: row.isNext ? row.glow : 1
                    color: row.isNext ? Qt.rgba(0.298, 0.686, 0.314, 0.15)
                                      : Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.2)
                }
                Rectangle {
                    objectName: "statusDot"
                    anchors.centerIn: parent
                    width: row.isNext || row.isCurrent ? 10 : 8
                    height: width
                    radius: width / 2
                    color: row.isNext ? Qt.rgba(0.298, 0.686, 0.314, 0.2)
                         : row.isCurrent ? row.accent
                         : row.isPassed ? (row.dark ? "#616161" : "#E0E0E0") : "transparent"
                    border.width: row.isNext ? 2 : (row.isCurrent || row.isPassed ? 0 : 1.5)
                    border.color: row.isNext ? "#4CAF50" : (row.dark ? "#757575" : "#BDBDBD")
                }
            }
            Icon {
                name: row.entry.icon || "mosque"
                size: 22
                color: row.isPassed ? row.dimmed : row.accent
            }
            Text {
                Layout.fillWidth: true
                text: row.entry.name || ""
                textFormat: Text.PlainText
                font: AppTheme.textStyle(row.isCurrent || row.isNext ? 600 : 500, 16, 0)
                color: row.isPassed ? row.dimmed : row.primaryText
            }
            Rectangle {
                objectName: "rowBadge"
                visible: row.isCurrent || row.isNext
                readonly property color badgeColor: row.isCurrent ? row.accent : "#4CAF50"
                implicitWidth: badgeText.implicitWidth + 16
                implicitHeight: badgeText.implicitHeight + 6
                radius: 4
                color: Qt.rgba(badgeColor.r, badgeColor.g, badgeColor.b, 0.15)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: row.isCurrent ? "Current" : "Next"
                    textFormat: Text.PlainText
                    font: AppTheme.textStyle(600, 11, 0)
                    color: parent.badgeColor
                }
            }
            Text {
                text: row.entry.time || ""
                textFormat: Text.PlainText
                font: AppTheme.textStyle(row.isCurrent || row.isNext ? 600 : 500, 16, 0)
                color: row.isPassed ? row.dimmed : row.grey
            }
        }
    }
}
