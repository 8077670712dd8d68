/*
 * Builds what one reader page shows: either a single surah or the parts of surahs that make up a
 * juz. open() stores the choice and rebuild() loads the text, splits it into verses, marks the
 * section and verse asked for, hands the sections to the list model and works out the card for
 * what comes next. The changed signal comes last, when all of these agree. A load failure leaves
 * an error text with no sections and no card. reload() repeats the same work from the stored
 * choice.
 */
#include "quran/quran_page.h"

#include <algorithm>

#include <QCoreApplication>

namespace kaltor {

// QuranPageSectionModel

QuranPageSectionModel::QuranPageSectionModel(QObject* parent)
    : CountedListModel(parent),
      sections_(
          *this,
          {{SurahNumberRole, "surahNumber", [](const QuranPageSection& s, int) { return QVariant(s.surah.number); }},
           {TitleRole, "title",
            [](const QuranPageSection& s, int) {
              return QVariant(QStringLiteral("سورة ") +
                              (s.surah.arabicName.isEmpty() ? s.surah.displayName : s.surah.arabicName));
            }},
           {CountTextRole, "countText",
            [](const QuranPageSection& s, int) {
              return QVariant(s.surah.verseCount >= 1
                                  ? QCoreApplication::translate("QuranPage", "%1 verses").arg(s.surah.verseCount)
                                  : QString());
            }},
           memberRole(ShowBasmalaRole, "showBasmala", &QuranPageSection::showBasmala),
           memberRole(VersesRole, "verses", &QuranPageSection::verses),
           {VerseNumberOffsetRole, "verseNumberOffset",
            [](const QuranPageSection& s, int) { return QVariant(s.fromVerse - 1); }},
           {IsTargetRole, "isTarget",
            [this](const QuranPageSection&, int row) { return QVariant(row == targetSection_); }},
           {LastRole, "last", [this](const QuranPageSection&, int row) { return QVariant(row == count() - 1); }},
           {AccessibleNameRole, "accessibleName", [](const QuranPageSection& s, int) {
              const int from = s.fromVerse;
              // A section from verse 142 with 111 verses ends at 142 + 111 - 1 = 252 and is named
              // with its range; a whole surah, or an empty section, gives just the name.
              const int to = s.fromVerse + static_cast<int>(s.verses.size()) - 1;
              if (s.verses.isEmpty() || (from == 1 && to >= s.surah.verseCount)) return QVariant(s.surah.displayName);
              return QVariant(QCoreApplication::translate("QuranPage", "%1, verses %2 to %3")
                                  .arg(s.surah.displayName)
                                  .arg(from)
                                  .arg(to));
            }}}) {}

void QuranPageSectionModel::setSections(QList<QuranPageSection> sections, int targetSection) {
  // isTarget compares the row with targetSection_, so the new index is passed into the reset and
  // not set after it.
  sections_.reset(std::move(sections), [&] { targetSection_ = targetSection; });
}

// QuranPage

QuranPage::QuranPage(QObject* parent) : QObject(parent) {}

void QuranPage::setAssets(AssetStore* assets) { assets_ = assets; }

void QuranPage::open(const SurahInfo& surah, std::optional<int> verse, bool juzContext) {
  selected_ = surah;
  initialVerse_ = verse;
  juzNumber_.reset();
  // Without a verse, the juz that holds the surah's first verse is opened.
  if (juzContext) juzNumber_ = SurahCatalog::juzOf(surah.number, verse.value_or(1));
  rebuild();
}

void QuranPage::close() {
  selected_.reset();
  juzNumber_.reset();
  initialVerse_.reset();
  errorText_.clear();
  verseCount_ = 0;
  targetSection_ = -1;
  targetVerse_ = 0;
  nextCard_ = {};
  ++generation_;
  sections_.setSections({}, -1);
  emit changed();
}

void QuranPage::reload() {
  if (selected_) rebuild();
}

// A later reload() then sets no target; the present one stays until that rebuild.
void QuranPage::initialVerseShown() { initialVerse_.reset(); }

void QuranPage::rebuild() {
  QList<QuranPageSection> sections;
  errorText_.clear();
  targetSection_ = -1;
  targetVerse_ = 0;
  ++generation_;
  if (!assets_) {
    errorText_ = juzNumber_ ? QCoreApplication::translate("QuranPage", "Unable to load Juz.")
                            : QCoreApplication::translate("QuranPage", "Unable to load surah.");
  } else if (!juzNumber_) {
    const auto text = SurahCatalog::loadSurahText(*assets_, selected_->assetPath);
    if (!text) {
      errorText_ = QCoreApplication::translate("QuranPage", "Unable to load surah.");
    } else {
      sections.append({*selected_, parseVerses(*text), 1, selected_->number != 9});
      if (initialVerse_) {
        targetSection_ = 0;
        // This section starts at verse 1, so the verse number is already the position in it.
        targetVerse_ = *initialVerse_;
      }
    }
  } else {
    const auto loaded = SurahCatalog::loadJuzSections(*assets_, *juzNumber_);
    if (!loaded || loaded->isEmpty()) {
      errorText_ = QCoreApplication::translate("QuranPage", "Unable to load Juz.");
    } else {
      for (const JuzSection& section : *loaded) {
        const QStringList all = parseVerses(section.text);
        const auto n = all.size();
        // Turns verses counted from 1, both ends included, into a range counted from 0 without its
        // end: 142 to 252 becomes 141 and 252, so mid() takes 111 verses. Clamping to n covers a
        // text with fewer verses than the section names.
        const auto from = std::clamp<qsizetype>(section.fromVerse - 1, 0, n);
        const auto to = std::clamp<qsizetype>(section.toVerse, 0, n);
        QuranPageSection page{section.surah, to > from ? all.mid(from, to - from) : QStringList(), section.fromVerse,
                              section.surah.number != 9 && section.fromVerse == 1};
        // The first match wins, and the upper bound uses the verses really found, so an empty
        // section never matches.
        if (initialVerse_ && targetSection_ < 0 && section.surah.number == selected_->number &&
            section.fromVerse <= *initialVerse_ && *initialVerse_ <= section.fromVerse + page.verses.size() - 1) {
          // The index is right only before the append below. Verse 255 in a section from 253 gives
          // position 3.
          targetSection_ = static_cast<int>(sections.size());
          targetVerse_ = *initialVerse_ - section.fromVerse + 1;
        }
        sections.append(page);
      }
    }
  }
  verseCount_ = 0;
  for (const QuranPageSection& s : sections) verseCount_ += static_cast<int>(s.verses.size());
  // The move gives the local list away, so the verses are counted before it.
  sections_.setSections(std::move(sections), targetSection_);
  updateNextCard();
  emit changed();
}

void QuranPage::updateNextCard() {
  nextCard_ = {};
  if (!selected_ || !errorText_.isEmpty()) return;
  std::optional<SurahInfo> next;
  int verse = 0;
  QString label;
  if (juzNumber_) {
    // Also keeps juzStart() from being asked for a juz past the last.
    if (*juzNumber_ >= SurahCatalog::kJuzCount) return;
    const auto start = SurahCatalog::juzStart(*juzNumber_ + 1);
    next = SurahCatalog::byNumber(start->surah);
    verse = start->verse;
    label = QCoreApplication::translate("QuranPage", "Next Juz");
  } else {
    next = SurahCatalog::byNumber(selected_->number + 1);
    label = QCoreApplication::translate("QuranPage", "Next surah");
  }
  // Past the last surah the catalogue has no entry, so the card stays empty.
  if (!next) return;
  nextCard_ = {true, label, next->number, next->displayName, next->arabicName, verse};
}

QString QuranPage::title() const {
  if (!selected_) return {};
  if (juzNumber_) return QCoreApplication::translate("QuranPage", "Juz %1").arg(*juzNumber_);
  return QCoreApplication::translate("QuranPage", "%1 (Surah %2)").arg(selected_->displayName).arg(selected_->number);
}

}  // namespace kaltor
