#include "quran_screen_controller.h"

#include "platform/app_services.h"
#include "shell/app_root.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "reader_color_presets.h"
#include "surah_index.h"

#include <QQmlEngine>

#include <algorithm>

namespace kaltor {

QuranScreenController::QuranScreenController(QObject* parent) : QObject(parent) {}

QuranScreenController::~QuranScreenController() = default;

void QuranScreenController::componentComplete() {
  if (services_.prefs || services_.assets) return;
  // Made in QML: the services installed for its engine.
  const AppServices app = AppRoot::servicesFor(qmlEngine(this));
  setServices({app.prefs, app.assets, app.upload, app.haptics});
}

void QuranScreenController::setServices(const Services& services) {
  services_ = services;
  settingsStore_.reset();
  bookmarkStore_.reset();
  if (services_.prefs) {
    settingsStore_ = std::make_unique<QuranReaderSettingsStore>(*services_.prefs, services_.upload);
    bookmarkStore_ = std::make_unique<QuranBookmarkStore>(*services_.prefs, services_.upload);
  }
  reloadSettings();
  reloadBookmarks();
  if (selected_) rebuildPage();
}

// --- settings ---------------------------------------------------------------

void QuranScreenController::reloadSettings() {
  if (!settingsStore_) return;
  settings_ = settingsStore_->load();
  emit settingsChanged();
}

QVariantMap QuranScreenController::waqfSignColors() const {
  QVariantMap map;
  for (auto it = settings_.waqfSignColors.constBegin(); it != settings_.waqfSignColors.constEnd(); ++it) {
    map.insert(it.key(), static_cast<qint64>(it.value()));
  }
  return map;
}

QColor QuranScreenController::textColor() const { return ReaderColorPresets::byId(settings_.colorPresetId).textColor; }
QColor QuranScreenController::backgroundColor() const {
  return ReaderColorPresets::byId(settings_.colorPresetId).backgroundColor;
}
QColor QuranScreenController::accentColor() const {
  return ReaderColorPresets::byId(settings_.colorPresetId).accentColor;
}
QColor QuranScreenController::markerColor() const {
  return ReaderColorPresets::byId(settings_.colorPresetId).markerColor;
}
QColor QuranScreenController::bookmarkColor() const {
  return ReaderColorPresets::byId(settings_.colorPresetId).bookmarkColor;
}

bool QuranScreenController::saveSettings(const QuranReaderSettings& next) {
  if (!settingsStore_ || !settingsStore_->save(next)) return false;
  settings_ = next;
  emit settingsChanged();
  return true;
}

bool QuranScreenController::applyReaderSettings(const QString& fontId, double fontSize, const QString& presetId,
                                                double speed, bool juzMode) {
  QuranReaderSettings next = settings_;
  next.fontId = fontId;
  next.fontSize = fontSize;
  next.colorPresetId = presetId;
  next.autoscrollSpeed = speed;
  next.juzMode = juzMode;
  return saveSettings(next);
}

bool QuranScreenController::applyWaqfSettings(bool enabled, const QVariantMap& colors) {
  WaqfColorMap map;
  for (auto it = colors.constBegin(); it != colors.constEnd(); ++it) {
    bool ok = false;
    const qint64 v = it.value().toLongLong(&ok);
    if (ok && v >= 0 && v <= 0xFFFFFFFFLL) map.insert(it.key(), static_cast<quint32>(v));
  }
  return saveSettings(settings_.copyWith(std::nullopt, enabled, map));
}

bool QuranScreenController::saveAutoscrollSpeed(double speed) {
  if (!(speed > 0)) return false;
  return saveSettings(settings_.copyWith(speed));
}

// --- bookmarks --------------------------------------------------------------

void QuranScreenController::reloadBookmarks() {
  if (!bookmarkStore_) return;
  bookmarks_ = bookmarkStore_->load();
  ++bookmarkRevision_;
  emit bookmarksChanged();
}

QVariantList QuranScreenController::bookmarks() const {
  QVariantList list;
  for (const QuranBookmark& b : bookmarks_) {
    const auto surah = SurahCatalog::byNumber(b.surahNumber);
    QString title;
    if (b.surahDisplayName) {
      title = *b.surahDisplayName;
    } else if (surah) {
      title = surah->displayName;
    } else {
      title = QStringLiteral("Surah %1").arg(b.surahNumber);
    }
    list.append(QVariantMap{{QStringLiteral("surahNumber"), b.surahNumber},
                            {QStringLiteral("verseNumber"), b.verseNumber},
                            {QStringLiteral("title"), title},
                            {QStringLiteral("arabicName"), surah ? surah->arabicName : QString()},
                            {QStringLiteral("inCatalog"), surah.has_value()}});
  }
  return list;
}

bool QuranScreenController::isBookmarked(int surah, int verse) const {
  return std::any_of(bookmarks_.begin(), bookmarks_.end(),
                     [&](const QuranBookmark& b) { return b.sameVerse(surah, verse); });
}

QList<int> QuranScreenController::bookmarkedVersesOf(int surah) const {
  QList<int> verses;
  for (const QuranBookmark& b : bookmarks_) {
    if (b.surahNumber == surah) verses.append(b.verseNumber);
  }
  return verses;
}

std::optional<bool> QuranScreenController::toggleStoredBookmark(int surah, int verse) {
  if (!bookmarkStore_) return std::nullopt;
  std::optional<QString> name;
  if (const auto info = SurahCatalog::byNumber(surah)) name = info->displayName;
  const std::optional<bool> added = bookmarkStore_->toggle(surah, verse, name);
  if (added) reloadBookmarks();
  return added;
}

void QuranScreenController::toggleBookmark(int surah, int verse) { toggleStoredBookmark(surah, verse); }

QString QuranScreenController::toggleCurrentVerseBookmark(int surah, int verse) {
  const bool wasBookmarked = isBookmarked(surah, verse);
  const std::optional<bool> added = toggleStoredBookmark(surah, verse);
  if (services_.haptics) services_.haptics->tapPulse();
  // The text follows what the store did, never the state before the tap.
  if (!added) {
    return wasBookmarked ? QStringLiteral("Could not remove bookmark (v.%1)").arg(verse)
                         : QStringLiteral("Could not bookmark verse %1").arg(verse);
  }
  return *added ? QStringLiteral("Bookmarked verse %1").arg(verse)
                : QStringLiteral("Removed bookmark (v.%1)").arg(verse);
}

void QuranScreenController::removeBookmark(int surah, int verse) {
  if (!bookmarkStore_) return;
  if (bookmarkStore_->remove(surah, verse)) reloadBookmarks();
}

void QuranScreenController::addBookmarkIfAbsent(int surah, int verse) {
  if (!bookmarkStore_) return;
  std::optional<QString> name;
  if (const auto info = SurahCatalog::byNumber(surah)) name = info->displayName;
  if (bookmarkStore_->addIfAbsent({surah, verse, name})) reloadBookmarks();
}

// --- index ------------------------------------------------------------------

void QuranScreenController::setSearchText(const QString& text) {
  if (searchText_ == text) return;
  searchText_ = text;
  emit indexChanged();
}

QVariantList QuranScreenController::indexItems() const {
  const bool searching = SurahIndex::isSearching(searchText_);
  const auto items = SurahIndex::withJuzHeaders(SurahIndex::filteredSurahs(SurahCatalog::all(), searchText_), searching);
  QVariantList list;
  list.reserve(items.size());
  bool previousWasSurah = false;
  for (const SurahIndexItem& item : items) {
    if (item.isHeader) {
      list.append(QVariantMap{{QStringLiteral("header"), true},
                              {QStringLiteral("juz"), item.juz},
                              {QStringLiteral("juzName"), SurahCatalog::juzArabicName(item.juz)},
                              {QStringLiteral("first"), list.isEmpty()}});
      previousWasSurah = false;
    } else {
      list.append(QVariantMap{{QStringLiteral("header"), false},
                              {QStringLiteral("number"), item.surah.number},
                              {QStringLiteral("displayName"), item.surah.displayName},
                              {QStringLiteral("arabicName"), item.surah.arabicName},
                              {QStringLiteral("verseCount"), item.surah.verseCount},
                              {QStringLiteral("dividerAbove"), previousWasSurah}});
      previousWasSurah = true;
    }
  }
  return list;
}

bool QuranScreenController::noMatch() const {
  return SurahIndex::isSearching(searchText_) &&
         SurahIndex::filteredSurahs(SurahCatalog::all(), searchText_).isEmpty();
}

// --- the open page ----------------------------------------------------------

bool QuranScreenController::openRequest(const QString& request) {
  const SurahRequest parsed = parseSurahRequest(request);
  const auto surah = SurahCatalog::byFileName(parsed.fileName);
  if (!surah) return false;
  setSelected(*surah, parsed.verse, false);
  return true;
}

void QuranScreenController::openSurah(int surahNumber, int verse) {
  const auto surah = SurahCatalog::byNumber(surahNumber);
  if (!surah) return;
  emit scrollToTopRequested();
  setSelected(*surah, verse > 0 ? std::optional<int>(verse) : std::nullopt, true);
}

void QuranScreenController::closeSurah() {
  selected_.reset();
  juzNumber_.reset();
  initialVerse_.reset();
  sections_.clear();
  errorText_.clear();
  targetSection_ = -1;
  targetVerse_ = 0;
  ++pageGeneration_;
  emit pageChanged();
}

void QuranScreenController::initialVerseShown() { initialVerse_.reset(); }

void QuranScreenController::setSelected(const SurahInfo& surah, std::optional<int> verse, bool juzContext) {
  selected_ = surah;
  initialVerse_ = verse;
  juzNumber_.reset();
  if (juzContext && settings_.juzMode) juzNumber_ = SurahCatalog::juzOf(surah.number, verse.value_or(1));
  rebuildPage();
}

void QuranScreenController::rebuildPage() {
  sections_.clear();
  errorText_.clear();
  targetSection_ = -1;
  targetVerse_ = 0;
  ++pageGeneration_;
  if (!services_.assets) {
    errorText_ = juzNumber_ ? QStringLiteral("Unable to load Juz.") : QStringLiteral("Unable to load surah.");
    emit pageChanged();
    return;
  }
  if (!juzNumber_) {
    const auto text = SurahCatalog::loadSurahText(*services_.assets, selected_->assetPath);
    if (!text) {
      errorText_ = QStringLiteral("Unable to load surah.");
    } else {
      sections_.append({*selected_, parseVerses(*text), 1, selected_->number != 9});
      if (initialVerse_) {
        targetSection_ = 0;
        targetVerse_ = *initialVerse_;
      }
    }
    emit pageChanged();
    return;
  }
  const auto loaded = SurahCatalog::loadJuzSections(*services_.assets, *juzNumber_);
  if (!loaded || loaded->isEmpty()) {
    errorText_ = QStringLiteral("Unable to load Juz.");
    emit pageChanged();
    return;
  }
  for (const JuzSection& section : *loaded) {
    const QStringList all = parseVerses(section.text);
    const auto n = all.size();
    const auto from = std::clamp<qsizetype>(section.fromVerse - 1, 0, n);
    const auto to = std::clamp<qsizetype>(section.toVerse, 0, n);
    PageSection page{section.surah, to > from ? all.mid(from, to - from) : QStringList(), section.fromVerse,
                     section.surah.number != 9 && section.fromVerse == 1};
    if (initialVerse_ && targetSection_ < 0 && section.surah.number == selected_->number &&
        section.fromVerse <= *initialVerse_ && *initialVerse_ <= section.fromVerse + page.verses.size() - 1) {
      targetSection_ = static_cast<int>(sections_.size());
      targetVerse_ = *initialVerse_ - section.fromVerse + 1;
    }
    sections_.append(page);
  }
  emit pageChanged();
}

QString QuranScreenController::title() const {
  if (!selected_) return {};
  if (juzNumber_) return QStringLiteral("Juz %1").arg(*juzNumber_);
  return QStringLiteral("%1 (Surah %2)").arg(selected_->displayName).arg(selected_->number);
}

int QuranScreenController::verseCount() const {
  int count = 0;
  for (const PageSection& s : sections_) count += static_cast<int>(s.verses.size());
  return count;
}

QVariantList QuranScreenController::sections() const {
  QVariantList list;
  for (qsizetype i = 0; i < sections_.size(); ++i) {
    const PageSection& s = sections_[i];
    const QString name = s.surah.arabicName.isEmpty() ? s.surah.displayName : s.surah.arabicName;
    list.append(QVariantMap{
        {QStringLiteral("surahNumber"), s.surah.number},
        {QStringLiteral("title"), QStringLiteral("سورة ") + name},
        {QStringLiteral("countText"),
         s.surah.verseCount >= 1 ? QStringLiteral("%1 verses").arg(s.surah.verseCount) : QString()},
        {QStringLiteral("showBasmala"), s.showBasmala},
        {QStringLiteral("verses"), s.verses},
        {QStringLiteral("verseNumberOffset"), s.fromVerse - 1},
        {QStringLiteral("isTarget"), i == targetSection_},
        {QStringLiteral("last"), i == sections_.size() - 1}});
  }
  return list;
}

QVariantMap QuranScreenController::nextCard() const {
  if (!selected_ || !errorText_.isEmpty()) return {};
  std::optional<SurahInfo> next;
  int verse = 0;
  QString label;
  if (juzNumber_) {
    if (*juzNumber_ >= SurahCatalog::kJuzCount) return {};
    const auto start = SurahCatalog::juzStart(*juzNumber_ + 1);
    next = SurahCatalog::byNumber(start->surah);
    verse = start->verse;
    label = QStringLiteral("Next Juz");
  } else {
    next = SurahCatalog::byNumber(selected_->number + 1);
    label = QStringLiteral("Next surah");
  }
  if (!next) return {};
  return QVariantMap{{QStringLiteral("label"), label},
                     {QStringLiteral("surahNumber"), next->number},
                     {QStringLiteral("displayName"), next->displayName},
                     {QStringLiteral("arabicName"), next->arabicName},
                     {QStringLiteral("initialVerse"), verse}};
}

}  // namespace kaltor
