import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell
import Kaltor.Account

// "/login": e-mail and password, sign-in, and the ways to sign-up, password
// reset, the legal pages and the deletion request.
AccountPage {
    id: page
    objectName: "loginScreen"
    backFallback: Router.Home
    spacerLarge: 80
    spacerRegular: 64
    spacerCompact: 0.10
    badgeCode: Icons.AutoAwesome
    title: qsTr("Welcome Back!")
    subtitle: qsTr("Sign in to continue your journey")

    property alias controller: controller
    property bool rememberMe: false

    LoginController {
        id: controller
        onMessage: (text, tone) => page.showMessage(text, tone)
        onGoTo: (location, extra) => Router.go(location, extra)
    }

    function submit() {
        if (!controller.submit(email.text, password.text))
            email.takeKeysOnError() || password.takeKeysOnError()
    }

    Reveal {
        width: parent.width
        height: card.height
        delay: 800
        duration: 800
        fromY: 0.3
        GlassCard {
            id: card
            objectName: "formCard"
            width: parent.width
            height: form.implicitHeight + 48
            padding: 24
            animateEntrance: false
            Column {
                id: form
                width: parent.width
                spacing: 0
                AccountField {
                    id: email
                    objectName: "emailField"
                    width: parent.width
                    label: qsTr("Email")
                    hint: qsTr("Enter your email")
                    iconCode: Icons.Email
                    inputHints: Qt.ImhEmailCharactersOnly + Qt.ImhNoAutoUppercase
                    error: controller.emailError
                    input.focus: true
                    input.KeyNavigation.tab: password.input
                }
                Item { width: 1; height: 16 }
                AccountField {
                    id: password
                    objectName: "passwordField"
                    width: parent.width
                    label: qsTr("Password")
                    hint: qsTr("Enter your password")
                    iconCode: Icons.Lock
                    password: true
                    error: controller.passwordError
                }
                Item { width: 1; height: 12 }
                Item {
                    width: parent.width
                    height: Math.max(remember.implicitHeight, forgot.implicitHeight)
                    CheckBox {
                        id: remember
                        anchors.left: parent.left
                        anchors.leftMargin: -8
                        anchors.verticalCenter: parent.verticalCenter
                        checked: page.rememberMe
                        onToggled: page.rememberMe = checked
                        text: qsTr("Remember me")
                        font: AppTheme.textStyle(400, 12, 0.4)
                        Material.accent: AppTheme.primary
                    }
                    LinkButton {
                        id: forgot
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Forgot Password?")
                        size: 14
                        underline: false
                        textColor: AppTheme.primary
                        onClicked: Router.push(Router.ForgotPassword)
                    }
                }
                Item { width: 1; height: 24 }
                GradientButton {
                    objectName: "primaryButton"
                    width: parent.width
                    text: qsTr("Sign In")
                    busy: controller.isLoading
                    enabled: !controller.isLoading
                    onClicked: page.submit()
                }
            }
        }
    }

    Item { width: 1; height: 24 }

    Reveal {
        width: parent.width
        height: bottomRows.implicitHeight
        delay: 1400
        fromY: 0.3
        Column {
            id: bottomRows
            width: parent.width
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Don't have an account? ")
                    lineHeightFactor: 0
                    color: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.8)
                }
                LinkButton {
                    objectName: "signUpLink"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Sign Up")
                    size: 14
                    weight: 600
                    underline: false
                    onClicked: Router.go(Router.Signup)
                }
            }
            Item { width: 1; height: 12 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                LinkButton { objectName: "privacyLink"; text: qsTr("Privacy Policy"); onClicked: Router.push(Router.PrivacyPolicy) }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: " · "
                    lineHeightFactor: 0
                    color: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.7)
                }
                LinkButton { text: qsTr("Terms and Conditions"); onClicked: Router.push(Router.TermsAndConditions) }
            }
        }
    }

    Item { width: 1; height: 4 }

    LinkButton {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Delete my account")
        weight: 400
        letterSpacing: 0.4
        underline: false
        textColor: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.75)
        onClicked: Router.push(Router.RequestAccountDeletion)
    }

    Component.onCompleted: focusOnArrival(email.input)
}
