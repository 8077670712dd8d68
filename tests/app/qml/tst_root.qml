import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Kaltor.Shell
import Kaltor.Guides

// The application frame builds the home page behind the splash: the first
// plain "/athkaar" shows that very page, a later replace disposes of it, and
// a home page with arguments is made new; that page counts as on screen only
// while the user sees it. Controls anywhere in the window, sheets in the
// overlay too, take the theme's colours. The sign-in form keeps its place
// and each visit of it starts afresh.
Item {
    id: window
    width: 1280
    height: 800

    TestCase {
        name: "Root"
        when: windowShown

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findNamed(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        // The splash's sequence runs on the real clock and sends the router
        // home when it ends, taking the prepared page whether or not its
        // making is done: held here, so that the test, not the machine's
        // speed, says when the splash goes home. Called in the turn that made
        // the splash, before its clock can run.
        function holdSplash(splash) {
            compare(splash.objectName, "splashScreen")
            for (let i = 0; i < splash.resources.length; ++i) {
                const sequence = splash.resources[i]
                if (sequence.objectName === "splashSequence") {
                    sequence.stepMs = 3600000
                    sequence.start()
                    return
                }
            }
            fail("the splash has no sequence")
        }

        // The guides' state is the engine's, not the frame's: a guide that one
        // function's home page started does not cover the next one's pages.
        function cleanup() {
            TutorialController.abort()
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

        // Whether `item` is `scope` or lies in it.
        function inside(item, scope) {
            for (let it = item; it; it = it.parent) {
                if (it === scope)
                    return true
            }
            return false
        }

        // The place and size of every shown, named item under `item`, in order.
        function layoutOf(item) {
            let out = []
            const walk = it => {
                for (let i = 0; i < it.children.length; ++i) {
                    const c = it.children[i]
                    if (!c.visible)
                        continue
                    if (c.objectName)
                        out.push(c.objectName + "@" + c.x + "," + c.y + " " + c.width + "x" + c.height)
                    walk(c)
                }
            }
            walk(item)
            return out.join("\n")
        }

        function test_homeIsPreparedBehindTheSplash() {
            const component = Qt.createComponent("qrc:/qt/qml/Kaltor/App/qml/Root.qml")
            compare(component.status, Component.Ready, component.errorString())
            const root = createTemporaryObject(component, window, { width: window.width, height: window.height })
            verify(root)
            let stack = null
            for (let i = 0; i < root.children.length; ++i) {
                if (root.children[i].objectName === "routerStack")
                    stack = root.children[i]
            }
            verify(stack)
            compare(stack.depth, 1)
            holdSplash(stack.currentItem)
            const ahead = findNamed(root, "homeAhead")
            verify(ahead.incubator === null, "nothing is prepared before the first frame")
            const splash = stack.currentItem
            verify(findNamed(splash, "loadingDot0") === null, "no text or mark before the fonts are in")

            root.continueStartup()
            verify(findNamed(splash, "loadingDot0") !== null)
            tryVerify(() => ahead.incubator !== null && ahead.incubator.status === Component.Ready, 30000)
            const prepared = ahead.incubator.object
            compare(prepared.objectName, "mainScreen")
            verify(!prepared.visible || prepared.parent.opacity === 0, "the prepared page is not drawn behind the splash")
            verify(!prepared.onScreen)
            // Keys pressed while the splash shows reach nothing on the page
            // behind it (the athkaar reader would count them).
            verify(!inside(root.Window.activeFocusItem, prepared), "the page behind the splash has the keys")
            // It is laid out behind the splash as it will be shown: showing
            // it moves and resizes nothing.
            waitForRendering(stack, 30000)
            const laidOut = layoutOf(prepared)

            Router.go(Router.Home)
            compare(stack.depth, 1)
            verify(stack.currentItem === prepared, "the prepared page is shown")
            verify(inside(root.Window.activeFocusItem, prepared), "the page shown has the keys")
            waitForRendering(stack, 30000)
            const shown = layoutOf(prepared).split("\n")
            const before = laidOut.split("\n")
            for (let i = 0; i < Math.max(shown.length, before.length); ++i)
                compare(shown[i], before[i], "item " + i + " of the page: " + before.slice(Math.max(0, i - 6), i + 1).join(" / "))
            compare(stack.currentItem.width, root.width)
            // It was made at the size of then; a window resized since (a
            // narrow window) still gets a page of its own width.
            root.width = 360
            compare(stack.currentItem.width, 360)
            compare(stack.currentItem.wide, false)
            root.width = window.width

            // Another page replaces it: the prepared page goes with it.
            Router.go(Router.PrivacyPolicy)
            compare(stack.depth, 1)
            verify(ahead.page === null)

            // A home page asked for with arguments, and a plain one after the
            // prepared page was used, are made new.
            Router.goToLocation("/athkaar?tab=prayer_times")
            compare(stack.currentItem.objectName, "mainScreen")
            verify(stack.currentItem !== prepared)
            compare(stack.currentItem.tab, "prayer_times")
            Router.go(Router.Home)
            compare(stack.currentItem.objectName, "mainScreen")
            compare(stack.currentItem.tab, undefined)
        }

        function makeRoot() {
            const component = Qt.createComponent("qrc:/qt/qml/Kaltor/App/qml/Root.qml")
            compare(component.status, Component.Ready, component.errorString())
            const root = createTemporaryObject(component, window, { width: window.width, height: window.height })
            verify(root)
            return root
        }
        function stackOf(root) {
            for (let i = 0; i < root.children.length; ++i) {
                if (root.children[i].objectName === "routerStack")
                    return root.children[i]
            }
            return null
        }
        function windowPoint(item) {
            return item.mapToItem(window, item.width / 2, item.height / 2)
        }

        // A start link to the sign-in page: the home is made behind it, and
        // all the while the keys stay on the page the user sees, in the
        // field the user clicked (the athkaar reader of the home would
        // otherwise take them as it is made, and count an Enter unseen).
        function test_keysStayOnTheSignInPageWhileTheHomeIsMadeBehindIt() {
            const root = makeRoot()
            const stack = stackOf(root)
            Router.go(Router.Splash)
            holdSplash(stack.currentItem)
            Router.go(Router.Login)
            const page = stack.currentItem
            compare(page.objectName, "loginScreen")
            const password = findNamed(page, "passwordField")
            waitForRendering(page, 30000)
            mouseClick(password.input)
            verify(password.input.activeFocus)
            root.continueStartup()
            const ahead = findNamed(root, "homeAhead")
            let turns = 0
            while (!ahead.incubator || ahead.incubator.status !== Component.Ready) {
                verify(inside(root.Window.activeFocusItem, password.input),
                       "turn " + turns + ": the keys are on " + root.Window.activeFocusItem)
                wait(0)
                verify(++turns < 100000, "the home is made")
            }
            verify(inside(root.Window.activeFocusItem, password.input), "the keys are on " + root.Window.activeFocusItem)
            keyClick("s")
            compare(password.text, "s")
        }

        // Every route shows the page the router's table names for it, the
        // not-found page included: a route without its page, or a page that
        // does not load, fails here.
        function test_routesShowTheirPages() {
            const root = makeRoot()
            const stack = stackOf(root)
            for (let route = 0; route <= Router.NotFound; ++route) {
                const url = String(Router.pageUrl(route))
                const type = url.substring(url.lastIndexOf("/") + 1).replace(".qml", "")
                const component = Qt.createComponent(url)
                compare(component.status, Component.Ready, url + ": " + component.errorString())
                Router.go(route)
                if (route === Router.Splash)
                    holdSplash(stack.currentItem)
                compare(stack.depth, 1)
                verify(String(stack.currentItem).startsWith(type + "_QMLTYPE_"),
                       "route " + route + " shows " + stack.currentItem + ", not " + type)
            }
        }

        // The legal pages show each of their sections, its heading and text.
        function test_legalPagesShowEverySection_data() {
            return [
                { tag: "privacy policy", route: Router.PrivacyPolicy, count: 8,
                  first: "1. Introduction", last: "8. Changes and Contact" },
                { tag: "terms", route: Router.TermsAndConditions, count: 10,
                  first: "1. Acceptance", last: "10. Contact" }
            ]
        }
        function test_legalPagesShowEverySection(data) {
            const root = makeRoot()
            const stack = stackOf(root)
            Router.go(data.route)
            const sections = []
            const collect = item => {
                if (item.objectName === "legalSection")
                    sections.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(stack.currentItem)
            compare(sections.length, data.count)
            compare(sections[0].title, data.first)
            compare(sections[data.count - 1].title, data.last)
            for (const section of sections) {
                verify(section.body.length > 40, section.title + ": " + section.body)
                verify(section.height > 0, section.title)
            }
        }

        // A control's tip covers the controls next to it: a click on one of
        // them goes through the tip, while it shows and as it fades out.
        function test_tipLetsAClickThroughToTheControlUnderIt() {
            const root = makeRoot()
            const area = tippedControls.createObject(root)
            const under = area.children[0]
            const tipped = area.children[1]
            tipped.ToolTip.visible = true
            const tip = tipped.ToolTip.toolTip
            tryCompare(tip, "opened", true, 30000)
            const onTip = tip.contentItem.mapToItem(window, tip.contentItem.width / 2, tip.contentItem.height / 2)
            const onUnder = under.mapFromItem(window, onTip.x, onTip.y)
            verify(under.contains(onUnder), "the tip lies over the button")
            mouseClick(window, onTip.x, onTip.y)
            compare(under.clicks, 1)
            // Fading out as the pointer left its control.
            tipped.ToolTip.visible = false
            mouseClick(window, onTip.x, onTip.y)
            compare(under.clicks, 2)
            area.destroy()
        }
        Component {
            id: tippedControls
            Item {
                width: 400
                height: 200
                Button {
                    property int clicks: 0
                    x: 40
                    y: 40
                    width: 320
                    height: 48
                    text: "Under"
                    onClicked: ++clicks
                }
                ToolButton {
                    x: 180
                    y: 100
                    width: 40
                    height: 40
                    ToolTip.text: "A tip as wide as the button above it"
                }
            }
        }

        // The first-visit guides wait only while the home page is on screen:
        // not while it is made behind the splash, nor while a start link shows
        // another page, nor under a page pushed on top.
        function test_theHomeIsOnScreenOnlyWhileTheUserSeesIt() {
            const root = makeRoot()
            const stack = stackOf(root)
            Router.go(Router.Splash)  // the splash, as at a start
            compare(stack.depth, 1)
            holdSplash(stack.currentItem)
            root.continueStartup()
            const ahead = findNamed(root, "homeAhead")
            tryVerify(() => ahead.incubator !== null && ahead.incubator.status === Component.Ready, 30000)
            const home = ahead.incubator.object
            waitForRendering(stack, 30000)
            verify(!home.onScreen)
            verify(!home.guides.shown, "made behind the splash")
            Router.go(Router.Settings)  // a start link replaces the splash
            waitForRendering(stack, 30000)
            wait(50)
            verify(!home.guides.shown, "not under the start link's page")

            Router.go(Router.Home)
            verify(stack.currentItem === home)
            tryCompare(home.guides, "shown", true, 30000)
            Router.push(Router.Settings)
            tryCompare(home.guides, "shown", false, 30000)
            Router.pop()
            tryCompare(home.guides, "shown", true, 30000)
        }

        // "Sign In" with empty fields: the card stays where it is and grows
        // downwards, the rows under it follow it. A visit through a link
        // starts afresh, and a click where the password field sits types
        // there even while the card is still coming in.
        function test_signInFormKeepsItsPlaceAndEachVisitStartsAfresh() {
            const root = makeRoot()
            const stack = stackOf(root)
            Router.go(Router.Login)
            let page = stack.currentItem
            compare(page.objectName, "loginScreen")
            tryVerify(() => !entering(page), 30000, "the entrance ends")
            const card = findNamed(page, "formCard")
            const signUp = findNamed(page, "signUpLink")
            const privacy = findNamed(page, "privacyLink")
            const password = findNamed(page, "passwordField")
            const cardTop = card.mapToItem(window, 0, 0).y
            const cardHeight = card.height
            const passwordPoint = windowPoint(password.input)

            mouseClick(findNamed(page, "primaryButton"))
            compare(page.controller.emailError, "Please enter your email")
            waitForRendering(page, 30000)
            compare(card.mapToItem(window, 0, 0).y, cardTop)
            verify(card.height > cardHeight)
            const cardBottom = card.mapToItem(window, 0, card.height).y
            fuzzyCompare(signUp.parent.mapToItem(window, 0, 0).y - cardBottom, 24, 1)
            verify(privacy.mapToItem(window, 0, 0).y > signUp.mapToItem(window, 0, signUp.height).y)
            wait(1000)  // nothing moves later either
            compare(card.mapToItem(window, 0, 0).y, cardTop)

            // Away through "Sign Up" and back through its "Sign In" link.
            mouseClick(signUp)
            compare(stack.currentItem.objectName, "signupScreen")
            tryVerify(() => !entering(stack.currentItem), 30000, "the entrance ends")
            mouseClick(findNamed(stack.currentItem, "signInLink"))
            const again = stack.currentItem
            compare(again.objectName, "loginScreen")
            verify(again !== page)
            compare(again.controller.emailError, "")
            compare(again.controller.passwordError, "")
            compare(findNamed(again, "emailField").text, "")
            // At once, before the card has come in: the click lands where it is aimed.
            waitForRendering(again, 30000)
            mouseClick(window, passwordPoint.x, passwordPoint.y)
            keyClick("s")
            keyClick("3")
            compare(findNamed(again, "passwordField").text, "s3")
            compare(findNamed(again, "emailField").text, "")
        }

        // A sheet lives in the window's overlay, outside the frame: its
        // slider and switch still take the theme's primary, in both themes.
        function test_overlayControlsFollowTheTheme() {
            const component = Qt.createComponent("qrc:/qt/qml/Kaltor/App/qml/Root.qml")
            const root = createTemporaryObject(component, window, { width: window.width, height: window.height })
            verify(root)
            const sheet = createTemporaryObject(overlaySheet, window, { parent: root.Overlay.overlay })
            verify(sheet)
            sheet.open()
            tryCompare(sheet, "opened", true, 30000)
            for (const mode of [ThemeModeNotifier.Light, ThemeModeNotifier.Dark]) {
                ThemeModeNotifier.setThemeMode(mode)
                compare(sheet.slider.Material.accent, AppTheme.primary)
                compare(sheet.toggle.Material.accent, AppTheme.primary)
                compare(sheet.slider.Material.theme, AppTheme.dark ? Material.Dark : Material.Light)
            }
            ThemeModeNotifier.setThemeMode(ThemeModeNotifier.System)
            sheet.close()
        }
    }

    Component {
        id: overlaySheet
        Popup {
            property alias slider: slider
            property alias toggle: toggle
            Column {
                Slider { id: slider }
                Switch { id: toggle }
            }
        }
    }
}
