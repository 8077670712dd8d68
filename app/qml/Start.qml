import QtQuick
import Kaltor.Shell

// The window's content until the application frame is made: the splash,
// which needs Qt Quick alone, so the first frame waits for neither the
// controls nor any section. The frame (Root.qml) is loaded on the loader
// thread from the start and, once the bundled fonts are in, made between
// frames behind the splash; complete, it takes the running splash over as its
// first page, in the same turn as it becomes visible, so the splash goes on
// without a break.
Item {
    id: start
    objectName: "startRoot"
    width: 1280
    height: 800

    // The frame once made; until then null.
    property Item frame: null
    property var frameIncubator: null
    readonly property url frameUrl: Qt.resolvedUrl("Root.qml")
    property Component frameComponent: null
    // The home page's types (every section's), loaded on the loader thread
    // right after the frame's, so that the frame finds them ready when it
    // prepares the home behind the splash.
    property Component homeTypes: null
    property Item splash: null

    // Emitted once the frame has taken over.
    signal frameShown()

    Component {
        id: splashComponent
        SplashScreen {
            contentReady: AppRoot.fontsReady
        }
    }

    function makeFrame() {
        if (start.frameComponent)
            return
        start.frameComponent = Qt.createComponent(start.frameUrl, Component.Asynchronous)
        start.homeTypes = Qt.createComponent(Router.pageUrl(Router.Home), Component.Asynchronous)
        start.incubateFrame()
    }

    Connections {
        target: start.frameComponent
        function onStatusChanged() { start.incubateFrame() }
    }
    Connections {
        target: AppRoot
        function onFontsReadyChanged() { start.incubateFrame() }
    }

    // Left to the interpreter (the marked line): an incubator has no QML type
    // for Qt 6.4's compiler to read it through.
    function incubateFrame() {
        if (start.frame || start.frameIncubator || !AppRoot.fontsReady || !start.frameComponent
                || start.frameComponent.status !== Component.Ready) {
            if (start.frameComponent && start.frameComponent.status === Component.Error)
                console.warn(start.frameComponent.errorString())
            return
        }
        // Made hidden: its first page is the splash, moved into it when it
        // completes.
        start.frameIncubator = start.frameComponent.incubateObject(start, {
            visible: false, width: start.width, height: start.height, startSplash: start.splash
        }, Qt.Asynchronous)
        if (start.frameIncubator.status === Component.Ready) // qmllint disable compiler
            start.showFrame()
        else
            start.frameIncubator.onStatusChanged = status => {
                if (status === Component.Ready)
                    start.showFrame()
                else if (status === Component.Error)
                    console.warn("The application frame could not be made")
            }
    }

    // Left to the interpreter (the marked line): an incubator has no QML type
    // for Qt 6.4's compiler to read it through.
    function showFrame() {
        const frame = start.frameIncubator.object // qmllint disable compiler
        start.frameIncubator = null
        frame.width = Qt.binding(() => start.width)
        frame.height = Qt.binding(() => start.height)
        frame.visible = true
        start.frame = frame
        start.frameShown()
        frame.continueStartup()
    }

    Component.onCompleted: {
        start.splash = splashComponent.createObject(start, { width: start.width, height: start.height }) as Item
        start.splash.width = Qt.binding(() => start.width)
        start.splash.height = Qt.binding(() => start.height)
        if (Router.depth === 0)
            Router.go(Router.Splash)
        start.makeFrame()
    }
}
