/*
 * Decides which section the home screen shows and keeps the surah request and the stored choice in
 * step with it. componentComplete() runs after QML has set the route properties, takes the
 * services from the engine's root and calls start(). Later moves by tap, surah request or reader
 * exit set the request first, then the section, then store it; a guide's move skips the storing.
 */
#include "shell/main_screen_controller.h"
#include "platform/log.h"

#include "platform/preference_store.h"
#include "shell/app_root.h"

#include <QDebug>
#include <QKeySequence>
#include <QQmlEngine>

namespace kaltor {

namespace {
bool isPresentText(const QVariant& v) { return v.isValid() && !v.isNull() && v.canConvert<QString>(); }
}  // namespace

MainScreenController::MainScreenController(QObject* parent) : QObject(parent) {}

void MainScreenController::setServices(PreferenceStore* prefs, SurahLookup surahLookup) {
  prefs_ = prefs;
  surahLookup_ = std::move(surahLookup);
}

QVariantList MainScreenController::backKeys() {
  QVariantList keys;
  for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Back))
    keys << k.toString(QKeySequence::PortableText);
  return keys;
}

void MainScreenController::componentComplete() {
  if (AppRoot* root = AppRoot::forEngine(qmlEngine(this))) setServices(root->prefs(), root->surahLookup());
  start();
}

// Only keys of the four destinations survive: a stored kibla opens prayerTimes, and a missing or
// unknown key (nullopt) opens athkaar.
AthkaarType MainScreenController::destinationFor(std::optional<AthkaarType> stored) {
  if (!stored) return AthkaarType::athkaar;
  switch (*stored) {
    case AthkaarType::readQuran:
    case AthkaarType::duas:
    case AthkaarType::prayerTimes:
      return *stored;
    case AthkaarType::kibla:
      return AthkaarType::prayerTimes;
    default:
      return AthkaarType::athkaar;
  }
}

AthkaarType MainScreenController::storedSection() const {
  if (!prefs_) return AthkaarType::athkaar;
  const std::optional<QString> stored = prefs_->getString(QString::fromLatin1(kSelectedKey));
  return destinationFor(stored ? athkaarTypeFromKey(*stored) : std::nullopt);
}

// Runs once: started_ makes a second call do nothing, so route arguments set later don't move the
// user.
void MainScreenController::start() {
  if (started_) return;
  started_ = true;
  if (surahNumber_.isValid() && !surahNumber_.isNull()) {
    bool ok = false;
    const int number = surahNumber_.toInt(&ok);
    // A surah number that is no integer, has no lookup or finds no file leads to the stored
    // section; the tab is read only when no surah was given.
    const std::optional<QString> file = ok && surahLookup_ ? surahLookup_(number) : std::nullopt;
    if (file) {
      // The request comes before the section, so a listener of sectionChanged already finds the
      // file to open.
      setPendingSurahFile(*file);
      setSection(AthkaarType::readQuran);
    } else {
      setSection(storedSection());
    }
    return;
  }
  if (isPresentText(tab_)) {
    const std::optional<AthkaarType> t = athkaarTypeFromKey(tab_.toString());
    if (t && isHomeDestination(*t)) {
      setSection(*t);
      return;
    }
  }
  setSection(storedSection());
}

void MainScreenController::selectSection(int section) {
  const std::optional<AthkaarType> t = athkaarTypeFromIndex(section);
  // An index outside the enum or of a mere category is ignored, with nothing shown or stored.
  if (!t || !isHomeDestination(*t)) return;
  // Tapping Read Quran keeps the request, so a surah opened from the athkaar section stays open
  // with its exit.
  if (*t != AthkaarType::readQuran) setPendingSurahFile(QString());
  setSection(*t);
  saveSelectedSection(*t);
}

void MainScreenController::showSectionForGuide(int section) {
  const std::optional<AthkaarType> t = athkaarTypeFromIndex(section);
  if (!t || !isHomeDestination(*t)) return;
  setPendingSurahFile(QString());
  setSection(*t);
}

void MainScreenController::openSurahFromAthkaar(const QString& request) {
  setPendingSurahFile(request);
  setSection(AthkaarType::readQuran);
  saveSelectedSection(AthkaarType::readQuran);
}

void MainScreenController::exitSurah() {
  setPendingSurahFile(QString());
  setSection(AthkaarType::athkaar);
  saveSelectedSection(AthkaarType::athkaar);
}

void MainScreenController::saveSelectedSection(AthkaarType section) {
  if (!prefs_) return;
  // A failed write is only logged; the section on screen stays changed for this run.
  if (!prefs_->setString(QString::fromLatin1(kSelectedKey), athkaarTypeKey(section))) {
    qCWarning(lcShell) << "MainScreenState.saveSelectedSection: the section was not stored";
  }
}

void MainScreenController::setSection(AthkaarType section) {
  if (section == section_) return;
  section_ = section;
  emit sectionChanged();
}

void MainScreenController::setPendingSurahFile(const QString& file) {
  if (file == pendingSurahFile_) return;
  pendingSurahFile_ = file;
  emit pendingSurahFileChanged();
}

void MainScreenController::setRailCollapsed(bool collapsed) {
  if (collapsed == railCollapsed_) return;
  railCollapsed_ = collapsed;
  emit railCollapsedChanged();
}

void MainScreenController::setTab(const QVariant& v) {
  tab_ = v;
  emit routeArgsChanged();
}

void MainScreenController::setTutorial(const QVariant& v) {
  tutorial_ = v;
  emit routeArgsChanged();
}

void MainScreenController::setSurahNumber(const QVariant& v) {
  surahNumber_ = v;
  emit routeArgsChanged();
}

}  // namespace kaltor
