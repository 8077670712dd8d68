import QtQuick
import Kaltor.ArabicText
import Kaltor.Shell
import Kaltor.Quran

// One surah's part of the reader's page: its header and its verse
// paragraph, with the bookmarked verses of that surah marked.
Column {
    id: section
    required property int index
    required property int surahNumber
    required property string title
    required property string countText
    required property bool showBasmala
    required property var verses
    required property int verseNumberOffset
    required property bool last
    required property string accessibleName
    readonly property alias paragraph: para
    // What the section takes from the reader, set where the reader makes it:
    // its settings, the bookmarks, the part of the page in view (its top in
    // the page's column, the section's parent) and the keyboard navigator.
    property QuranReaderSettingsState settings
    property QuranBookmarkModel bookmarks
    property real viewportTop
    property real viewportHeight
    property ReaderNavigator navigator
    // The paragraph was laid out again.
    signal paragraphLaidOut()
    width: parent ? parent.width : 0

    QuranBookmarkMarks {
        id: marks
        model: section.bookmarks
        surahNumber: section.surahNumber
    }

    SurahHeader {
        width: parent.width
        title: section.title
        countText: section.countText
        showBasmala: section.showBasmala
        fontId: section.settings ? section.settings.fontId : ""
        fontSize: section.settings ? section.settings.fontSize : 26
        textColor: section.settings ? section.settings.textColor : AppTheme.textColor
        accentColor: section.settings ? section.settings.accentColor : AppTheme.textColor
    }
    VerseTextItem {
        id: para
        objectName: "verseParagraph" + section.index
        visible: verseCount > 0
        width: parent.width
        height: verseCount > 0 ? implicitHeight : 0
        surahNumber: section.surahNumber
        verses: section.verses
        verseNumberOffset: section.verseNumberOffset
        font: ArabicFonts.font(section.settings ? section.settings.fontId : ArabicFonts.defaultId,
                               section.settings ? section.settings.fontSize : 26)
        fallbackFamilies: ArabicFonts.fallbackFamilies(section.settings ? section.settings.fontId : ArabicFonts.defaultId)
        markerFont: Qt.font({ family: AppTheme.fontFamily, pixelSize: 12, weight: Font.Bold })
        textColor: section.settings ? section.settings.textColor : AppTheme.textColor
        markerColor: section.settings ? section.settings.markerColor : AppTheme.textColor
        bookmarkColor: section.settings ? section.settings.bookmarkColor : AppTheme.accent
        bookmarkedVerses: marks.verses
        waqfColorsEnabled: section.settings !== null && section.settings.waqfColorsEnabled
        waqfSignColors: section.settings ? section.settings.waqfSignColors : ({})
        viewportY: section.viewportTop - (section.y + y)
        viewportHeight: section.viewportHeight
        onMarkerTapped: (surah, verse) => { if (section.bookmarks) section.bookmarks.toggle(surah, verse) }
        onLaidOut: section.paragraphLaidOut()

        // The keys read it verse by verse; one paragraph of the page is its
        // Tab stop. To a screen reader it is a list of verses.
        readonly property ReaderNavigator navigator: section.navigator
        activeFocusOnTab: activeFocus || (navigator !== null && navigator.tabParagraph === para)
        onActiveFocusChanged: if (navigator) navigator.paragraphFocusChanged(para)
        onRevealRequested: (rect) => { if (navigator) navigator.reveal(para, rect) }
        focusRingVisible: activeFocus && InputMode.keyboard
        focusRingColor: section.settings ? AppTheme.accentOn(section.settings.backgroundColor) : AppTheme.accent
        Accessible.role: Accessible.List
        accessibleName: section.accessibleName

        TapHandler {
            onTapped: (eventPoint) => para.tapAt(eventPoint.position.x, eventPoint.position.y)
        }
        HoverHandler {
            id: hover
            cursorShape: hover.hovered
                && para.markerAt(hover.point.position.x, hover.point.position.y) > 0
                ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
    Item { width: 1; height: section.last ? 0 : 32 }
}
