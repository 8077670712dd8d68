import QtQuick
import Kaltor.Shell
import Kaltor.Account

// "/email-verification": where the verification link went, and a resend
// that opens after a 60 s countdown.
AccountPage {
    id: page
    objectName: "emailVerificationScreen"
    badgeCode: Icons.MarkEmailRead
    badgeSize: wide ? 140 : 120
    quickHeader: true
    title: qsTr("Check Your Email")

    property string email
    property alias controller: controller

    EmailVerificationController {
        id: controller
        email: page.email
        onMessage: (text, tone) => page.showMessage(text, tone)
    }

    Reveal {
        width: parent.width
        height: card.height
        delay: 800
        fromY: 0.3
        GlassCard {
            id: card
            width: parent.width
            height: body.implicitHeight + 48
            padding: 24
            animateEntrance: false
            Column {
                id: body
                width: parent.width
                spacing: 16
                Row {
                    spacing: 8
                    Icon { code: Icons.Email; size: 20; color: AppTheme.primary }
                    AppText {
                        text: qsTr("Verification email sent to:")
                        role: "titleSmall"
                        fontLetterSpacing: 0
                    }
                }
                AppText {
                    width: parent.width
                    text: page.email
                    wrapMode: Text.WrapAnywhere
                    role: "titleMedium"
                    fontWeight: 600
                    fontLetterSpacing: 0
                }
                CardText {
                    horizontalAlignment: Text.AlignLeft
                    text: qsTr("We've sent a verification link to your email address. Please check your inbox and click the link to verify your account.")
                }
                NoteBox {
                    tone: AppTheme.warning
                    iconCode: Icons.Info
                    heading: qsTr("Important:")
                    body: qsTr("• Check your spam folder if you don't see the email\n• The verification link expires in 24 hours\n• You must verify your email before logging in")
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
                objectName: "primaryButton"
                width: parent.width
                text: controller.resendCountdown < 1 ? qsTr("Resend Verification Email")
                                                     : qsTr("Resend in %1s").arg(controller.resendCountdown)
                iconCode: controller.resendCountdown < 1 ? Icons.Refresh : 0
                busy: controller.isResending
                enabled: controller.canResend
                onClicked: controller.resend()
            }
            OutlinedBackButton {
                id: backToLogin
                width: parent.width
                text: qsTr("Back to Login")
                onClicked: Router.go(Router.Login)
            }
        }
    }

    // The resend waits for its countdown: the keys start on the way back.
    Component.onCompleted: focusOnArrival(backToLogin)
}
