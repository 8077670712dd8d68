import QtQuick
import Kaltor.Shell

// Stored collections that cannot be read: where they are kept unchanged, and
// the way on, a new list that keeps a copy of them beside that file.
Column {
    id: notice
    // The file that holds them, as the user's system writes paths.
    property string storedFile
    property bool busy: false
    signal startNewList()

    // Gives the keys to "Start a New List".
    function takeKeys() { startButton.forceActiveFocus() }

    spacing: 8
    Icon { anchors.horizontalCenter: parent.horizontalCenter; code: Icons.ErrorOutline; size: 48; color: AppTheme.error }
    AppText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("Your saved collections could not be read")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        role: "titleMedium"
    }
    AppText {
        objectName: "unreadableFile"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        text: qsTr("They are kept unchanged in %1").arg(notice.storedFile)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        lineHeightFactor: 0
        color: AppTheme.mutedText
    }
    AppText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("A new list keeps a copy of them beside that file.")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        role: "bodySmall"
        lineHeightFactor: 0
        color: AppTheme.mutedText
    }
    Item { width: 1; height: 8 }
    FilledButton {
        id: startButton
        objectName: "startNewListButton"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Start a New List")
        iconCode: Icons.Add
        fillColor: AppTheme.selection
        labelColor: AppTheme.onSelection
        enabled: !notice.busy
        onClicked: notice.startNewList()
    }
}
