import QtQuick
import QtQuick.Controls
import QtTest
import Kaltor.Shell

// Esc leaves every pushed screen (the settings, legal and account screens),
// as the platform's Back keys do; an open dialog takes Esc first.
Item {
    id: window
    width: 1280
    height: 800

    TestCase {
        name: "PageKeys"
        when: windowShown

        property var stack: null

        // A frame of its own for each test; the home page is never needed.
        function init() {
            const component = Qt.createComponent("qrc:/qt/qml/Kaltor/App/qml/Root.qml")
            compare(component.status, Component.Ready, component.errorString())
            const root = createTemporaryObject(component, window, { width: window.width, height: window.height })
            stack = null
            for (let i = 0; i < root.children.length; ++i) {
                if (root.children[i].objectName === "routerStack")
                    stack = root.children[i]
            }
            verify(stack)
        }

        // `below` is shown, `pushed` goes on top of it and Esc returns.
        function test_escapeGoesBack_data() {
            return [
                { tag: "settings", below: Router.PrivacyPolicy, pushed: Router.Settings, name: "settingsScreen" },
                { tag: "privacy policy", below: Router.Settings, pushed: Router.PrivacyPolicy },
                { tag: "terms", below: Router.Settings, pushed: Router.TermsAndConditions },
                { tag: "sign in", below: Router.Settings, pushed: Router.Login },
                { tag: "sign up", below: Router.Settings, pushed: Router.Signup },
                { tag: "account deletion", below: Router.Settings, pushed: Router.RequestAccountDeletion },
            ]
        }
        function test_escapeGoesBack(data) {
            Router.go(data.below)
            tryCompare(stack, "depth", 1, 30000)
            const first = stack.currentItem
            Router.push(data.pushed)
            tryCompare(stack, "depth", 2, 30000)
            tryCompare(stack, "busy", false, 30000)
            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 1, 30000)
            verify(stack.currentItem === first, data.pushed + " did not go back")
        }

        // With the theme dialog open, Esc closes the dialog and leaves the
        // settings screen where it is.
        function test_escapeClosesTheDialogFirst() {
            Router.go(Router.PrivacyPolicy)
            Router.push(Router.Settings)
            tryCompare(stack, "depth", 2, 30000)
            tryCompare(stack, "busy", false, 30000)
            const settings = stack.currentItem
            settings.showThemeDialog()
            tryCompare(settings.themeDialogPopup, "opened", true, 30000)
            keyClick(Qt.Key_Escape)
            tryCompare(settings.themeDialogPopup, "visible", false, 30000)
            compare(stack.depth, 2)
            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", 1, 30000)
        }
    }
}
