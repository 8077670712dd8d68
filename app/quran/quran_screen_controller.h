// State of the Read Quran section, made of four parts the views bind to:
// the reader settings, the bookmarks, the surah index with its search and
// the open page. The controller hands the services to them and opens pages
// with the juz mode of the settings.
#pragma once

#include "quran/quran_bookmark_model.h"
#include "quran/quran_page.h"
#include "quran/quran_reader_settings_state.h"
#include "quran/surah_index_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlParserStatus>

namespace kaltor {

class AssetStore;
class Haptics;
class PreferenceStore;
class PreferenceUploadHook;

class QuranScreenController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(kaltor::QuranReaderSettingsState* settings READ settings CONSTANT FINAL)
  Q_PROPERTY(kaltor::QuranBookmarkModel* bookmarks READ bookmarks CONSTANT FINAL)
  Q_PROPERTY(kaltor::SurahIndexFilter* index READ index CONSTANT FINAL)
  Q_PROPERTY(kaltor::QuranPage* page READ page CONSTANT FINAL)

 public:
  struct Services {
    PreferenceStore* prefs = nullptr;
    AssetStore* assets = nullptr;
    PreferenceUploadHook* upload = nullptr;
    Haptics* haptics = nullptr;  // none: no pulses
  };

  explicit QuranScreenController(QObject* parent = nullptr);
  ~QuranScreenController() override;

  // Hands in the services, loads the settings and bookmarks and loads the
  // open page again.
  void setServices(const Services& services);

  QuranReaderSettingsState* settings() { return &settings_; }
  QuranBookmarkModel* bookmarks() { return &bookmarks_; }
  SurahIndexFilter* index() { return &index_; }
  QuranPage* page() { return &page_; }

  // Opens the surah of a request ("036_yaseen.txt;12") as a surah page,
  // whatever the juz mode; false when the name is not in the catalogue.
  Q_INVOKABLE bool openRequest(const QString& request);
  // Opens a surah (verse 0: none); in juz mode the juz holding the verse.
  Q_INVOKABLE void openSurah(int surahNumber, int verse = 0);
  Q_INVOKABLE void closeSurah();

  void classBegin() override {}
  void componentComplete() override;

 private:
  Services services_;
  QuranReaderSettingsState settings_;
  QuranBookmarkModel bookmarks_;
  SurahIndexFilter index_;
  QuranPage page_;
};

}  // namespace kaltor
