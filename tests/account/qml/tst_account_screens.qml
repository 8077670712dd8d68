import QtQuick
import QtTest
import Kaltor.Shell
import Kaltor.Account

// The busy button and the snack bar's colour, per family of account screens,
// where the keys go after a refused submit, a failure and an outcome and what
// a screen reader is told then, and the frame's details: the header badge, the e-mail verification
// header's own sequence, gaps, line heights and paddings.
Item {
    id: root
    width: 1280
    height: 800

    Component { id: login; LoginScreen { width: root.width; height: root.height } }
    Component { id: signup; SignupScreen { width: root.width; height: root.height } }
    Component { id: forgot; ForgotPasswordScreen { width: root.width; height: root.height } }
    Component { id: verification; EmailVerificationScreen { width: root.width; height: root.height; email: "a@b.com" } }
    Component { id: confirm; ConfirmAccountDeletionScreen { width: root.width; height: root.height; email: "a@b.com"; token: "t" } }
    Component { id: verified; EmailVerificationSuccessScreen { width: root.width; height: root.height; userId: "1"; hash: "h" } }
    Component { id: deletion; RequestAccountDeletionScreen { width: root.width; height: root.height } }
    Component { id: unusableReset; ResetPasswordScreen { width: root.width; height: root.height; linkUsable: false } }
    Component { id: unusableVerification; EmailVerificationSuccessScreen { width: root.width; height: root.height; linkUsable: false } }
    Component { id: unusableDeletion; ConfirmAccountDeletionScreen { width: root.width; height: root.height; linkUsable: false } }

    TestCase {
        name: "AccountScreens"
        when: windowShown

        function init() {
            scriptedAccount.reset()
            SnackBar.clear()
        }

        // Whether an entrance (a Reveal, a GlassCard) still plays under `item`.
        function entering(item) {
            if (item.entering === true)
                return true
            for (let i = 0; i < item.children.length; ++i) {
                if (entering(item.children[i]))
                    return true
            }
            return false
        }

        // Lets the entrance finish, so that clicks land on the controls.
        function shown(component) {
            const page = createTemporaryObject(component, root)
            tryVerify(() => !entering(page), 30000, "the entrance ends")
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
            const spinner = findChild(button, "busySpinner")
            verify(spinner.visible)
            compare(spinner.width, 20)
            compare(spinner.height, 20)
            compare(spinner.strokeWidth, 2)
            compare(String(spinner.color), "#ffffff")
            mouseClick(button)  // disabled: nothing more is sent
            compare(scriptedAccount.pending(), 1)
            scriptedAccount.answer(false, "Invalid credentials <b>x</b>")
            verify(!button.busy)
            verify(button.enabled)
            // The keys are back on the button they were on before it went busy.
            verify(button.activeFocus)
            tryCompare(SnackBar, "visible", true, 30000)
            compare(SnackBar.text, "Invalid credentials <b>x</b>")
            compare(SnackBar.tone, SnackBar.Error)
            tryCompare(Announcer, "text", "Invalid credentials <b>x</b>", 30000)
        }

        function test_signInRefusesBadFieldsWithoutARequest() {
            const page = shown(login)
            type(findChild(page, "emailField"), "a@b.com ")
            type(findChild(page, "passwordField"), "abcde")
            mouseClick(findChild(page, "primaryButton"))
            compare(scriptedAccount.pending(), 0)
            compare(page.controller.emailError, "Please enter a valid email")
            compare(page.controller.passwordError, "Password must be at least 6 characters")
            // The keys go to the first field with an error, and the errors are said.
            verify(findChild(page, "emailField").input.activeFocus)
            tryCompare(Announcer, "text", "Please enter a valid email. Password must be at least 6 characters", 30000)
            type(findChild(page, "emailField"), "a@b.com")
            mouseClick(findChild(page, "primaryButton"))
            verify(findChild(page, "passwordField").input.activeFocus)
        }

        function test_signUpWithoutTheTermsShowsTheThemeErrorColour() {
            const page = shown(signup)
            type(findChild(page, "nameField"), "Al")
            type(findChild(page, "emailField"), "a@b.com")
            type(findChild(page, "passwordField"), "Abcdefg1")
            type(findChild(page, "confirmField"), "Abcdefg1")
            mouseClick(findChild(page, "primaryButton"))
            compare(scriptedAccount.pending(), 0)
            tryCompare(SnackBar, "visible", true, 30000)
            compare(SnackBar.text, "Please agree to the Terms and Conditions")
            compare(SnackBar.tone, SnackBar.Error)
            verify(findChild(page, "termsBox").activeFocus)
        }

        function test_resetRequestSuccessIsGreenAndShowsTheSentView() {
            const page = shown(forgot)
            type(findChild(page, "emailField"), "a@b.com")
            const button = findChild(page, "primaryButton")
            mouseClick(button)
            verify(button.busy)
            scriptedAccount.answer(true, "")
            tryCompare(SnackBar, "visible", true, 30000)
            compare(SnackBar.tone, SnackBar.Success)
            verify(page.controller.emailSent)
            compare(page.title, "Check Your Email")
            // The outcome is said and the keys go on to the way back.
            tryVerify(() => page.Window.activeFocusItem && page.Window.activeFocusItem.text === "Back to Login", 30000)
            tryVerify(() => Announcer.text.indexOf("Reset Link Sent! We've sent a password reset link to: a@b.com. Next Steps:") >= 0,
                      30000)
        }

        function test_verificationResendStaysDisabledDuringTheCountdown() {
            const page = shown(verification)
            const button = findChild(page, "primaryButton")
            verify(!button.enabled)
            verify(/^Resend in 5[89]s$/.test(button.text), button.text)
            mouseClick(button)
            compare(scriptedAccount.pending(), 0)
        }

        // A link whose values were not text: nothing is sent, no value is
        // shown, and each screen says the link cannot be used.
        function test_anUnusableLinkSendsNothingAndSaysSo() {
            const reset = shown(unusableReset)
            tryVerify(() => !reset.controller.isValidating, 30000)
            verify(findChild(reset, "unusableLinkView").visible)
            verify(!findChild(reset, "passwordField").visible)
            const rows = [[unusableVerification, "This verification link is invalid or has expired. Please request a new one."],
                          [unusableDeletion, "This account deletion link is invalid or has expired. Please request a new one."]]
            for (const [component, text] of rows) {
                const page = shown(component)
                tryCompare(page.controller, "isWaiting", false, 30000)
                compare(findChild(page, "outcomeText").text, text)
            }
            compare(scriptedAccount.pending(), 0)
        }

        function test_deletionConfirmationSendsOnceAndShowsTheFailure() {
            const page = createTemporaryObject(confirm, root)
            compare(scriptedAccount.pending(), 1)
            compare(scriptedAccount.lastOperation(), "confirmAccountDeletion")
            page.width = 360  // a resize sends nothing again
            compare(scriptedAccount.pending(), 1)
            scriptedAccount.answer(false, "Link expired")
            tryCompare(page.controller, "isWaiting", false, 30000)
            const text = findChild(page, "outcomeText")
            verify(text)
            compare(text.text, "Link expired")
            compare(text.textFormat, Text.PlainText)
        }
   
        function centreOf(item) {
            return item.mapToItem(root, item.width / 2, item.height / 2)
        }
        function brightness(image, x, y) {
            const c = image.pixel(Math.round(x), Math.round(y))
            return Math.round((c.r + c.g + c.b) * 255)
        }

        // The badge: white from 0.9 at its centre to 0.7 at its rim, in
        // every direction, with a dark shadow 8 px down.
        function test_headerBadgeIsARadialDiscWithAShadowBelow() {
            const page = createTemporaryObject(verified, root)
            tryVerify(() => !entering(page), 30000, "the badge's entrance ends")
            const badge = findChild(page, "headerBadge")
            compare(badge.width, 96)
            const c = centreOf(badge)
            const r = badge.width / 2
            const image = grabImage(root)
            // The same at the same distance from the centre in every direction
            // (a gradient from top to bottom would differ by some 50); away
            // from the glyph's row.
            const d = r * 0.85
            const q = d * Math.SQRT1_2
            const top = brightness(image, c.x, c.y - d)
            for (const p of [[c.x, c.y + d], [c.x - q, c.y - q], [c.x + q, c.y + q], [c.x - q, c.y + q]])
                verify(Math.abs(brightness(image, p[0], p[1]) - top) < 12, p + ": " + brightness(image, p[0], p[1]) + " vs " + top)
            // Just under the disc, its shadow darkens the background.
            const under = c.y + r + 4
            verify(brightness(image, c.x, under) + 30 < brightness(image, c.x - 160, under),
                   brightness(image, c.x, under) + " vs " + brightness(image, c.x - 160, under))
        }

        // Its own header: the badge grows, then the title rises 30 px while
        // it fades in; the title never moves before the badge is whole.
        function test_verificationHeaderGrowsTheBadgeThenRaisesTheTitle() {
            const page = createTemporaryObject(verification, root)
            const badge = findChild(page, "headerBadge").parent
            const title = page.header.children[2]  // the title's Reveal
            const holder = title.children[0]
            for (let i = 0; i < 200 && holder.opacity < 1; ++i) {
                if (holder.opacity > 0) {
                    compare(badge.scale, 1)
                    fuzzyCompare(holder.transform[0].y, (1 - holder.opacity) * 30, 0.5)
                }
                wait(5)
            }
            tryCompare(holder, "opacity", 1, 30000)
            compare(holder.transform[0].y, 0)
            compare(page.subtitle, "")
        }

        function test_signUpHasTwentyFourBeforeItsButton() {
            const page = shown(signup)
            const terms = findChild(page, "termsBox").parent
            const button = findChild(page, "primaryButton")
            fuzzyCompare(button.mapToItem(root, 0, 0).y - terms.mapToItem(root, 0, terms.height).y, 24, 0.5)
        }

        // The deletion form's text at line height 1.5 (24 px lines at 16 px),
        // and the way back with its arrow before its label.
        function test_deletionRequestTextAndBackLink() {
            const page = shown(deletion)
            const form = findChild(page, "emailField").parent
            const intro = form.children[0]
            verify(intro.lineCount > 1)
            fuzzyCompare(intro.height / intro.lineCount, 24, 0.5)
            const back = findChild(page, "backToSignIn")
            const row = back.contentItem
            const arrow = row.children[0]
            verify(arrow.visible)
            compare(arrow.code, 0xE092)  // the back arrow
            compare(arrow.size, 18)
            verify(arrow.x + arrow.width <= row.children[1].x)
        }

        // Focus on arrival gives the first field the keys, also late, until
        // the user acts: once the user clicked a field, it keeps them.
        function test_focusOnArrivalNeverTakesTheKeysFromTheFieldClicked() {
            const page = shown(login)
            const email = findChild(page, "emailField").input
            const password = findChild(page, "passwordField").input
            verify(email.activeFocus)
            page.focusOnArrival(password)
            verify(password.activeFocus, "nothing done yet: a late focus on arrival moves the keys")
            mouseClick(email)
            verify(email.activeFocus)
            page.focusOnArrival(password)
            verify(email.activeFocus, "the field clicked keeps the keys")
            keyClick("a")
            compare(email.text, "a")
            compare(password.text, "")
        }

        // The primary button's label (and glyph) as drawn: the white pixels
        // across the button's middle rows sit centred in it, inside its
        // padding, at a narrow and a wide window in both themes.
        function test_gradientButtonLabelsAreCentred_data() {
            const rows = []
            for (const width of [360, 1280]) {
                for (const dark of [false, true]) {
                    const at = width + (dark ? " dark" : " light")
                    rows.push({ tag: "verified " + at, component: verified, width: width, dark: dark, answer: true,
                                label: "Continue to Login" })
                    rows.push({ tag: "not verified " + at, component: verified, width: width, dark: dark, answer: false,
                                label: "Request New Verification" })
                    rows.push({ tag: "sign-up " + at, component: signup, width: width, dark: dark, answer: null,
                                label: "Create Account" })
                }
            }
            return rows
        }
        function test_gradientButtonLabelsAreCentred(data) {
            const before = AppTheme.themeMode
            root.width = data.width
            AppTheme.themeMode = data.dark ? ThemeModeNotifier.Dark : ThemeModeNotifier.Light
            try {
                const page = createTemporaryObject(data.component, root)
                if (data.answer !== null) {
                    scriptedAccount.answer(data.answer, "Link expired")
                    tryCompare(page.controller, "isWaiting", false, 30000)
                }
                const button = findChild(page, "primaryButton")
                tryVerify(() => button.visible && button.text === data.label, 30000, "the button shows " + data.label)
                tryVerify(() => !entering(page), 30000, "the entrance ends")
                const image = grabImage(root)
                const left = button.mapToItem(root, 0, 0)
                let first = -1
                let last = -1
                for (let y = Math.round(left.y + button.height / 2 - 6); y <= Math.round(left.y + button.height / 2 + 6); ++y) {
                    for (let x = Math.ceil(left.x); x < Math.floor(left.x + button.width); ++x) {
                        const c = image.pixel(x, y)
                        if (Math.min(c.r, c.g, c.b) > 0.9) {
                            if (first < 0 || x < first) first = x
                            if (x > last) last = x
                        }
                    }
                }
                verify(first >= 0, "no label drawn")
                const middle = left.x + button.width / 2
                verify(Math.abs((first + last + 1) / 2 - middle) <= 2,
                       "the label spans " + first + "-" + last + ", the button's middle is " + middle)
                verify(first >= left.x + button.leftPadding - 1 && last <= left.x + button.width - button.rightPadding,
                       "the label spans " + first + "-" + last + " in a button from " + left.x + " " + button.width + " wide")
            } finally {
                AppTheme.themeMode = before
                root.width = 1280
            }
        }

        // 32 px around the waiting view, 24 around the outcome.
        function test_verificationCardPadding() {
            const page = shown(verified)
            const card = findChild(page, "outcomeCard")
            const body = card.children[card.children.length - 1].children[0]
            fuzzyCompare(body.mapToItem(card, 0, 0).y, 32, 0.5)
            scriptedAccount.answer(true, "")
            tryCompare(page.controller, "isWaiting", false, 30000)
            fuzzyCompare(body.mapToItem(card, 0, 0).y, 24, 0.5)
            fuzzyCompare(card.height - body.mapToItem(card, 0, body.height).y, 24, 0.5)
        }
    }
}
