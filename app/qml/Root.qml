import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell

// The application frame: the routed pages in a StackView driven by Router,
// the theme (its colours also set on the window, so that every popup and
// control of the window follows it), and the app-wide snack bar above
// everything. Each route's page is named here by its Router.Route.
Rectangle {
    id: root
    objectName: "appRoot"
    width: 1280
    height: 800
    color: AppTheme.background
    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.Linear } }

    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.background
    Material.foreground: AppTheme.onSurface

    // Sheets, dialogs and the snack bar live in the window's overlay, outside
    // this item: they take their colours from the window.
    Binding { target: root.Window.window; property: "Material.theme"; value: root.Material.theme }
    Binding { target: root.Window.window; property: "Material.primary"; value: AppTheme.primary }
    Binding { target: root.Window.window; property: "Material.accent"; value: AppTheme.primary }
    Binding { target: root.Window.window; property: "Material.background"; value: AppTheme.background }
    Binding { target: root.Window.window; property: "Material.foreground"; value: AppTheme.onSurface }

    // The home page is not named here, so its types (every section's) are
    // not resolved before the frame is made: prepareHome(), called from
    // continueStartup() once the frame shows, loads them on the loader
    // thread and builds the page between frames behind the splash.
    // The first plain "/athkaar" then shows that page; a home page with
    // arguments, or one asked for before it is ready, is built from the
    // component when needed.
    readonly property url homeUrl: Qt.resolvedUrl("MainScreen.qml")
    // The splash already on screen when this frame is made behind it (see
    // Start.qml): the splash route's page, taken over as it runs. Like the
    // prepared home it is pushed as an item, so it is destroyed here when
    // another page replaces it.
    property Item startSplash: null
    property Component homeComponent: null
    property var homeIncubator: null
    property Item preparedHome: null
    property bool homeMade: false

    // Called once the frame shows and the fonts are registered.
    function continueStartup() {
        AppRoot.fontsReady = true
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
        root.homeIncubator = root.homeComponent.incubateObject(preparedHolder, { width: root.width, height: root.height, madeAhead: true },
                                                     Qt.Asynchronous)
        // Complete, it is shown in its holder (see below), where it is laid
        // out and gets its scene nodes between the splash's frames.
        // Its athkaar reader takes the keys when it is made and whenever it
        // becomes visible; the user still sees the splash, so until the page
        // is shown the keys stay where they were, or go to the routed pages.
        root.homeIncubator.onStatusChanged = status => {
            if (status !== Component.Ready)
                return
            preparedHolder.visible = true
            let keys = root.Window.activeFocusItem
            for (let it = keys; it; it = it.parent) {
                if (it === preparedHolder) {
                    keys = stack
                    break
                }
            }
            if (keys)
                keys.forceActiveFocus()
            // Made, it takes no keys either: Tab from the last control of a
            // page shown meanwhile (a start link's) would go on into it.
            // (Disabled while it is made, the keys of the page would leave
            // for the window as it shows.)
            preparedHolder.enabled = false
        }
    }

    // The page for the home route: the prepared one the first time when it
    // takes no arguments, otherwise a new one.
    function homePage(props: var, replacing: bool): var {
        const plain = props.tab === undefined && props.tutorial === undefined && props.surahNumber === undefined
        root.homeMade = true
        if (replacing && plain && root.homeIncubator) {
            if (root.homeIncubator.status === Component.Loading)
                root.homeIncubator.forceCompletion()
            if (root.homeIncubator.status === Component.Ready) {
                root.preparedHome = root.homeIncubator.object
                root.homeIncubator = null
                // It was made at the window's size of then: from now on it
                // follows the stack, as the pages the stack makes do.
                root.preparedHome.width = Qt.binding(() => stack.width)
                root.preparedHome.height = Qt.binding(() => stack.height)
                root.preparedHome.openSettings.connect(root.openSettings)
                return { component: root.preparedHome, props: {} }
            }
        }
        if (!root.homeComponent || root.homeComponent.status !== Component.Ready)
            root.homeComponent = Qt.createComponent(root.homeUrl)
        return { component: root.homeComponent, props: props, connect: true }
    }

    function openSettings() { Router.push(Router.Settings) }

    // The other pages and the update check's dialogs are made after the
    // first frame, so their types are not loaded before it; a page asked for
    // before they are ready has them made at once.
    Loader {
        id: later
        objectName: "rootPages"
        anchors.fill: parent
        asynchronous: true
        // Not while this frame is completed: a page it shows then (a frame
        // made behind the splash after a start link) has them made at once,
        // which a load already running on the loader thread would not allow.
        active: AppRoot.fontsReady && root.completed
        source: "RootPages.qml"
        onLoaded: {
            if (root.waiting)
                root.show(root.waiting.operation, root.waiting.page)
        }
    }
    // A page asked for while the pages could not be made at once (their
    // types still loading on the loader thread for another load).
    property var waiting: null
    // Returns var, not RootPages: Qt 6.4 does not keep a QML type named only
    // in a function's signature loaded, and once the type loader drops it the
    // frame's meta-object names a freed type (a crash when this frame is
    // incubated behind the splash).
    function pages(): var {
        if (!later.item) {
            later.asynchronous = false
            later.active = true
        }
        return later.item
    }

    // The page of a Router page: its component and what it is given.
    function pageFor(page: var, replacing: bool): var {
        const args = page.args || {}
        switch (page.route) {
        case Router.Splash:
            return { component: root.startSplash || splashPage, props: {} }
        case Router.Home:
            return root.homePage({ tab: args.tab, tutorial: args.tutorial, surahNumber: args.surah }, replacing)
        }
        // The other pages: none yet while their types are still loading.
        const pages = root.pages()
        if (!pages)
            return null
        switch (page.route) {
        case Router.PrivacyPolicy:
            return { component: pages.privacyPage, props: {} }
        case Router.TermsAndConditions:
            return { component: pages.termsPage, props: {} }
        case Router.Settings:
            return { component: pages.settingsPage, props: {} }
        case Router.Login:
            return { component: pages.loginPage, props: {} }
        case Router.Signup:
            return { component: pages.signupPage, props: {} }
        case Router.ForgotPassword:
            return { component: pages.forgotPasswordPage, props: {} }
        case Router.EmailVerification:
            return { component: pages.emailVerificationPage, props: { email: args.email } }
        case Router.EmailVerificationSuccess:
            return { component: pages.emailVerificationSuccessPage,
                     props: { userId: args.userId, hash: args.hash, linkUsable: args.linkUsable !== false } }
        case Router.ResetPassword:
            return { component: pages.resetPasswordPage,
                     props: { email: args.email, token: args.token, linkUsable: args.linkUsable !== false } }
        case Router.RequestAccountDeletion:
            return { component: pages.requestAccountDeletionPage, props: {} }
        case Router.ConfirmAccountDeletion:
            return { component: pages.confirmAccountDeletionPage,
                     props: { email: args.email, token: args.token, linkUsable: args.linkUsable !== false } }
        }
        return { component: pages.notFoundPage, props: { location: page.location } }
    }

    // The home page made ahead, below the routed pages. Once complete it is
    // shown here, fully transparent: its rows, columns and layouts (which
    // leave out what is hidden) are laid out and its scene nodes made behind
    // the splash, so that showing it draws it and changes nothing. The
    // transparent holder counts as hidden to assistive technology, and the
    // catcher above it keeps pointer input from the page it cannot see.
    Item {
        id: preparedHolder
        objectName: "preparedHolder"
        anchors.fill: parent
        visible: false
        opacity: 0
        Accessible.role: Accessible.Pane
    }
    MouseArea {
        anchors.fill: parent
        visible: preparedHolder.visible
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    StackView {
        id: stack
        objectName: "routerStack"
        anchors.fill: parent
        focus: true
        // Under a sheet, a dialog or the guide the page is not exposed to
        // assistive technology: a screen reader meets only what is on top.
        Accessible.role: Accessible.Pane
        AccessibleExtra.hidden: ModalLayers.count > 0
    }

    function show(operation: int, page: var) {
        if (operation === Router.Pop) {
            if (stack.depth > 1)
                stack.pop()
            return
        }
        const p = root.pageFor(page, operation !== Router.Push)
        if (!p) {
            // Shown once the pages are loaded (see the loader above).
            root.waiting = { operation: operation, page: page }
            return
        }
        root.waiting = null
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
            if (root.startSplash && root.startSplash !== p.component) {
                root.startSplash.destroy()
                root.startSplash = null
            }
            item = stack.push(p.component, p.props, StackView.Immediate)
        }
        // The prepared home has left its holder: shown now.
        if (preparedHolder.visible && preparedHolder.children.length === 0)
            preparedHolder.visible = false
        if (item && item.madeAhead === true)
            item.madeAhead = false
        AppRoot.drawSoon(root)
        if (p.connect && item)
            item.openSettings.connect(root.openSettings)
    }

    Connections {
        target: Router
        function onNavigated(operation: int, page: var) { root.show(operation, page) }
    }

    Component { id: splashPage; SplashScreen { contentReady: AppRoot.fontsReady } }

    SnackBarHost {}

    // The announcements of every screen, for screen readers.
    AnnouncementRegion {}

    // The running guide, above every route, sheet and snack bar.
    TutorialOverlay {}

    property bool completed: false
    Component.onCompleted: {
        // The controls' shared tip lets clicks through to the controls it
        // covers (see InputMode.letClicksThrough).
        const tip = root.ToolTip.toolTip
        if (tip && tip.contentItem)
            InputMode.letClicksThrough(tip.contentItem.parent)
        if (Router.depth === 0)
            Router.go(Router.Splash)
        else if (root.startSplash)
            // Made behind the splash: the page the router is on now, the
            // splash itself unless its sequence (or a link) went on already.
            root.show(Router.Replace, Router.currentPage())
        root.completed = true
    }
}
