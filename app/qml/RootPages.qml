import QtQuick
import Kaltor.Shell
import Kaltor.Updater

// The pages of the routes other than the splash and the home, and the update
// check's dialogs. The frame makes this after its first frame (see Root.qml);
// each route's page, named once in the router's table (Router.pageUrl), is
// then loaded on the loader thread, so that none is loaded before the first
// frame and none is loaded when it is first shown.
Item {
    id: pages

    // Each page's component, by Router.Route.
    property var components: ({})

    Component.onCompleted: {
        for (var route = 0; route <= Router.NotFound; ++route) {
            if (route !== Router.Splash && route !== Router.Home)
                pages.components[route] = Qt.createComponent(Router.pageUrl(route), Component.Asynchronous, pages)
        }
    }

    // The component of `route`'s page, loaded at once if it is not yet (a
    // load still running on the loader thread is then waited for).
    function component(route: int): var {
        var made = pages.components[route]
        if (!made || made.status !== Component.Ready) {
            made = Qt.createComponent(Router.pageUrl(route), Component.PreferSynchronous, pages)
            if (made.status === Component.Error)
                console.warn(made.errorString())
            pages.components[route] = made
        }
        return made
    }

    // The page of a Router page (not the splash's nor the home's): its
    // component and what it is given, the route's arguments.
    // Left to the interpreter (the marked line): the router's pages and their
    // arguments are maps, which Qt 6.4's compiler cannot read.
    function pageFor(page: var): var {
        var route = page.route === undefined ? Router.NotFound : page.route // qmllint disable compiler
        if (route === Router.NotFound)
            return { component: pages.component(Router.NotFound), props: { location: page.location } }
        return { component: pages.component(route), props: page.args || {} }
    }

    UpdateDialogs {
        objectName: "updateDialogs"
        anchors.fill: parent
    }
}
