// State of the Read Quran section: the open surah or juz and its page
// sections, the verse to bring into view, the reader settings and the
// bookmarks, the surah index with its search.
#pragma once

#include "quran_bookmark_store.h"
#include "quran_reader_settings.h"
#include "quran_reader_settings_store.h"
#include "content/surah_catalog.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace kaltor {

class AssetStore;
class Haptics;
class PreferenceStore;
class PreferenceUploadHook;

class QuranScreenController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  // Settings.
  Q_PROPERTY(QString fontId READ fontId NOTIFY settingsChanged)
  Q_PROPERTY(double fontSize READ fontSize NOTIFY settingsChanged)
  Q_PROPERTY(QString colorPresetId READ colorPresetId NOTIFY settingsChanged)
  Q_PROPERTY(double autoscrollSpeed READ autoscrollSpeed NOTIFY settingsChanged)
  Q_PROPERTY(bool waqfColorsEnabled READ waqfColorsEnabled NOTIFY settingsChanged)
  Q_PROPERTY(QVariantMap waqfSignColors READ waqfSignColors NOTIFY settingsChanged)
  Q_PROPERTY(bool juzMode READ juzMode NOTIFY settingsChanged)
  Q_PROPERTY(QColor textColor READ textColor NOTIFY settingsChanged)
  Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY settingsChanged)
  Q_PROPERTY(QColor accentColor READ accentColor NOTIFY settingsChanged)
  Q_PROPERTY(QColor markerColor READ markerColor NOTIFY settingsChanged)
  Q_PROPERTY(QColor bookmarkColor READ bookmarkColor NOTIFY settingsChanged)
  // Bookmarks.
  Q_PROPERTY(QVariantList bookmarks READ bookmarks NOTIFY bookmarksChanged)
  Q_PROPERTY(int bookmarkCount READ bookmarkCount NOTIFY bookmarksChanged)
  Q_PROPERTY(int bookmarkRevision READ bookmarkRevision NOTIFY bookmarksChanged)
  // Surah index.
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY indexChanged)
  Q_PROPERTY(QVariantList indexItems READ indexItems NOTIFY indexChanged)
  Q_PROPERTY(bool noMatch READ noMatch NOTIFY indexChanged)
  // The open page.
  Q_PROPERTY(int selectedSurah READ selectedSurah NOTIFY pageChanged)
  Q_PROPERTY(int juzNumber READ juzNumber NOTIFY pageChanged)
  Q_PROPERTY(QString title READ title NOTIFY pageChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY pageChanged)
  Q_PROPERTY(QVariantList sections READ sections NOTIFY pageChanged)
  Q_PROPERTY(int verseCount READ verseCount NOTIFY pageChanged)
  Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY pageChanged)
  Q_PROPERTY(int targetSection READ targetSection NOTIFY pageChanged)
  Q_PROPERTY(int targetVerse READ targetVerse NOTIFY pageChanged)
  Q_PROPERTY(QVariantMap nextCard READ nextCard NOTIFY pageChanged)
  Q_PROPERTY(int pageGeneration READ pageGeneration NOTIFY pageChanged)

 public:
  struct Services {
    PreferenceStore* prefs = nullptr;
    AssetStore* assets = nullptr;
    PreferenceUploadHook* upload = nullptr;
    Haptics* haptics = nullptr;  // none: no pulses
  };

  struct PageSection {
    SurahInfo surah;
    QStringList verses;
    int fromVerse = 1;
    bool showBasmala = true;
  };

  explicit QuranScreenController(QObject* parent = nullptr);
  ~QuranScreenController() override;

  // Hands in the services and loads the settings and bookmarks.
  void setServices(const Services& services);

  const QuranReaderSettings& settings() const { return settings_; }
  QString fontId() const { return settings_.fontId; }
  double fontSize() const { return settings_.fontSize; }
  QString colorPresetId() const { return settings_.colorPresetId; }
  double autoscrollSpeed() const { return settings_.autoscrollSpeed.value_or(0); }
  bool waqfColorsEnabled() const { return settings_.waqfColorsEnabled; }
  QVariantMap waqfSignColors() const;
  bool juzMode() const { return settings_.juzMode; }
  QColor textColor() const;
  QColor backgroundColor() const;
  QColor accentColor() const;
  QColor markerColor() const;
  QColor bookmarkColor() const;

  const QList<QuranBookmark>& bookmarkList() const { return bookmarks_; }
  QVariantList bookmarks() const;
  int bookmarkCount() const { return static_cast<int>(bookmarks_.size()); }
  int bookmarkRevision() const { return bookmarkRevision_; }

  QString searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  QVariantList indexItems() const;
  bool noMatch() const;

  int selectedSurah() const { return selected_ ? selected_->number : 0; }
  int juzNumber() const { return juzNumber_.value_or(0); }
  QString title() const;
  QString errorText() const { return errorText_; }
  QVariantList sections() const;
  const QList<PageSection>& pageSections() const { return sections_; }
  int verseCount() const;
  bool hasTarget() const { return targetSection_ >= 0; }
  int targetSection() const { return targetSection_; }
  int targetVerse() const { return targetVerse_; }
  std::optional<int> initialVerse() const { return initialVerse_; }
  QVariantMap nextCard() const;
  int pageGeneration() const { return pageGeneration_; }

  // Opens the surah of a request ("036_yaseen.txt;12") as a surah page,
  // whatever the juz mode; false when the name is not in the catalogue.
  Q_INVOKABLE bool openRequest(const QString& request);
  // Opens a surah (verse 0: none); in juz mode the juz holding the verse.
  Q_INVOKABLE void openSurah(int surahNumber, int verse = 0);
  Q_INVOKABLE void closeSurah();
  Q_INVOKABLE void initialVerseShown();

  Q_INVOKABLE bool isBookmarked(int surah, int verse) const;
  Q_INVOKABLE QList<int> bookmarkedVersesOf(int surah) const;
  Q_INVOKABLE void toggleBookmark(int surah, int verse);
  Q_INVOKABLE void removeBookmark(int surah, int verse);
  // The floating bookmark button: toggles the verse and returns the snack
  // bar's text, decided from what the store did: added, removed, or nothing
  // saved (then the text says so).
  Q_INVOKABLE QString toggleCurrentVerseBookmark(int surah, int verse);
  Q_INVOKABLE void reloadBookmarks();
  // Adds a bookmark unless that verse has one (the reader guide's).
  Q_INVOKABLE void addBookmarkIfAbsent(int surah, int verse);

  // "Apply" of the reader settings sheet: saves, then takes the settings.
  Q_INVOKABLE bool applyReaderSettings(const QString& fontId, double fontSize, const QString& presetId,
                                       double speed, bool juzMode);
  // Every change of the waqf sheet: saves, then takes the settings.
  Q_INVOKABLE bool applyWaqfSettings(bool enabled, const QVariantMap& colors);
  // A speed picked in the speed picker.
  Q_INVOKABLE bool saveAutoscrollSpeed(double speed);
  Q_INVOKABLE void reloadSettings();

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void settingsChanged();
  void bookmarksChanged();
  void indexChanged();
  void pageChanged();
  // Opening another surah starts the page at its top.
  void scrollToTopRequested();

 private:
  bool saveSettings(const QuranReaderSettings& next);
  // True when added, false when removed, none when nothing was saved.
  std::optional<bool> toggleStoredBookmark(int surah, int verse);
  void setSelected(const SurahInfo& surah, std::optional<int> verse, bool juzContext);
  void rebuildPage();

  Services services_;
  std::unique_ptr<QuranReaderSettingsStore> settingsStore_;
  std::unique_ptr<QuranBookmarkStore> bookmarkStore_;
  QuranReaderSettings settings_;
  QList<QuranBookmark> bookmarks_;
  int bookmarkRevision_ = 0;
  QString searchText_;

  std::optional<SurahInfo> selected_;
  std::optional<int> initialVerse_;
  std::optional<int> juzNumber_;
  QList<PageSection> sections_;
  QString errorText_;
  int targetSection_ = -1;
  int targetVerse_ = 0;
  int pageGeneration_ = 0;
};

}  // namespace kaltor
