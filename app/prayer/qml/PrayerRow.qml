import QtQuick
import QtQuick.Layouts
import Kaltor.Shell
import Kaltor.Prayer

// One line of the day list: status dot, icon, name, badge and time. The
// values are the roles of the controller's day list.
Item {
    id: row
    objectName: "prayerDayRow"
    required property string name
    required property string time
    required property int icon
    required property color accent
    required property bool isCurrent
    required property bool isNext
    required property bool isPassed
    required property bool isFirst
    required property bool isLast
    property real pulse: 0
    readonly property bool dark: AppTheme.dark
    readonly property color nextColor: PrayerStyle.nextPrayerColor
    readonly property real glow: 0.5 * Math.sin(2 * Math.PI * pulse) + 0.5

    implicitHeight: content.implicitHeight + 24 + (isFirst ? 4 : 1) + (isLast ? 4 : 1)

    // A stop of the Tab order, read as one line: its name, its badge and
    // its time.
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: row.isCurrent || row.isNext ? qsTr("%1, %2, %3").arg(row.name).arg(badgeText.text).arg(row.time)
                                                 : qsTr("%1, %2").arg(row.name).arg(row.time)
    Rectangle {
        anchors.fill: background
        anchors.margins: -2
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: AppTheme.accent
        visible: row.activeFocus && InputMode.keyboard
    }

    Rectangle {
        id: background
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: row.isFirst ? 4 : 1
        anchors.bottomMargin: row.isLast ? 4 : 1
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
                    color: row.isNext ? Qt.rgba(row.nextColor.r, row.nextColor.g, row.nextColor.b, 0.15)
                                      : Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.2)
                }
                Rectangle {
                    objectName: "statusDot"
                    anchors.centerIn: parent
                    width: row.isNext || row.isCurrent ? 10 : 8
                    height: width
                    radius: width / 2
                    color: row.isNext ? Qt.rgba(row.nextColor.r, row.nextColor.g, row.nextColor.b, 0.2)
                         : row.isCurrent ? row.accent
                         : row.isPassed ? AppTheme.inactiveIndicator : "transparent"
                    border.width: row.isNext ? 2 : (row.isCurrent || row.isPassed ? 0 : 1.5)
                    border.color: row.isNext ? row.nextColor : AppTheme.dimmedContent
                }
            }
            Icon {
                code: row.icon
                size: 22
                color: row.isPassed ? AppTheme.dimmedContent : row.accent
            }
            AppText {
                Layout.fillWidth: true
                text: row.name
                role: "titleMedium"
                fontWeight: row.isCurrent || row.isNext ? 600 : 500
                fontLetterSpacing: 0
                color: row.isPassed ? AppTheme.dimmedContent : AppTheme.onSurface
                wrapMode: Text.NoWrap
            }
            Rectangle {
                id: badge
                objectName: "rowBadge"
                visible: row.isCurrent || row.isNext
                readonly property color badgeColor: row.isCurrent ? row.accent : row.nextColor
                implicitWidth: badgeText.implicitWidth + 16
                implicitHeight: badgeText.implicitHeight + 6
                radius: 4
                color: Qt.rgba(badgeColor.r, badgeColor.g, badgeColor.b, 0.15)
                AppText {
                    id: badgeText
                    anchors.centerIn: parent
                    text: row.isCurrent ? qsTr("Current") : qsTr("Next")
                    role: "labelSmall"
                    fontWeight: 600
                    fontLetterSpacing: 0
                    color: badge.badgeColor
                }
            }
            AppText {
                text: row.time
                role: "titleMedium"
                fontWeight: row.isCurrent || row.isNext ? 600 : 500
                fontLetterSpacing: 0
                color: row.isPassed ? AppTheme.dimmedContent : AppTheme.mutedText
            }
        }
    }
}
