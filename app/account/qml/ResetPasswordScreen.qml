import QtQuick
import QtQuick.Controls
import Kaltor.Shell
import Kaltor.Account

// "/reset-password?token=…&email=…": sets a new password for the link's address.
AccountPage {
    id: page
    objectName: "resetPasswordScreen"
    spacerLarge: 72
    spacerRegular: 56
    spacerCompact: 0.05
    badgeCode: Icons.LockReset
    title: qsTr("Reset Password")
    subtitle: qsTr("Create a new password for your account")

    property string email
    property string token
    property bool linkUsable: true
    property alias controller: controller

    ResetPasswordController {
        id: controller
        email: page.email
        token: page.token
        linkUsable: page.linkUsable
        onMessage: (text, tone) => page.showMessage(text, tone)
        onSucceeded: success.open()
    }

    Reveal {
        width: parent.width
        height: card.height
        delay: 800
        duration: 600
        fromY: 0.3
        GlassCard {
            id: card
            width: parent.width
            height: (controller.isValidating ? waiting.implicitHeight
                     : controller.isValidLink ? form.implicitHeight : unusable.implicitHeight)
                    + (controller.isValidating ? 64 : 48)
            padding: controller.isValidating ? 32 : 24
            animateEntrance: false
            Column {
                id: waiting
                visible: controller.isValidating
                width: parent.width
                spacing: 16
                BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: controller.isValidating }
                CardText { text: qsTr("Validating reset link...") }
            }
            // A link that may not be used: no form, a way to a new link.
            Column {
                id: unusable
                objectName: "unusableLinkView"
                visible: !controller.isValidating && !controller.isValidLink
                width: parent.width
                spacing: 16
                MessageCircle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconCode: Icons.ErrorOutline
                    tone: AppTheme.error
                }
                CardTitle { text: qsTr("Invalid or Expired Link") }
                CardText { text: qsTr("This password reset link is invalid or has expired. Please request a new one.") }
                GradientButton {
                    width: parent.width
                    text: qsTr("Request New Link")
                    iconCode: Icons.Refresh
                    onClicked: Router.go(Router.ForgotPassword)
                }
            }
            Column {
                id: form
                visible: !controller.isValidating && controller.isValidLink
                width: parent.width
                spacing: 16
                NoteBox {
                    iconCode: Icons.Email
                    heading: qsTr("Resetting password for:")
                    body: page.email
                }
                AccountField {
                    id: password
                    objectName: "passwordField"
                    width: parent.width
                    label: qsTr("New Password")
                    hint: qsTr("Enter your new password")
                    iconCode: Icons.Lock
                    password: true
                    error: controller.passwordError
                }
                AccountField {
                    id: confirm
                    objectName: "confirmField"
                    width: parent.width
                    label: qsTr("Confirm New Password")
                    hint: qsTr("Confirm your new password")
                    iconCode: Icons.Lock
                    password: true
                    error: controller.confirmError
                }
                GradientButton {
                    objectName: "primaryButton"
                    width: parent.width
                    text: qsTr("Reset Password")
                    iconCode: Icons.LockReset
                    busy: controller.isLoading
                    enabled: !controller.isLoading
                    onClicked: if (!controller.submit(password.text, confirm.text)) password.takeKeysOnError() || confirm.takeKeysOnError()
                }
            }
        }
    }

    AppDialog {
        id: success
        objectName: "resetSuccessDialog"
        title: qsTr("Success!")
        closePolicy: Popup.NoAutoClose
        // A screen reader reads the dialog as the keys come to its button.
        onOpened: goToLogin.forceActiveFocus()
        width: Math.min(400, page.width - 32)
        header: Row {
            padding: 24
            spacing: 8
            Icon { code: Icons.TaskAlt; size: 24; color: AppTheme.success }
            AppText {
                text: qsTr("Success!")
                role: "titleLarge"
                fontSize: 20
                fontWeight: 600
                color: AppTheme.success
            }
        }
        contentItem: AppText {
            text: qsTr("Your password has been reset successfully. You can now log in with your new password.")
            wrapMode: Text.Wrap
            lineHeightFactor: 0
        }
        footer: Item {
            implicitHeight: 80
            GradientButton {
                id: goToLogin
                anchors.centerIn: parent
                width: parent.width - 48
                text: qsTr("Go to Login")
                onClicked: {
                    success.close()
                    Router.go(Router.Login)
                }
            }
        }
    }

    Component.onCompleted: controller.start()
}
