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

    // The home page is not named here, so its types (every section's) are
    // not resolved before the first frame: prepareHome(), called from
    // continueStartup() once the first frame is drawn, loads them on the
    // loader thread and builds the page between frames behind the splash.
    // The first plain "/athkaar" then shows that page; a home page with
    // arguments, or one asked for before it is ready, is built from the
    // component when needed.
    readonly property url homeUrl: Qt.resolvedUrl("MainScreen.qml")
    property Component homeComponent: null
    property var homeIncubator: null
    property Item preparedHome: null
    property bool homeMade: false
    // The bundled fonts are registered after the first frame; the splash
    // shows its texts from then on.
    property bool fontsReady: false

    // Called once the first frame is drawn and the fonts are registered.
    function continueStartup() {
        root.fontsReady = true
        root.prepareHome()
    }

    function prepareHome() {
        if (root.homeComponent)
            return
        root.homeComponent = Qt.createComponent(root.homeUrl, Component.Asynchronous)
        root.incubateHome()
    }

    Connections {
        target: root.homeComponent
        function onStatusChanged() { root.incubateHome() }
    }

    function incubateHome() {
        if (root.homeMade || root.homeIncubator || root.homeComponent.status !== Component.Ready) {
            if (root.homeComponent.status === Component.Error)
                console.warn(root.homeComponent.errorString())
            return
        }
        root.homeIncubator = root.homeComponent.incubateObject(preparedHolder, { width: root.width, height: root.height },
                                                     Qt.Asynchronous)
    }

    // The page for the home route: the prepared one the first time when it
    // takes no arguments, otherwise a new one.
    function homePage(props, replacing) {
        const plain = props.tab === undefined && props.tutorial === undefined && props.surahNumber === undefined
        root.homeMade = true
        if (replacing && plain && root.homeIncubator) {
            if (root.homeIncubator.status === Component.Loading)
                root.homeIncubator.forceCompletion()
            if (root.homeIncubator.status === Component.Ready) {
                root.preparedHome = root.homeIncubator.object
                root.homeIncubator = null
                root.preparedHome.openSettings.connect(root.openSettings)
                return { component: root.preparedHome, props: {} }
            }
        }
        if (!root.homeComponent || root.homeComponent.status !== Component.Ready)
            root.homeComponent = Qt.createComponent(root.homeUrl)
        return { component: root.homeComponent, props: props, connect: true }
    }

    function openSettings() { Router.push("/settings") }

    function pageFor(page, replacing) {
        const args = page.args || {}
        switch (page.name) {
        case "splash":
            return { component: splashPage, props: {} }
        case "athkaar-only":
            return homePage({ tab: args.tab, tutorial: args.tutorial, surahNumber: args.surah }, replacing)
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
            const p = root.pageFor(page, operation !== Router.Push)
            let item
            if (operation === Router.Push) {
                item = stack.push(p.component, p.props)
            } else {
                if (stack.depth > 0)
                    stack.clear(StackView.Immediate)
                // The stack gives a page pushed as an item back to its holder
                // instead of destroying it.
                if (root.preparedHome && root.preparedHome !== p.component) {
                    root.preparedHome.destroy()
                    root.preparedHome = null
                }
                item = stack.push(p.component, p.props, StackView.Immediate)
            }
            if (p.connect && item)
                item.openSettings.connect(root.openSettings)
        }
    }

    Component { id: splashPage; SplashScreen { contentReady: root.fontsReady } }
    Item {
        id: preparedHolder
        visible: false
    }
    Component { id: privacyPage; PrivacyPolicyScreen {} }
    Component { id: termsPage; TermsAndConditionsScreen {} }
    Component { id: notFoundPage; NotFoundPage {} }
    Component { id: placeholderPage; PlaceholderPage {} }

    // The update check's dialogs (the account module's), when it is built.
    // Declared before SnackBarHost: that host moves itself into the overlay
    // while the window is being assigned, and a sibling after it would then
    // be passed over and never get the window.
    Loader {
        objectName: "updateDialogs"
        anchors.fill: parent
        sourceComponent: ComponentLookup.component("Kaltor.Account", "UpdateDialogs")
    }

    SnackBarHost {}

    // The running guide, above every route, sheet and snack bar.
    TutorialOverlay {}

    Component.onCompleted: {
        if (Router.depth === 0)
            Router.go("/")
    }
}
