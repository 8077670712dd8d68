import QtQuick
import Kaltor.Shell
import Kaltor.Account

// "/request-account-deletion": mails a deletion link for an address.
AccountPage {
    id: page
    objectName: "requestAccountDeletionScreen"
    spacerCompact: 0.08
    badgeCode: Icons.PersonRemove
    title: controller.emailSent ? qsTr("Check Your Email") : qsTr("Delete Account")
    subtitle: controller.emailSent ? qsTr("Deletion link sent") : qsTr("Request a link to permanently delete your account and data")

    property alias controller: controller

    EmailRequestController {
        id: controller
        kind: EmailRequestController.AccountDeletion
        onMessage: (text, tone) => page.showMessage(text, tone)
        // (Its notify signal is `changed`: the outcome is said once.)
        onEmailSentChanged: if (emailSent && !page.outcomeShown) page.showOutcome(back)
    }
    outcomeParts: [sentTitle.text, sentText.text]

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
                    text: qsTr("Enter the email address of the account you want to delete. We'll send a secure link to that email. Clicking the link will permanently delete the account and all associated data.")
                    wrapMode: Text.Wrap
                    role: "bodyLarge"
                }
                AccountField {
                    id: email
                    objectName: "emailField"
                    width: parent.width
                    label: qsTr("Email address")
                    hint: qsTr("Enter your email address")
                    iconCode: Icons.Email
                    inputHints: Qt.ImhEmailCharactersOnly + Qt.ImhNoAutoUppercase
                    error: controller.emailError
                }
                GradientButton {
                    objectName: "primaryButton"
                    width: parent.width
                    text: qsTr("Send deletion link")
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
                spacing: 0
                MessageCircle { anchors.horizontalCenter: parent.horizontalCenter; iconCode: Icons.MarkEmailRead }
                Item { width: 1; height: 24 }
                CardTitle { id: sentTitle; text: qsTr("Check your email") }
                Item { width: 1; height: 12 }
                CardText {
                    id: sentText
                    text: qsTr("If an account exists for %1, we've sent a link to permanently delete it. The link expires in 60 minutes.").arg(controller.sentEmail)
                }
            }
        }
    }

    Item { width: 1; height: 24 }

    Reveal {
        width: parent.width
        height: back.implicitHeight
        delay: 1000
        fromY: 0.2
        LinkButton {
            id: back
            objectName: "backToSignIn"
            anchors.horizontalCenter: parent.horizontalCenter
            iconCode: Icons.ArrowBack
            text: qsTr("Back to sign in")
            size: 14
            underline: false
            onClicked: Router.go(Router.Login)
        }
    }

    Component.onCompleted: focusOnArrival(email.input)
}
