pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell
import Kaltor.Account

// "/confirm-account-deletion?token=…&email=…": deletes at once, once per
// opening of the link, and shows the outcome.
AccountPage {
    id: page
    objectName: "confirmAccountDeletionScreen"
    showHeader: false
    alwaysNarrow: true
    spacerLarge: 120
    spacerRegular: 100
    spacerCompact: 0.15

    property string email
    property string token
    property bool linkUsable: true
    property alias controller: confirmation
    // The outcome's title and text, as shown and as said.
    readonly property string outcomeTitle: confirmation.succeeded ? qsTr("Account deleted")
                                           : page.linkUsable ? qsTr("Deletion failed") : qsTr("Invalid or Expired Link")
    readonly property string outcomeDetail: confirmation.succeeded
                                            ? qsTr("Your account and all associated data have been permanently deleted.")
                                            : confirmation.failureMessage
    outcomeParts: [outcomeTitle, outcomeDetail]

    LinkConfirmationController {
        id: confirmation
        kind: LinkConfirmationController.AccountDeletion
        email: page.email
        token: page.token
        linkUsable: page.linkUsable
    }

    Column {
        width: parent.width
        spacing: 16
        visible: confirmation.isWaiting
        // Nothing takes the keys while it waits: a screen reader is told.
        Component.onCompleted: if (confirmation.isWaiting) Announcer.sayAll([waitingTitle.text, waitingText.text])
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: confirmation.isWaiting; Material.accent: AppTheme.onGradient }
        AppText {
            id: waitingTitle
            width: parent.width
            text: qsTr("Deleting your account…")
            horizontalAlignment: Text.AlignHCenter
            role: "titleLarge"
            fontSize: 20
            fontWeight: 600
            color: AppTheme.onGradient
            wrapMode: Text.NoWrap
        }
        AppText {
            id: waitingText
            width: parent.width
            text: qsTr("Please wait. Do not close this page.")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeightFactor: 0
            color: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.9)
        }
    }

    // The outcome, made when the answer arrives so that its entrance plays
    // then (one row while there is an answer, none while waiting).
    Repeater {
        model: confirmation.isWaiting ? 0 : 1
        delegate: Column {
            width: parent ? parent.width : 0
            spacing: 16
            Component.onCompleted: page.showOutcome(outcomeButton)
            Reveal {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                grow: true
                delay: 100
                duration: 400
                Rectangle {
                    width: 80
                    height: 80
                    radius: 40
                    color: confirmation.succeeded ? AppTheme.success : AppTheme.error
                    Icon {
                        anchors.centerIn: parent
                        code: confirmation.succeeded ? Icons.Check : Icons.ErrorOutline
                        size: 40
                        color: AppTheme.onGradient
                    }
                }
            }
            Reveal {
                width: parent.width
                height: title.implicitHeight
                delay: 200
                duration: 400
                fromY: 0.2
                AppText {
                    id: title
                    width: parent.width
                    text: page.outcomeTitle
                    horizontalAlignment: Text.AlignHCenter
                    role: "headlineSmall"
                    fontWeight: 600
                    color: AppTheme.onGradient
                    wrapMode: Text.NoWrap
                }
            }
            Reveal {
                width: parent.width
                height: detail.implicitHeight
                delay: 300
                duration: 400
                fromY: 0.2
                AppText {
                    id: detail
                    objectName: "outcomeText"
                    width: parent.width
                    text: page.outcomeDetail
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    lineHeightFactor: 0
                    color: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.9)
                }
            }
            Reveal {
                width: parent.width
                height: 48
                delay: 400
                duration: 400
                fromY: 0.2
                GradientButton {
                    id: outcomeButton
                    width: parent.width
                    text: confirmation.succeeded ? qsTr("Back to sign in") : qsTr("Request new link")
                    iconCode: confirmation.succeeded ? Icons.Login : Icons.Refresh
                    onClicked: Router.go(confirmation.succeeded ? Router.Login : Router.RequestAccountDeletion)
                }
            }
            Reveal {
                visible: !confirmation.succeeded
                width: parent.width
                height: backLink.implicitHeight
                delay: 500
                duration: 400
                fromY: 0.2
                LinkButton {
                    id: backLink
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Back to sign in")
                    size: 14
                    underline: false
                    onClicked: Router.go(Router.Login)
                }
            }
        }
    }

    Component.onCompleted: confirmation.start()
}
