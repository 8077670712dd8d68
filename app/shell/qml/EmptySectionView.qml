import QtQuick
import QtQuick.Layouts
import Kaltor.Shell

// Placeholder of a section without content.
Item {
    id: view
    property int type: AthkaarType.Athkaar

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 0
        Icon {
            Layout.alignment: Qt.AlignHCenter
            code: AthkaarType.icon(view.type)
            size: 64
            color: AppTheme.emptyStateIcon
        }
        AppText {
            Layout.topMargin: 16
            Layout.fillWidth: true
            role: "titleLarge"
            horizontalAlignment: Text.AlignHCenter
            text: AthkaarType.label(view.type)
        }
        AppText {
            Layout.topMargin: 8
            Layout.fillWidth: true
            role: "bodyMedium"
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.mutedText
            text: qsTr("No athkaar added yet for this category.")
        }
    }
}
