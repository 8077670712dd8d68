import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Kaltor.Shell

// The application frame builds the home page behind the splash: the first
// plain "/athkaar" shows that very page, a later replace disposes of it, and
// a home page with arguments is made new. Controls anywhere in the window,
// sheets in the overlay too, take the theme's colours.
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
            tryCompare(stack, "depth", 1)
            compare(stack.currentItem.objectName, "splashScreen")
            verify(root.homeIncubator === null, "nothing is prepared before the first frame")
            const splash = stack.currentItem
            verify(findNamed(splash, "loadingDot0") === null, "no text or mark before the fonts are in")

            root.continueStartup()
            verify(findNamed(splash, "loadingDot0") !== null)
            tryVerify(() => root.homeIncubator !== null && root.homeIncubator.status === Component.Ready, 5000)
            const prepared = root.homeIncubator.object
            compare(prepared.objectName, "mainScreen")
            verify(!prepared.visible || !prepared.parent.visible, "the prepared page is not drawn behind the splash")

            Router.go("/athkaar")
            compare(stack.depth, 1)
            verify(stack.currentItem === prepared, "the prepared page is shown")
            compare(stack.currentItem.width, root.width)
            // It was made at the size of then; a window resized since (a
            // narrow window) still gets a page of its own width.
            root.width = 360
            compare(stack.currentItem.width, 360)
            compare(stack.currentItem.wide, false)
            root.width = window.width

            // Another page replaces it: the prepared page goes with it.
            Router.go("/privacy-policy")
            compare(stack.depth, 1)
            verify(root.preparedHome === null)

            // A home page asked for with arguments, and a plain one after the
            // prepared page was used, are made new.
            Router.go("/athkaar?tab=prayer_times")
            compare(stack.currentItem.objectName, "mainScreen")
            verify(stack.currentItem !== prepared)
            compare(stack.currentItem.tab, "prayer_times")
            Router.go("/athkaar")
            compare(stack.currentItem.objectName, "mainScreen")
            compare(stack.currentItem.tab, undefined)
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
            tryCompare(sheet, "opened", true)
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
