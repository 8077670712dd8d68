pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// The frame of the privacy-policy and terms screens. Back pops when it can,
// otherwise goes to the sign-in screen.
Rectangle {
    id: screen
    property string title
    // The sections: their `heading` and `content`.
    property ListModel sections: ListModel {}
    color: AppTheme.background
    // A form named after its title, which a screen reader says as the keys
    // come in: to the back button, the page's first control.
    Accessible.role: Accessible.Form
    Accessible.name: title
    Component.onCompleted: bar.backButton.forceActiveFocus()

    function back() { Router.popOrGo(Router.Login) }

    Shortcut {
        sequences: StandardKeys.pageBack
        // Also while it comes in: a quick Esc after Back or a dialog is not lost.
        enabled: screen.StackView.status === StackView.Active || screen.StackView.status === StackView.Activating
        onActivated: screen.back()
    }

    AppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.title
        onBackClicked: screen.back()
    }
    ScrollView {
        id: scroll
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth
        clip: true

        Column {
            width: Math.min(scroll.availableWidth - 32, 900)
            x: Math.round((scroll.availableWidth - width) / 2)
            y: 16
            Repeater {
                model: screen.sections
                LegalSection {
                    required property string heading
                    required property string content
                    objectName: "legalSection"
                    width: parent.width
                    title: heading
                    body: content
                }
            }
            Item { width: 1; height: 24 }
        }
    }
}
