import QtQuick
import Kaltor.Shell

// What a list or pane shows when it has nothing to show: a large glyph, a
// title and an optional line under it, centred in the width it is given.
// Items declared inside (a button, say) follow the texts.
Column {
    id: emptyState
    property int icon: 0
    property string title
    property string body
    property real iconSize: 48
    property color iconColor: AppTheme.emptyIcon
    property string titleRole: "titleMedium"
    property color titleColor: AppTheme.onSurface
    property string bodyRole: "bodyMedium"
    property color bodyColor: AppTheme.mutedText

    spacing: 8

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: emptyState.icon !== 0
        code: emptyState.icon
        size: emptyState.iconSize
        color: emptyState.iconColor
    }
    // Short texts: they keep the font's own line height.
    AppText {
        objectName: "emptyStateTitle"
        width: emptyState.width - emptyState.leftPadding - emptyState.rightPadding
        role: emptyState.titleRole
        lineHeightFactor: 0
        horizontalAlignment: Text.AlignHCenter
        color: emptyState.titleColor
        text: emptyState.title
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    AppText {
        objectName: "emptyStateBody"
        visible: emptyState.body !== ""
        width: emptyState.width - emptyState.leftPadding - emptyState.rightPadding
        role: emptyState.bodyRole
        lineHeightFactor: 0
        horizontalAlignment: Text.AlignHCenter
        color: emptyState.bodyColor
        text: emptyState.body
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
