import QtQuick
import QtQuick.Controls
import Kaltor.Shell
import Kaltor.Account

// "/email-verification-success?userId=…&hash=…": verifies at once, once.
AccountPage {
    id: page
    objectName: "emailVerificationSuccessScreen"
    spacerLarge: 96
    spacerRegular: 72
    spacerCompact: 0.15
    badgeCode: Icons.AutoAwesome

    property string userId
    property string hash
    property bool linkUsable: true
    property alias controller: controller

    LinkConfirmationController {
        id: controller
        kind: LinkConfirmationController.EmailVerification
        userId: page.userId
        hash: page.hash
        linkUsable: page.linkUsable
        // (Its notify signal is `changed`: the outcome is said once.)
        onIsWaitingChanged: if (!isWaiting && !page.outcomeShown) page.showOutcome(nextButton)
    }
    outcomeParts: [outcomeTitle.text, outcomeText.text]

    Reveal {
        width: parent.width
        height: card.height
        delay: 800
        fromY: 0.3
        GlassCard {
            id: card
            width: parent.width
            objectName: "outcomeCard"
            // A waiting view has more room around it than an outcome.
            padding: controller.isWaiting ? 32 : 24
            height: body.implicitHeight + 2 * padding
            animateEntrance: false
            Column {
                id: body
                width: parent.width
                spacing: 16
                BusyIndicator { visible: controller.isWaiting; running: visible; anchors.horizontalCenter: parent.horizontalCenter }
                CardText { visible: controller.isWaiting; text: qsTr("Verifying your email...") }
                MessageCircle {
                    visible: !controller.isWaiting
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconCode: controller.succeeded ? Icons.TaskAlt : Icons.ErrorOutline
                    tone: controller.succeeded ? AppTheme.success : AppTheme.error
                }
                CardTitle {
                    id: outcomeTitle
                    visible: !controller.isWaiting
                    text: controller.succeeded ? qsTr("Email Verified!")
                          : page.linkUsable ? qsTr("Verification Failed") : qsTr("Invalid or Expired Link")
                }
                CardText {
                    id: outcomeText
                    objectName: "outcomeText"
                    visible: !controller.isWaiting
                    text: controller.succeeded
                          ? qsTr("Your email has been successfully verified. You can now access all features of the app.")
                          : controller.failureMessage
                }
            }
        }
    }

    Item { width: 1; height: 24 }

    Reveal {
        width: parent.width
        height: rows.implicitHeight
        delay: 1200
        fromY: 0.3
        Column {
            id: rows
            width: parent.width
            spacing: 12
            GradientButton {
                id: nextButton
                objectName: "primaryButton"
                visible: !controller.isWaiting
                width: parent.width
                text: controller.succeeded ? qsTr("Continue to Login") : qsTr("Request New Verification")
                iconCode: controller.succeeded ? Icons.Login : Icons.Refresh
                onClicked: Router.go(Router.Login)
            }
            OutlinedBackButton {
                width: parent.width
                text: qsTr("Back to Login")
                onClicked: Router.go(Router.Login)
            }
        }
    }

    Component.onCompleted: controller.start()
}
