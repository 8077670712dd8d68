import QtQuick
import QtQuick.Controls
import Kaltor.Shell
import Kaltor.Account

// The account screens' frame: the diagonal gradient, a scrolling column with
// the page inset, the header (badge, title, subtitle) and the back rule
// (one page back, else `backFallback`). Cards and bottom rows go inside.
FocusScope {
    id: page
    default property alias content: body.data
    property int backFallback: Router.Login
    // Top spacer: large from 1440, regular from 1024, else a fraction of the height.
    property real spacerLarge: 80
    property real spacerRegular: 64
    property real spacerCompact: 0.10
    property bool showHeader: true
    property int badgeCode: Icons.AutoAwesome
    property real badgeSize: wide ? 96 : 80
    // The header's own short sequence instead of the common entrance: the
    // badge grows over 200 ms, then the title rises 30 px while it fades in
    // over 200 ms.
    property bool quickHeader: false
    property string title
    property string subtitle
    property real headerGap: 32
    // The deletion confirmation keeps its column at 440 at every width.
    property bool alwaysNarrow: false
    property alias header: headerColumn

    readonly property real inset: width >= 1440 ? 48 : (width >= 1024 ? 32 : 16)
    readonly property bool wide: width >= 1100
    readonly property real columnWidth: (wide || alwaysNarrow) ? Math.min(440, width - 2 * inset) : width - 2 * inset
    readonly property real topSpacer: width >= 1440 ? spacerLarge : (width >= 1024 ? spacerRegular : height * spacerCompact)

    function back() { Router.popOrGo(backFallback) }
    // Gives `item` the keys on arrival, unless the user has pressed a key
    // or the pointer since the page came (a click into another field):
    // focus on arrival, early or late, never moves the keys from where the
    // user put them.
    property int pressesOnArrival: -1
    function focusOnArrival(item: Item) {
        if (item && (pressesOnArrival < 0 || InputMode.presses === pressesOnArrival))
            item.forceActiveFocus()
    }
    Component.onCompleted: if (pressesOnArrival < 0) pressesOnArrival = InputMode.presses
    // An outcome that replaces the form (a link sent, a link confirmed): a
    // screen reader says `outcomeParts` (the texts of the outcome, bound by
    // the screen), and the keys go to `next`, the control to go on with. Both
    // wait for the event in flight: the texts' bindings follow the same
    // change signal.
    property bool outcomeShown: false
    // (A list of texts; `list<string>` does not pass as a QStringList in 6.4.)
    property var outcomeParts: []
    property Item _outcomeNext: null
    function showOutcome(next: Item) {
        outcomeShown = true
        _outcomeNext = next
        outcomeLater.restart()
    }
    Timer {
        id: outcomeLater
        interval: 0
        onTriggered: {
            Announcer.sayAll(page.outcomeParts)
            if (page._outcomeNext)
                page._outcomeNext.forceActiveFocus()
        }
    }
    // A 4 s snack bar: green for a success, red for a failure.
    function showMessage(text: string, tone: int) {
        SnackBar.show(text, tone === AccountScreenController.Success ? SnackBar.Success : SnackBar.Error, 4000)
    }

    focus: true
    // A form named after its title, which a screen reader says as the keys
    // come in (a panel would read every text inside as well).
    Accessible.role: Accessible.Form
    Accessible.name: title
    Keys.onEscapePressed: back()
    Keys.onBackPressed: back()

    GradientRect {
        anchors.fill: parent
        x2: 1
        y2: 1
        colors: [AppTheme.gradientStart, AppTheme.gradientMiddle, AppTheme.gradientEnd]
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: outer.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: outer
            x: (page.width - page.columnWidth) / 2
            width: page.columnWidth
            topPadding: page.inset
            bottomPadding: page.inset

            Item { width: 1; height: page.topSpacer }

            Column {
                id: headerColumn
                visible: page.showHeader
                width: parent.width
                spacing: 0

                Reveal {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: page.badgeSize
                    height: page.badgeSize
                    grow: true
                    fade: !page.quickHeader
                    delay: page.quickHeader ? 0 : 200
                    duration: page.quickHeader ? 200 : 600
                    easingType: page.quickHeader ? Easing.Linear : Easing.OutCubic
                    ShadowedDisc {
                        objectName: "headerBadge"
                        width: page.badgeSize
                        height: page.badgeSize
                        centreColor: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.9)
                        middleColor: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.8)
                        edgeColor: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.7)
                        shadowColor: AppTheme.brandDiscShadow
                        shadowOffsetY: 8
                        shadowBlur: 20
                        Icon {
                            anchors.centerIn: parent
                            code: page.badgeCode
                            size: page.badgeSize / 2
                            color: AppTheme.brand
                        }
                    }
                }
                Item { width: 1; height: page.title !== "" ? 16 : 0 }
                Reveal {
                    visible: page.title !== ""
                    width: parent.width
                    height: titleText.implicitHeight
                    delay: page.quickHeader ? 200 : 400
                    duration: page.quickHeader ? 200 : 600
                    fromY: page.quickHeader ? 0 : -0.5
                    fromPixelsY: page.quickHeader ? 30 : 0
                    easingType: page.quickHeader ? Easing.Linear : Easing.OutCubic
                    AppText {
                        id: titleText
                        width: parent.width
                        text: page.title
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        role: "headlineMedium"
                        fontWeight: 600
                        color: AppTheme.onGradient
                    }
                }
                Item { width: 1; height: page.subtitle !== "" ? 8 : 0 }
                Reveal {
                    visible: page.subtitle !== ""
                    width: parent.width
                    height: subtitleText.implicitHeight
                    delay: 600
                    fromY: -0.5
                    AppText {
                        id: subtitleText
                        width: parent.width
                        text: page.subtitle
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        role: "bodyLarge"
                        color: Qt.rgba(AppTheme.onGradient.r, AppTheme.onGradient.g, AppTheme.onGradient.b, 0.9)
                    }
                }
                Item { width: 1; height: page.headerGap }
            }

            Column {
                id: body
                width: parent.width
            }

            Item { width: 1; height: 16 }
        }
    }
}
