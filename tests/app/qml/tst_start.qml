import QtQuick
import QtTest
import Kaltor.Shell

// The window starts with the splash alone; the application frame is made
// behind it and takes that very splash over, in the same turn as it shows,
// and the splash then goes home as before. A frame that is made only after
// the router has gone on (a slow start) shows the router's page, and the
// splash goes.
Item {
    id: window
    width: 1280
    height: 800

    TestCase {
        name: "Start"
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

        // The splash's own clock, so that the test says when its sequence ends.
        function sequenceOf(splash) {
            for (let i = 0; i < splash.resources.length; ++i) {
                if (splash.resources[i].objectName === "splashSequence")
                    return splash.resources[i]
            }
            return null
        }

        function makeStart() {
            AppRoot.fontsReady = true  // the bundled fonts are in
            const component = Qt.createComponent("qrc:/qt/qml/Kaltor/App/qml/Start.qml")
            compare(component.status, Component.Ready, component.errorString())
            const start = createTemporaryObject(component, window, { width: window.width, height: window.height })
            verify(start)
            return start
        }

        function test_theFrameTakesTheRunningSplashOverAndGoesHome() {
            Router.go(Router.Splash)  // the splash, as at a start
            const start = makeStart()
            const splash = start.splash
            verify(splash)
            compare(splash.objectName, "splashScreen")
            const sequence = sequenceOf(splash)
            verify(sequence)
            sequence.stepMs = 3600000  // held until the frame has taken over
            sequence.start()
            verify(splash.visible)
            compare(splash.width, window.width)

            // When the frame shows, the splash is already its page.
            let handedOver = false
            const check = () => {
                handedOver = start.frame.visible && splash.parent !== start
                             && findNamed(start.frame, "routerStack").currentItem === splash
            }
            if (start.frame)
                check()
            else
                start.frameShown.connect(check)
            tryVerify(() => start.frame !== null, 30000)
            verify(handedOver, "the frame shows with the splash as its page")
            const stack = findNamed(start.frame, "routerStack")
            compare(stack.depth, 1)
            verify(stack.currentItem === splash, "the same splash goes on")
            compare(splash.width, window.width)
            start.width = 360
            compare(splash.width, 360)
            start.width = window.width

            // Its sequence ends, restores the sign-in and goes home; the
            // splash is gone with it.
            sequence.stepMs = 1
            sequence.start()
            tryVerify(() => stack.currentItem && stack.currentItem.objectName === "mainScreen", 30000)
            compare(stack.depth, 1)
            verify(start.frame.startSplash === null)
            compare(findNamed(start, "splashScreen"), null)
            compare(Router.location, "/athkaar")
        }

        function test_aFrameMadeAfterTheSplashWentHomeShowsTheHome() {
            Router.go(Router.Splash)
            // The splash's sequence ended before the frame was made.
            Router.go(Router.Home)
            const start = makeStart()
            tryVerify(() => start.frame !== null, 30000)
            const stack = findNamed(start.frame, "routerStack")
            compare(stack.depth, 1)
            compare(stack.currentItem.objectName, "mainScreen")
            verify(start.frame.startSplash === null)
            tryCompare(start, "splash", null)
            compare(findNamed(start, "splashScreen"), null)
        }
    }
}
