import QtQuick
import Kaltor.Quran

// The column of the reader's page; its sections reach the settings, the
// bookmarks, the page's Flickable and its keyboard navigator through it, and tell it when one of
// their paragraphs was laid out again.
Column {
    property QuranReaderSettingsState settings
    property QuranBookmarkModel bookmarks
    property Flickable flickable
    property ReaderNavigator navigator
    signal paragraphLaidOut()
}
