import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// The top app bar: centred title, optional back button, trailing actions.
Rectangle {
    id: bar
    property string title
    property bool showBack: true
    default property alias actions: trailing.data
    readonly property alias backButton: back
    signal backClicked()

    implicitHeight: 56
    color: AppTheme.appBarBackground

    ToolButton {
        FocusRing {}
        id: back
        objectName: "backButton"
        visible: bar.showBack
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        // Reached by Tab; a click leaves the keys where they were.
        focusPolicy: Qt.TabFocus
        contentItem: Icon { code: Icons.ArrowBack; color: AppTheme.appBarForeground }
        onClicked: bar.backClicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: qsTr("Back")
        Accessible.name: ToolTip.text
    }
    AppText {
        anchors.centerIn: parent
        width: parent.width - 2 * 64
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: bar.title
        role: "titleLarge"
        color: AppTheme.appBarForeground
        wrapMode: Text.NoWrap
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }
}
