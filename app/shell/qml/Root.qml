import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell

// The application frame: the routed pages in a StackView driven by Router,
// the theme, and the app-wide snack bar above everything.
Rectangle {
    id: root
    objectName: "appRoot"
    width: 1280
    height: 800
    color: AppTheme.background
    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.Linear } }

    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.accent
    Material.background: AppTheme.background
    Material.foreground: AppTheme.onSurface

    // Route name → the page's component. Screens of other modules are found
    // by name and fall back to a placeholder until they exist.
    readonly property var moduleScreens: ({
        "login": ["Kaltor.Account", "LoginScreen", "Sign In"],
        "signup": ["Kaltor.Account", "SignupScreen", "Sign Up"],
        "email-verification": ["Kaltor.Account", "EmailVerificationScreen", "Verify Email"],
        "email-verification-success": ["Kaltor.Account", "EmailVerificationSuccessScreen", "Email Verified"],
        "forgot-password": ["Kaltor.Account", "ForgotPasswordScreen", "Forgot Password"],
        "reset-password": ["Kaltor.Account", "ResetPasswordScreen", "Reset Password"],
        "request-account-deletion": ["Kaltor.Account", "RequestAccountDeletionScreen", "Delete Account"],
        "confirm-account-deletion": ["Kaltor.Account", "ConfirmAccountDeletionScreen", "Delete Account"],
        "settings": ["Kaltor.Shell", "SettingsScreen", "Settings"]
    })

    function pageFor(page) {
        const args = page.args || {}
        switch (page.name) {
        case "splash":
            return { component: splashPage, props: {} }
        case "athkaar-only":
            return { component: homePage, props: { tab: args.tab, tutorial: args.tutorial, surahNumber: args.surah } }
        case "privacy-policy":
            return { component: privacyPage, props: {} }
        case "terms-and-conditions":
            return { component: termsPage, props: {} }
        case "not-found":
            return { component: notFoundPage, props: { location: page.location } }
        }
        const entry = moduleScreens[page.name]
        if (entry) {
            const c = ComponentLookup.component(entry[0], entry[1])
            if (c)
                return { component: c, props: args }
            return { component: placeholderPage, props: { title: entry[2] } }
        }
        return { component: notFoundPage, props: { location: page.location } }
    }

    StackView {
        id: stack
        objectName: "routerStack"
        anchors.fill: parent
        focus: true
    }

    Connections {
        target: Router
        function onNavigated(operation, page) {
            if (operation === Router.Pop) {
                if (stack.depth > 1)
                    stack.pop()
                return
            }
            const p = root.pageFor(page)
            if (operation === Router.Push) {
                stack.push(p.component, p.props)
            } else if (stack.depth === 0) {
                stack.push(p.component, p.props, StackView.Immediate)
            } else {
                stack.clear(StackView.Immediate)
                stack.push(p.component, p.props, StackView.Immediate)
            }
        }
    }

    Component { id: splashPage; SplashScreen {} }
    Component { id: homePage; MainScreen { onOpenSettings: Router.push("/settings") } }
    Component { id: privacyPage; PrivacyPolicyScreen {} }
    Component { id: termsPage; TermsAndConditionsScreen {} }
    Component { id: notFoundPage; NotFoundPage {} }
    Component { id: placeholderPage; PlaceholderPage {} }

    SnackBarHost {}

    Component.onCompleted: {
        if (Router.depth === 0)
            Router.go("/")
    }
}
