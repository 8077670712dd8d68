import QtQuick

// A page made ahead, behind the splash, so that the moment it is shown costs
// no more than a frame: its types are loaded on the loader thread and the
// page is made between frames (an incubator); complete, it is shown here
// fully transparent, so that its rows, columns and layouts (which leave out
// what is hidden) are laid out and its scene nodes made while the user still
// sees the splash. Showing it then draws it and changes nothing.
//
// The user cannot see it while it waits here, so it may not act: the
// transparent holder counts as hidden to assistive technology, a catcher
// above it keeps pointer input from it, and keys it takes as it is made go
// back to `keysTo`. Once the page has been taken, or a page of its kind was
// asked for otherwise, nothing more is made ahead.
Item {
    id: prepared

    // The page's file, and what the page is made with.
    property url source
    property var initialProperties: ({})
    // Where the keys go when the page takes them while it waits here.
    property Item keysTo: null

    // Its component, loaded on the loader thread once prepare() is called;
    // also what pages of its kind made later are made from.
    property Component component: null
    // The page's making, until the page is taken.
    property var incubator: null
    // The page once taken, until it is dropped.
    property Item page: null
    // A page of its kind was asked for: none is made ahead any more.
    property bool asked: false

    function prepare() {
        if (prepared.component)
            return
        prepared.component = Qt.createComponent(prepared.source, Component.Asynchronous)
        prepared.incubate()
    }

    Connections {
        target: prepared.component
        function onStatusChanged() { prepared.incubate() }
    }

    // Left to the interpreter (the marked line): an incubator has no QML type
    // for Qt 6.4's compiler to read it through.
    function incubate() {
        if (prepared.asked || prepared.incubator || prepared.component.status !== Component.Ready) {
            if (prepared.component.status === Component.Error)
                console.warn(prepared.component.errorString())
            return
        }
        prepared.incubator = prepared.component.incubateObject(holder, prepared.initialProperties, Qt.Asynchronous)
        // Complete, it is shown in its holder, where it is laid out and gets
        // its scene nodes between the splash's frames. A page that takes the
        // keys when it is made or becomes visible would take them from the
        // page the user sees: they stay where they were, or go to `keysTo`.
        prepared.incubator.onStatusChanged = status => { // qmllint disable compiler
            if (status !== Component.Ready)
                return
            holder.visible = true
            let keys = prepared.Window.activeFocusItem
            for (let it = keys; it; it = it.parent) {
                if (it === holder) {
                    keys = prepared.keysTo
                    break
                }
            }
            if (keys)
                keys.forceActiveFocus()
            // Made, it takes no keys either: Tab from the last control of a
            // page shown meanwhile (a start link's) would go on into it.
            // (Disabled while it is made, the keys of the page would leave
            // for the window as it shows.)
            holder.enabled = false
        }
    }

    // For a page of its kind asked for now: the page made ahead (its making
    // completed at once if it is under way), or null when none was started.
    // Either way nothing more is made ahead.
    // Left to the interpreter (the marked line): an incubator has no QML type
    // for Qt 6.4's compiler to read it through.
    function take(): var {
        prepared.asked = true
        if (!prepared.incubator)
            return null
        if (prepared.incubator.status === Component.Loading) // qmllint disable compiler
            prepared.incubator.forceCompletion()
        if (prepared.incubator.status !== Component.Ready)
            return null
        prepared.page = prepared.incubator.object
        prepared.incubator = null
        return prepared.page
    }

    // The component for a page of its kind made new; loaded at once if it is
    // not yet.
    // Left to the interpreter (the marked line): compiled by Qt 6.4, the
    // making of the component failed with a TypeError.
    function newComponent(): var {
        prepared.asked = true
        if (!prepared.component || prepared.component.status !== Component.Ready) // qmllint disable compiler
            prepared.component = Qt.createComponent(prepared.source)
        return prepared.component
    }

    // Before a page replaces the shown ones: a view gives a page it was
    // handed as an item back to its holder instead of destroying it, so the
    // taken page is destroyed here unless it is the one `coming`.
    function release(coming: var) {
        if (prepared.page && prepared.page !== coming) {
            prepared.page.destroy()
            prepared.page = null
        }
    }

    // After a page change: once the page has left the holder, it hides.
    function settle() {
        if (holder.visible && holder.children.length === 0)
            holder.visible = false
    }

    Item {
        id: holder
        objectName: "preparedHolder"
        anchors.fill: parent
        visible: false
        opacity: 0
        Accessible.role: Accessible.Pane
    }
    MouseArea {
        anchors.fill: parent
        visible: holder.visible
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }
}
