import QtQuick
import QtQuick.Controls
import Kaltor.Shell

// The home screen: the shown section beside the side rail (wide windows) or
// above the bottom bar (narrow windows).
FocusScope {
    id: screen
    objectName: "mainScreen"

    property var tab
    property var tutorial
    property var surahNumber
    readonly property bool wide: Breakpoints.isWideLayout(width)
    readonly property alias controller: state
    readonly property alias sectionItem: sectionLoader.item

    signal openSettings()

    MainScreenController {
        id: state
        tab: screen.tab
        tutorial: screen.tutorial
        surahNumber: screen.surahNumber
    }

    // The guides over this screen's sections.
    MainScreenGuides {
        id: guides
        objectName: "mainScreenGuides"
        screen: state
        sheets: SheetStack
        tutorial: TutorialController
    }
    readonly property alias guides: guides
    property bool _firstFrameShown: false
    Connections {
        target: screen.Window.window
        enabled: !screen._firstFrameShown
        function onFrameSwapped() {
            screen._firstFrameShown = true
            guides.firstFrame(screen.tutorial)
        }
    }

    // The system back action of the home page: pop when possible, otherwise
    // open the settings screen.
    Shortcut {
        sequences: [StandardKey.Back]
        enabled: screen.StackView.status === StackView.Active
        onActivated: Router.popOrPush("/settings")
    }

    SideNavigationRail {
        id: rail
        objectName: "sideRail"
        visible: screen.wide
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        destinations: AthkaarType.destinations
        selected: state.section
        collapsed: state.railCollapsed
        onSelect: function(destination) { state.selectSection(destination) }
        onToggle: state.toggleRail()
        onOpenSettings: screen.openSettings()
    }

    Item {
        id: sectionArea
        objectName: "sectionArea"
        anchors.top: parent.top
        anchors.left: screen.wide ? rail.right : parent.left
        anchors.right: parent.right
        anchors.bottom: screen.wide ? parent.bottom : bar.top

        Loader {
            id: sectionLoader
            anchors.fill: parent
            focus: true
            sourceComponent: {
                switch (state.section) {
                case AthkaarType.ReadQuran:
                    return ComponentLookup.component("Kaltor.Quran", "QuranScreen") || quranPlaceholder
                case AthkaarType.Duas:
                    return ComponentLookup.component("Kaltor.Athkaar", "DuasView") || duasPlaceholder
                case AthkaarType.PrayerTimes:
                    return ComponentLookup.component("Kaltor.Prayer", "SalahScreen") || prayerPlaceholder
                default:
                    return ComponentLookup.component("Kaltor.Athkaar", "AthkaarSectionView") || athkaarPlaceholder
                }
            }
        }
        Binding {
            target: sectionLoader.item
            property: "surahRequest"
            value: state.pendingSurahFile
            when: sectionLoader.item !== null && sectionLoader.item.hasOwnProperty("surahRequest")
            restoreMode: Binding.RestoreNone
        }
        Binding {
            target: sectionLoader.item
            property: "hasExit"
            value: state.hasSurahExit
            when: sectionLoader.item !== null && sectionLoader.item.hasOwnProperty("hasExit")
            restoreMode: Binding.RestoreNone
        }
        Connections {
            target: sectionLoader
            function onLoaded() { guides.sectionShown(state.section) }
        }
        Connections {
            target: sectionLoader.item
            ignoreUnknownSignals: true
            function onOpenSurahRequested(request) { state.openSurahFromAthkaar(request) }
            function onExitRequested() { state.exitSurah() }
        }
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
        selected: state.section
        onSelect: function(destination) { state.selectSection(destination) }
        onOpenSettings: screen.openSettings()
    }

    Component { id: athkaarPlaceholder; EmptySectionView { objectName: "placeholderAthkaar"; type: AthkaarType.Athkaar } }
    Component { id: quranPlaceholder; EmptySectionView { objectName: "placeholderReadQuran"; type: AthkaarType.ReadQuran } }
    Component { id: duasPlaceholder; EmptySectionView { objectName: "placeholderDuas"; type: AthkaarType.Duas } }
    Component { id: prayerPlaceholder; EmptySectionView { objectName: "placeholderPrayerTimes"; type: AthkaarType.PrayerTimes } }
}
