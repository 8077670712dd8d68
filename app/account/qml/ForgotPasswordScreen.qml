import QtQuick
import Kaltor.Shell
import Kaltor.Account

// "/forgot-password": asks for a reset link, then tells where it went.
AccountPage {
    id: page
    objectName: "forgotPasswordScreen"
    badgeCode: Icons.LockReset
    title: controller.emailSent ? qsTr("Check Your Email") : qsTr("Forgot Password?")
    subtitle: controller.emailSent ? qsTr("Password reset link sent") : qsTr("Don't worry, it happens to the best of us")

    property alias controller: controller

    EmailRequestController {
        id: controller
        kind: EmailRequestController.PasswordReset
        onMessage: (text, tone) => page.showMessage(text, tone)
        // (Its notify signal is `changed`: the outcome is said once.)
        onEmailSentChanged: if (emailSent && !page.outcomeShown) page.showOutcome(backToLogin)
    }
    outcomeParts: [sentTitle.text, sentTo.text, sentAddress.text, nextSteps.heading, nextSteps.body]

    Reveal {
        width: parent.width
        height: card.height
        delay: 800
        duration: 800
        fromY: 0.3
        GlassCard {
            id: card
            width: parent.width
            height: (controller.emailSent ? sent.implicitHeight : form.implicitHeight) + 48
            padding: 24
            animateEntrance: false
            Column {
                id: form
                visible: !controller.emailSent
                width: parent.width
                spacing: 24
                AppText {
                    width: parent.width
                    text: qsTr("Enter your email address and we'll send you a link to reset your password.")
                    wrapMode: Text.Wrap
                    role: "bodyLarge"
                    lineHeightFactor: 0
                }
                AccountField {
                    id: email
                    objectName: "emailField"
                    width: parent.width
                    label: qsTr("Email Address")
                    hint: qsTr("Enter your email address")
                    iconCode: Icons.Email
                    inputHints: Qt.ImhEmailCharactersOnly + Qt.ImhNoAutoUppercase
                    error: controller.emailError
                }
                GradientButton {
                    objectName: "primaryButton"
                    width: parent.width
                    text: qsTr("Send Reset Link")
                    iconCode: Icons.Send
                    busy: controller.isLoading
                    enabled: !controller.isLoading
                    onClicked: if (!controller.submit(email.text)) email.takeKeysOnError()
                }
            }
            Column {
                id: sent
                visible: controller.emailSent
                width: parent.width
                spacing: 16
                MessageCircle { anchors.horizontalCenter: parent.horizontalCenter; iconCode: Icons.MarkEmailRead }
                CardTitle { id: sentTitle; text: qsTr("Reset Link Sent!") }
                CardText { id: sentTo; text: qsTr("We've sent a password reset link to:") }
                CardText { id: sentAddress; text: controller.sentEmail; fontWeight: 600; fontLetterSpacing: 0; color: AppTheme.onSurface }
                NoteBox {
                    id: nextSteps
                    iconCode: Icons.Info
                    heading: qsTr("Next Steps:")
                    body: qsTr("• Check your email inbox\n• Click the reset link\n• Create a new password\n• The link expires in 60 minutes")
                }
            }
        }
    }

    Item { width: 1; height: 24 }

    Reveal {
        width: parent.width
        height: 48
        delay: 1200
        fromY: 0.3
        OutlinedBackButton {
            id: backToLogin
            width: parent.width
            text: qsTr("Back to Login")
            onClicked: Router.go(Router.Login)
        }
    }

    Component.onCompleted: focusOnArrival(email.input)
}
