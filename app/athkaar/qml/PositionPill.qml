import QtQuick
import Kaltor.Shell

// "n / N" under the pager. Away from the first page it is tinted, shows a
// back-to-start icon and a tap (or Enter or Space once Tab reached it)
// returns to the first page.
Rectangle {
    id: pill
    property int page: 0
    property string text
    signal tapped()

    readonly property bool away: page > 0

    activeFocusOnTab: away
    border.width: activeFocus && InputMode.keyboard ? 2 : 0
    border.color: AppTheme.accent
    Accessible.role: away ? Accessible.Button : Accessible.StaticText
    Accessible.name: text
    Accessible.description: away ? qsTr("Position, back to the first item") : qsTr("Position")
    Accessible.onPressAction: if (away) tapped()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (!event.isAutoRepeat && pill.away) pill.tapped()
            event.accepted = true
        }
    }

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
            code: Icons.FirstPage
            size: 14
            color: AppTheme.accent
        }
        AppText {
            objectName: "positionText"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            role: "bodySmall"
            lineHeightFactor: 0
            color: AppTheme.mutedText
        }
    }
    TapHandler {
        enabled: pill.away
        onTapped: pill.tapped()
    }
}
