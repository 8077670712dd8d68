import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell
import Kaltor.Guides

// The application frame: the routed pages in a StackView driven by Router,
// the theme (its colours also set on the window, so that every popup and
// control of the window follows it), and the app-wide snack bar above
// everything. Each route's page is named in the router's table
// (Router.pageUrl); the splash and the home are made here, the others by
// RootPages.qml.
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

    // The splash already on screen when this frame is made behind it (see
    // Start.qml): the splash route's page, taken over as it runs. Like the
    // prepared home it is pushed as an item, so it is destroyed here when
    // another page replaces it.
    property Item startSplash: null

    // Called once the frame shows and the fonts are registered.
    function continueStartup() {
        AppRoot.fontsReady = true
        homeAhead.prepare()
    }

    // The page for the home route: the one made behind the splash the first
    // time when it takes no arguments, otherwise a new one.
    // Left to the interpreter (the marked line): the router's pages and their
    // arguments are maps, which Qt 6.4's compiler cannot read.
    function homePage(props: var, replacing: bool): var {
        var plain = props.tab === undefined && props.tutorial === undefined && props.surahNumber === undefined // qmllint disable compiler
        var prepared = replacing && plain ? homeAhead.take() : null
        if (prepared) {
            // It was made at the window's size of then: from now on it
            // follows the stack, as the pages the stack makes do.
            prepared.width = Qt.binding(() => stack.width)
            prepared.height = Qt.binding(() => stack.height)
            prepared.openSettings.connect(root.openSettings)
            return { component: prepared, props: {} }
        }
        return { component: homeAhead.newComponent(), props: props, connect: true }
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
                root.show(root.waitingOperation, root.waitingPage)
        }
    }
    // A page asked for while the pages could not be made at once (their
    // types still loading on the loader thread for another load).
    property bool waiting: false
    property int waitingOperation: Router.Replace
    property var waitingPage: null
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
    // Left to the interpreter (the marked line): the router's pages and their
    // arguments are maps, which Qt 6.4's compiler cannot read.
    function pageFor(page: var, replacing: bool): var {
        var args = page.args || {} // qmllint disable compiler
        switch (page.route) {
        case Router.Splash:
            return { component: root.startSplash || splashPage, props: {} }
        case Router.Home:
            return root.homePage({ tab: args.tab, tutorial: args.tutorial, surahNumber: args.surah }, replacing)
        }
        // The other pages: none yet while their types are still loading.
        var pages = root.pages()
        return pages ? pages.pageFor(page) : null
    }

    // The home page, made behind the splash (its types, every section's,
    // are not named in this frame, so they are not loaded before it is made;
    // continueStartup() starts their load on the loader thread). The first
    // plain "/athkaar" then shows that page; a home page with arguments, or
    // one asked for before it is ready, is made from its component when
    // needed. Below the routed pages.
    PreparedPage {
        id: homeAhead
        objectName: "homeAhead"
        anchors.fill: parent
        source: Router.pageUrl(Router.Home)
        initialProperties: ({ width: root.width, height: root.height, madeAhead: true })
        keysTo: stack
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

    // Left to the interpreter (the marked line): the router's pages and their
    // arguments are maps, which Qt 6.4's compiler cannot read.
    function show(operation: int, page: var) {
        if (operation === Router.Pop) {
            if (stack.depth > 1)
                stack.pop()
            return
        }
        var p = root.pageFor(page, operation !== Router.Push)
        if (!p) {
            // Shown once the pages are loaded (see the loader above).
            root.waitingOperation = operation
            root.waitingPage = page
            root.waiting = true
            return
        }
        root.waiting = false
        root.waitingPage = null
        var item
        if (operation === Router.Push) {
            item = stack.push(p.component, p.props) // qmllint disable compiler
        } else {
            if (stack.depth > 0)
                stack.clear(StackView.Immediate)
            // The stack gives a page pushed as an item back to its holder
            // instead of destroying it.
            homeAhead.release(p.component)
            if (root.startSplash && root.startSplash !== p.component) {
                root.startSplash.destroy()
                root.startSplash = null
            }
            item = stack.push(p.component, p.props, StackView.Immediate)
        }
        // The prepared home has left its holder: shown now.
        homeAhead.settle()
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
    // The controls' shared tip lets clicks through to the controls it covers
    // (see InputMode.letClicksThrough). Left to the interpreter on purpose
    // (the untyped parameter): compiled by Qt 6.4, the read
    // of the tip's content item read another property of the popup and
    // crashed.
    // qmllint disable compiler
    function letClicksThroughTip(tip) {
        if (tip && tip.contentItem)
            InputMode.letClicksThrough(tip.contentItem.parent)
    }
    // qmllint enable compiler
    Component.onCompleted: {
        root.letClicksThroughTip(root.ToolTip.toolTip)
        if (Router.depth === 0)
            Router.go(Router.Splash)
        else if (root.startSplash)
            // Made behind the splash: the page the router is on now, the
            // splash itself unless its sequence (or a link) went on already.
            root.show(Router.Replace, Router.currentPage())
        root.completed = true
    }
}
