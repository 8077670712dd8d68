/*
 * Passes the application's services to the settings, bookmarks and page, and turns requests into
 * page openings. A caller may hand services in; an instance made in QML fetches them once it is
 * complete, and both ways go through setServices. The open methods look the surah up first and
 * leave the page alone when it is not found.
 */
#include "quran/quran_screen_controller.h"

#include "platform/app_services.h"
#include "shell/app_root.h"
#include "shell/snack_bar.h"

#include <QQmlEngine>

namespace kaltor {

QuranScreenController::QuranScreenController(QObject* parent) : QObject(parent) {
  // Changes the user made that could not be stored are said in the snack bar.
  const auto tell = [this](const QString& text) { SnackBar::showNotSaved(this, text); };
  connect(&settings_, &QuranReaderSettingsState::notSaved, this, tell);
  connect(&bookmarks_, &QuranBookmarkModel::notSaved, this, tell);
}

QuranScreenController::~QuranScreenController() = default;

void QuranScreenController::componentComplete() {
  // Services handed in before completion win: a preference store or an asset store alone is enough
  // to skip the lookup.
  if (services_.prefs || services_.assets) return;
  // Made in QML: the services installed for its engine.
  const AppServices app = AppRoot::servicesFor(qmlEngine(this));
  setServices({app.prefs, app.assets, app.upload, app.haptics});
}

void QuranScreenController::setServices(const Services& services) {
  services_ = services;
  settings_.setStore(services_.prefs, services_.upload);
  bookmarks_.setStore(services_.prefs, services_.upload, services_.haptics);
  page_.setAssets(services_.assets);
  // Last, because the page must already have its new assets when it loads again.
  page_.reload();
}

bool QuranScreenController::openRequest(const QString& request) {
  const SurahRequest parsed = parseSurahRequest(request);
  const auto surah = SurahCatalog::byFileName(parsed.fileName);
  if (!surah) return false;
  page_.open(*surah, parsed.verse, false);
  return true;
}

void QuranScreenController::openSurah(int surahNumber, int verse) {
  const auto surah = SurahCatalog::byNumber(surahNumber);
  if (!surah) return;
  emit page_.scrollToTopRequested();
  // Verse 0 or below is passed on as no verse.
  page_.open(*surah, verse > 0 ? std::optional<int>(verse) : std::nullopt, settings_.juzMode());
}

void QuranScreenController::closeSurah() { page_.close(); }

}  // namespace kaltor
