import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kaltor.Shell

// One entry of the settings list: a card holding an icon, a title, an
// optional subtitle and an optional trailing element. Without an action it
// is shown disabled.
ItemDelegate {
    id: tile
    property int iconCode
    property string title
    property string subtitle
    property bool busy: false
    property bool hasAction: true

    enabled: hasAction
    hoverEnabled: true
    padding: 0
    implicitHeight: Math.max(56, implicitContentHeight + 16)
    Accessible.name: title
    Accessible.description: subtitle
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 12
        color: tile.down ? AppTheme.cardPressed : (tile.hovered ? AppTheme.cardHover : AppTheme.cardColor)
        border.width: tile.visualFocus ? 2 : 1
        border.color: tile.visualFocus ? AppTheme.primary : AppTheme.divider
    }

    contentItem: RowLayout {
        spacing: 16
        Item { Layout.preferredWidth: 0 }
        Icon {
            opacity: tile.enabled ? 1 : 0.45
            code: tile.iconCode
            color: AppTheme.iconColor
            Layout.preferredWidth: size
            Layout.preferredHeight: size
            Layout.alignment: Qt.AlignVCenter
        }
        ColumnLayout {
            opacity: tile.enabled ? 1 : 0.45
            spacing: 2
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            AppText {
                objectName: "tileTitle"
                role: "bodyMedium"
                text: tile.title
                color: AppTheme.onSurface
                Layout.fillWidth: true
            }
            AppText {
                objectName: "tileSubtitle"
                visible: tile.subtitle.length > 0
                role: "bodySmall"
                text: tile.subtitle
                color: AppTheme.onSurfaceVariant
                Layout.fillWidth: true
            }
        }
        BusyIndicator {
            objectName: "tileBusy"
            visible: tile.busy
            running: tile.busy
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            Layout.alignment: Qt.AlignVCenter
        }
        Item { Layout.preferredWidth: 0 }
    }
}
