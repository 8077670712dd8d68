import QtQuick
import Kaltor.Shell

// "n / N" under the pager. Away from the first page it is tinted, shows a
// back-to-start icon and a tap returns to the first page.
Rectangle {
    id: pill
    property int page: 0
    property string text
    signal tapped()

    readonly property bool away: page > 0

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: 6
    color: away ? Qt.alpha(AppTheme.accent, 0.08) : "transparent"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.away
            name: "first_page"
            size: 14
            color: AppTheme.accent
        }
        Text {
            objectName: "positionText"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: AppTheme.mutedText
        }
    }
    TapHandler {
        enabled: pill.away
        onTapped: pill.tapped()
    }
}
