import QtQuick
import Kaltor.Quran

// The column of the reader's page; its sections reach the settings, the
// bookmarks and the page's Flickable through it, and tell it when one of
// their paragraphs was laid out again.
Column {
    property QuranReaderSettingsState settings
    property QuranBookmarkModel bookmarks
    property Flickable flickable
    signal paragraphLaidOut()
}
