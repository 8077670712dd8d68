import QtQuick
import QtTest
import Kaltor.Shell
import Kaltor.Account

// The busy button and the snack bar's colour, per family of account screens.
Item {
    id: root
    width: 1280
    height: 800

    Component { id: login; LoginScreen { width: root.width; height: root.height } }
    Component { id: signup; SignupScreen { width: root.width; height: root.height } }
    Component { id: forgot; ForgotPasswordScreen { width: root.width; height: root.height } }
    Component { id: verification; EmailVerificationScreen { width: root.width; height: root.height; email: "a@b.com" } }
    Component { id: confirm; ConfirmAccountDeletionScreen { width: root.width; height: root.height; email: "a@b.com"; token: "t" } }

    TestCase {
        name: "AccountScreens"
        when: windowShown

        function init() {
            scriptedAccount.reset()
            SnackBar.clear()
        }

        // Lets the entrance (up to 1.6 s) finish, so that clicks land on the controls.
        function shown(component) {
            const page = createTemporaryObject(component, root)
            wait(1700)
            return page
        }

        function type(field, text) {
            field.input.forceActiveFocus()
            field.input.text = text
        }

        function test_signInShowsTheSpinnerThenTheFailureInRed() {
            const page = shown(login)
            const button = findChild(page, "primaryButton")
            type(findChild(page, "emailField"), "a@b.com")
            type(findChild(page, "passwordField"), "secret1")
            mouseClick(button)
            compare(scriptedAccount.pending(), 1)
            verify(button.busy)
            verify(!button.enabled)
            mouseClick(button)  // disabled: nothing more is sent
            compare(scriptedAccount.pending(), 1)
            scriptedAccount.answer(false, "Invalid credentials <b>x</b>")
            verify(!button.busy)
            verify(button.enabled)
            tryCompare(SnackBar, "visible", true)
            compare(SnackBar.text, "Invalid credentials <b>x</b>")
            compare(String(SnackBar.color), "#f44336")
        }

        function test_signInRefusesBadFieldsWithoutARequest() {
            const page = shown(login)
            type(findChild(page, "emailField"), "a@b.com ")
            type(findChild(page, "passwordField"), "abcde")
            mouseClick(findChild(page, "primaryButton"))
            compare(scriptedAccount.pending(), 0)
            compare(page.controller.emailError, "Please enter a valid email")
            compare(page.controller.passwordError, "Password must be at least 6 characters")
        }

        function test_signUpWithoutTheTermsShowsTheThemeErrorColour() {
            const page = shown(signup)
            type(findChild(page, "nameField"), "Al")
            type(findChild(page, "emailField"), "a@b.com")
            type(findChild(page, "passwordField"), "Abcdefg1")
            type(findChild(page, "confirmField"), "Abcdefg1")
            mouseClick(findChild(page, "primaryButton"))
            compare(scriptedAccount.pending(), 0)
            tryCompare(SnackBar, "visible", true)
            compare(SnackBar.text, "Please agree to the Terms and Conditions")
            compare(String(SnackBar.color), String(AppTheme.error))
        }

        function test_resetRequestSuccessIsGreenAndShowsTheSentView() {
            const page = shown(forgot)
            type(findChild(page, "emailField"), "a@b.com")
            const button = findChild(page, "primaryButton")
            mouseClick(button)
            verify(button.busy)
            scriptedAccount.answer(true, "")
            tryCompare(SnackBar, "visible", true)
            compare(String(SnackBar.color), "#4caf50")
            verify(page.controller.emailSent)
            compare(page.title, "Check Your Email")
        }

        function test_verificationResendStaysDisabledDuringTheCountdown() {
            const page = shown(verification)
            const button = findChild(page, "primaryButton")
            verify(!button.enabled)
            verify(/^Resend in 5[89]s$/.test(button.text), button.text)
            mouseClick(button)
            compare(scriptedAccount.pending(), 0)
        }

        function test_deletionConfirmationSendsOnceAndShowsTheFailure() {
            const page = createTemporaryObject(confirm, root)
            compare(scriptedAccount.pending(), 1)
            compare(scriptedAccount.lastOperation(), "confirmAccountDeletion")
            page.width = 360  // a resize sends nothing again
            compare(scriptedAccount.pending(), 1)
            scriptedAccount.answer(false, "Link expired")
            tryCompare(page.controller, "isWaiting", false)
            const text = findChild(page, "outcomeText")
            verify(text)
            compare(text.text, "Link expired")
            compare(text.textFormat, Text.PlainText)
        }
    }
}
