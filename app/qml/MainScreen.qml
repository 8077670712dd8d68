import QtQuick
import QtQuick.Controls
import Kaltor.Shell
import Kaltor.Guides
import Kaltor.Quran
import Kaltor.Athkaar
import Kaltor.Duas
import Kaltor.Prayer

// The home screen: the shown section beside the side rail (wide windows) or
// above the bottom bar (narrow windows).
FocusScope {
    id: screen
    objectName: "mainScreen"

    property var tab
    property var tutorial
    property var surahNumber
    readonly property bool wide: Breakpoints.isWideLayout(width)
    readonly property alias controller: mainState
    readonly property Item sectionItem: duasShown ? duasLoader.item as Item : sectionLoader.item as Item
    // The duas section is made on its first showing, or ahead of it in idle
    // time a second after the home has come, and kept: leaving it starts it
    // afresh for its next showing, which then costs one frame.
    readonly property bool duasShown: mainState.section === AthkaarType.Duas
    property bool _prepareDuas: false
    Timer {
        interval: 1000
        running: !screen._prepareDuas && screen.StackView.status === StackView.Active
        onTriggered: screen._prepareDuas = true
    }
    onDuasShownChanged: {
        if (!duasLoader.item)
            return
        if (duasShown) {
            guides.sectionShown(mainState.section)
            screen.sectionArrived()
        } else {
            (duasLoader.item as DuasView).restart()
        }
    }

    // The section the user went to takes the keys, and a screen reader says
    // its name as they come in (the section's area is named after it), unless
    // they are on a control the user is on (the rail or bar they chose it
    // with, by keys). The home's first section takes them by itself.
    function sectionArrived() {
        if (!screen.onScreen || TutorialController.active)
            return
        var keys = screen.Window.activeFocusItem
        if (keys && keys.visible && keys.activeFocusOnTab)
            return
        // From the loaders: sectionItem may not have followed yet.
        var section = screen.duasShown ? duasLoader.item : sectionLoader.item
        if (section === null)
            return
        switch (mainState.section) {
        case AthkaarType.ReadQuran:
            (section as QuranScreen).takeKeys()
            break
        case AthkaarType.Duas:
            (section as DuasView).takeKeys()
            break
        case AthkaarType.PrayerTimes:
            (section as SalahScreen).takeKeys()
            break
        default:
            (section as AthkaarSectionView).takeKeys()
            break
        }
    }
    // A guide that ended leaves the keys in the section when what had them
    // before has gone (a guide asked for from the settings screen).
    Connections {
        target: TutorialController
        function onActiveChanged() {
            if (!TutorialController.active)
                keysAfterGuide.restart()
        }
    }
    Timer {
        id: keysAfterGuide
        interval: 0
        onTriggered: if (!screen.activeFocus) screen.sectionArrived()
    }

    signal openSettings()

    MainScreenController {
        id: mainState
        tab: screen.tab
        tutorial: screen.tutorial
        surahNumber: screen.surahNumber
    }

    // The guides over this screen's sections.
    MainScreenGuides {
        id: guides
        objectName: "mainScreenGuides"
        screen: mainState
        sheets: SheetStack
        tutorial: TutorialController
    }
    readonly property alias guides: guides
    // Made ahead behind the splash (Root's transparent holder) and not
    // shown yet.
    property bool madeAhead: false
    // Shown at last: the athkaar reader takes the keys, as it does whenever it
    // becomes visible (it already was, in the holder).
    onMadeAheadChanged: {
        if (!madeAhead && screen.athkaarView)
            screen.athkaarView.takeKeys()
    }
    // On screen for the user: shown, in a shown window, and not made ahead
    // behind the splash nor covered by a page pushed on top. The guides
    // learn it with the first frame drawn that way.
    readonly property bool onScreen: !screen.madeAhead && screen.visible && screen.Window.visibility !== Window.Hidden
                                     && (screen.StackView.view === null || screen.StackView.status === StackView.Active)
    // Coming on screen (first shown, or uncovered), the shown section takes
    // the keys unless the user's control has them.
    onOnScreenChanged: {
        if (!onScreen)
            guides.screenHidden()
        else
            screen.sectionArrived()
    }
    Connections {
        target: screen.Window.window
        enabled: screen.onScreen && !guides.shown
        function onFrameSwapped() { guides.screenShown(screen.tutorial) }
    }

    // The system back action of the home page: pop when possible, otherwise
    // open the settings screen.
    Shortcut {
        sequences: mainState.backKeys
        enabled: screen.StackView.status === StackView.Active
        onActivated: Router.popOrPush(Router.Settings)
    }

    SideNavigationRail {
        id: rail
        objectName: "sideRail"
        visible: screen.wide
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        destinations: AthkaarType.destinations
        selected: mainState.section
        collapsed: mainState.railCollapsed
        onSelect: function(destination) { mainState.selectSection(destination) }
        onToggle: mainState.toggleRail()
        onOpenSettings: screen.openSettings()
    }

    Item {
        id: sectionArea
        objectName: "sectionArea"
        anchors.top: parent.top
        anchors.left: screen.wide ? rail.right : parent.left
        anchors.right: parent.right
        anchors.bottom: screen.wide ? parent.bottom : bar.top
        // A form named after the section: a screen reader says the name as
        // the keys come in (a panel would read every text inside as well).
        Accessible.role: Accessible.Form
        Accessible.name: AthkaarType.label(mainState.section)

        Loader {
            id: sectionLoader
            anchors.fill: parent
            visible: !screen.duasShown
            focus: !screen.duasShown
            sourceComponent: {
                switch (mainState.section) {
                case AthkaarType.ReadQuran:
                    return quranSection
                case AthkaarType.Duas:
                    return null
                case AthkaarType.PrayerTimes:
                    return prayerSection
                default:
                    return athkaarSection
                }
            }
        }
        Loader {
            id: duasLoader
            anchors.fill: parent
            visible: screen.duasShown
            focus: screen.duasShown
            // Shown while it is still being made: finished at once.
            asynchronous: !screen.duasShown
            active: screen.duasShown || screen._prepareDuas || item !== null
            sourceComponent: duasSection
        }
        Connections {
            target: sectionLoader
            function onLoaded() {
                guides.sectionShown(mainState.section)
                screen.sectionArrived()
            }
        }
        Connections {
            target: duasLoader
            function onLoaded() {
                if (screen.duasShown) {
                    guides.sectionShown(mainState.section)
                    screen.sectionArrived()
                }
            }
        }
    }

    // The surah asked for from an athkaar card opens in the Read Quran
    // section, whose Back then returns to Athkaar.
    readonly property AthkaarSectionView athkaarView: sectionLoader.item as AthkaarSectionView
    readonly property QuranScreen quranView: sectionLoader.item as QuranScreen
    Connections {
        target: screen.athkaarView
        function onOpenSurahRequested(request: string) { mainState.openSurahFromAthkaar(request) }
    }
    Binding {
        target: screen.quranView
        property: "surahRequest"
        value: mainState.pendingSurahFile
        when: screen.quranView !== null
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: screen.quranView
        property: "hasExit"
        value: mainState.hasSurahExit
        when: screen.quranView !== null
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: screen.quranView
        function onExitRequested() { mainState.exitSurah() }
    }

    BottomNavBar {
        id: bar
        objectName: "bottomBar"
        visible: !screen.wide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: screen.wide ? 0 : implicitHeight
        destinations: AthkaarType.destinations
        selected: mainState.section
        onSelect: function(destination) { mainState.selectSection(destination) }
        onOpenSettings: screen.openSettings()
    }

    Component { id: athkaarSection; AthkaarSectionView {} }
    Component { id: quranSection; QuranScreen {} }
    Component { id: duasSection; DuasView {} }
    Component { id: prayerSection; SalahScreen {} }
}
