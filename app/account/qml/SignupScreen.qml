import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell
import Kaltor.Account

// "/signup": full name, e-mail, password and its confirmation, the terms
// box, and account creation; success leads to the verification screen.
AccountPage {
    id: page
    objectName: "signupScreen"
    spacerLarge: 72
    spacerRegular: 56
    spacerCompact: 0.05
    headerGap: 24
    badgeCode: Icons.AutoAwesome
    title: qsTr("Create Account")
    subtitle: qsTr("Join us and start your journey")

    property alias controller: controller
    property bool agreeToTerms: false

    SignupController {
        id: controller
        onMessage: (text, tone) => page.showMessage(text, tone)
        onGoTo: (location, extra) => Router.go(location, extra)
    }

    function submit() {
        if (controller.submit(name.text, email.text, password.text, confirm.text, page.agreeToTerms))
            return
        if (!(name.takeKeysOnError() || email.takeKeysOnError() || password.takeKeysOnError() || confirm.takeKeysOnError())
            && !page.agreeToTerms)
            terms.forceActiveFocus()
    }

    Reveal {
        width: parent.width
        height: card.height
        delay: 800
        duration: 800
        fromY: 0.3
        GlassCard {
            id: card
            width: parent.width
            height: form.implicitHeight + 48
            padding: 24
            animateEntrance: false
            // Fields 16 apart, 24 before the button.
            Column {
                id: form
                width: parent.width
                spacing: 0
                AccountField {
                    id: name
                    objectName: "nameField"
                    width: parent.width
                    label: qsTr("Full Name")
                    hint: qsTr("Enter your full name")
                    iconCode: Icons.Person
                    error: controller.nameError
                }
                Item { width: 1; height: 16 }
                AccountField {
                    id: email
                    objectName: "emailField"
                    width: parent.width
                    label: qsTr("Email")
                    hint: qsTr("Enter your email")
                    iconCode: Icons.Email
                    inputHints: Qt.ImhEmailCharactersOnly + Qt.ImhNoAutoUppercase
                    error: controller.emailError
                }
                Item { width: 1; height: 16 }
                AccountField {
                    id: password
                    objectName: "passwordField"
                    width: parent.width
                    label: qsTr("Password")
                    hint: qsTr("Create a password")
                    iconCode: Icons.Lock
                    password: true
                    error: controller.passwordError
                }
                Item { width: 1; height: 16 }
                AccountField {
                    id: confirm
                    objectName: "confirmField"
                    width: parent.width
                    label: qsTr("Confirm Password")
                    hint: qsTr("Confirm your password")
                    iconCode: Icons.Lock
                    password: true
                    error: controller.confirmError
                }
                Item { width: 1; height: 16 }
                Row {
                    width: parent.width
                    spacing: 0
                    CheckBox {
                        id: terms
                        objectName: "termsBox"
                        anchors.verticalCenter: parent.verticalCenter
                        checked: page.agreeToTerms
                        onToggled: page.agreeToTerms = checked
                        Accessible.name: qsTr("I agree to the Terms and Conditions and Privacy Policy")
                        Material.accent: AppTheme.primary
                    }
                    Flow {
                        width: parent.width - terms.width
                        anchors.verticalCenter: parent.verticalCenter
                        TermsText { text: qsTr("I agree to the "); onClicked: page.agreeToTerms = !page.agreeToTerms }
                        TermsText { link: true; text: qsTr("Terms and Conditions"); onClicked: Router.push(Router.TermsAndConditions) }
                        TermsText { text: qsTr(" and "); onClicked: page.agreeToTerms = !page.agreeToTerms }
                        TermsText { link: true; text: qsTr("Privacy Policy"); onClicked: Router.push(Router.PrivacyPolicy) }
                    }
                }
                Item { width: 1; height: 24 }
                GradientButton {
                    objectName: "primaryButton"
                    width: parent.width
                    text: qsTr("Create Account")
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
        height: signIn.implicitHeight
        delay: 1400
        fromY: 0.3
        Row {
            id: signIn
            anchors.horizontalCenter: parent.horizontalCenter
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Already have an account? ")
                lineHeightFactor: 0
                color: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.8)
            }
            LinkButton {
                objectName: "signInLink"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Sign In")
                size: 14
                weight: 600
                underline: false
                onClicked: Router.go(Router.Login)
            }
        }
    }

    Component.onCompleted: focusOnArrival(name.input)
}
