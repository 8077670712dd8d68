pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kaltor.Shell
import Kaltor.Quran

// The Read Quran section: the surah index and bookmarks, or the reader of
// the open surah or juz. A surah request ("036_yaseen.txt;12") handed in by
// the home screen opens that surah at once; Back then leaves the section.
Item {
    id: screen
    Material.accent: AppTheme.accent
    objectName: "quranScreen"
    property string surahRequest: ""
    property bool hasExit: false
    signal exitRequested()
    readonly property alias controller: ctl
    // The reader while a surah or juz is open, otherwise null.
    readonly property QuranReaderView reader: _reader
    property QuranReaderView _reader: null
    property string openedRequest: ""

    QuranScreenController { id: ctl }

    function openRequest() {
        if (surahRequest.length === 0 || surahRequest === openedRequest) return
        openedRequest = surahRequest
        ctl.openRequest(surahRequest)
    }
    onSurahRequestChanged: openRequest()
    Component.onCompleted: openRequest()

    // The keys on arrival: the open reader, or the index.
    function takeKeys() {
        if (screen.reader)
            screen.reader.forceActiveFocus()
        else if (homeMaker.count > 0 && homeMaker.itemAt(0))
            (homeMaker.itemAt(0) as QuranHome).takeKeys()
    }

    function openReaderSettings() {
        const sheet = settingsSheet.createObject(Overlay.overlay, { settings: ctl.settings }) as ReaderSettingsSheet
        sheet.open()
    }

    // Goes once closed, by itself: it closes when the screen goes away too,
    // after this scope has gone.
    Component { id: settingsSheet; ReaderSettingsSheet { onClosed: destroy() } }

    // What the reader guide may do here.
    GuideHooks {
        id: guideHooks
        section: GuideHooks.Quran
        onShowBookmarksTab: {
            if (homeMaker.count > 0 && homeMaker.itemAt(0))
                (homeMaker.itemAt(0) as QuranHome).showBookmarks()
        }
        onAddBookmarkIfAbsent: (surah, verse) => ctl.bookmarks.addIfAbsent(surah, verse)
        onOpenSurah: (surah) => {
            ctl.openSurah(surah)
            if (ctl.page.selectedSurah !== surah || ctl.page.errorText.length > 0) guideHooks.fail()
        }
        onCloseSurah: if (ctl.page.selectedSurah > 0) ctl.closeSurah()
        onOpenReaderSettings: if (screen.reader) screen.openReaderSettings()
        onScrollReaderBy: (dy) => { if (screen.reader) screen.reader.scrollPageBy(dy) }
        onJumpReaderToTop: if (screen.reader) screen.reader.jumpToTop()
        onStartAutoscroll: if (screen.reader) screen.reader.startAutoscroll()
        onStopAutoscroll: if (screen.reader) screen.reader.stopAutoscroll()
        onPickAutoscrollSpeed: if (screen.reader) screen.reader.pickAutoscrollSpeed()
    }

    // The surah index and bookmarks, or the reader of the open surah or juz.
    // (Repeaters of one, not a Loader: the Loader of Qt 6.4 cannot make a
    // component bound to this file.)
    Repeater {
        id: homeMaker
        model: ctl.page.selectedSurah > 0 ? 0 : 1
        delegate: QuranHome {
            width: screen.width
            height: screen.height
            controller: ctl
        }
    }
    Repeater {
        id: readerMaker
        model: ctl.page.selectedSurah > 0 ? 1 : 0
        onItemAdded: (index, item) => { screen._reader = item as QuranReaderView }
        onItemRemoved: screen._reader = null
        delegate: QuranReaderView {
            width: screen.width
            height: screen.height
            controller: ctl
            focus: true
            onBackRequested: {
                if (screen.hasExit) {
                    screen.exitRequested()
                } else {
                    ctl.closeSurah()
                    // The reader that held the keys has given way to the
                    // index: the index takes them.
                    screen.takeKeys()
                }
            }
            onOpenReaderSettings: screen.openReaderSettings()
        }
    }
}
