import QtQuick
import Kaltor.Shell

// A route whose screen is not part of the application yet.
Rectangle {
    id: page
    property string title
    color: AppTheme.background

    AppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: page.title
        onBackClicked: Router.popOrGo("/athkaar")
    }
    AppText {
        anchors.centerIn: parent
        role: "bodyLarge"
        color: AppTheme.onSurfaceVariant
        text: page.title
    }
}
