#include "quran/quran_page.h"

#include <algorithm>

#include <QCoreApplication>

namespace kaltor {

// QuranPageSectionModel

void QuranPageSectionModel::setSections(QList<QuranPageSection> sections, int targetSection) {
  beginResetModel();
  sections_ = std::move(sections);
  targetSection_ = targetSection;
  endResetModel();
}

int QuranPageSectionModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant QuranPageSectionModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const int row = index.row();
  const QuranPageSection& s = sections_.at(row);
  switch (role) {
    case SurahNumberRole:
      return s.surah.number;
    case TitleRole:
      return QStringLiteral("سورة ") + (s.surah.arabicName.isEmpty() ? s.surah.displayName : s.surah.arabicName);
    case CountTextRole:
      return s.surah.verseCount >= 1 ? QCoreApplication::translate("QuranPage", "%1 verses").arg(s.surah.verseCount)
                                     : QString();
    case ShowBasmalaRole:
      return s.showBasmala;
    case VersesRole:
      return s.verses;
    case VerseNumberOffsetRole:
      return s.fromVerse - 1;
    case IsTargetRole:
      return row == targetSection_;
    case LastRole:
      return row == count() - 1;
    case AccessibleNameRole: {
      const int from = s.fromVerse;
      const int to = s.fromVerse + static_cast<int>(s.verses.size()) - 1;
      if (s.verses.isEmpty() || (from == 1 && to >= s.surah.verseCount)) return s.surah.displayName;
      return QCoreApplication::translate("QuranPage", "%1, verses %2 to %3").arg(s.surah.displayName).arg(from).arg(to);
    }
    default:
      return {};
  }
}

QHash<int, QByteArray> QuranPageSectionModel::roleNames() const {
  return {{SurahNumberRole, "surahNumber"}, {TitleRole, "title"},   {CountTextRole, "countText"},
          {ShowBasmalaRole, "showBasmala"}, {VersesRole, "verses"}, {VerseNumberOffsetRole, "verseNumberOffset"},
          {IsTargetRole, "isTarget"},       {LastRole, "last"},     {AccessibleNameRole, "accessibleName"}};
}

// QuranPage

QuranPage::QuranPage(QObject* parent) : QObject(parent) {}

void QuranPage::setAssets(AssetStore* assets) { assets_ = assets; }

void QuranPage::open(const SurahInfo& surah, std::optional<int> verse, bool juzContext) {
  selected_ = surah;
  initialVerse_ = verse;
  juzNumber_.reset();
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
        const auto from = std::clamp<qsizetype>(section.fromVerse - 1, 0, n);
        const auto to = std::clamp<qsizetype>(section.toVerse, 0, n);
        QuranPageSection page{section.surah, to > from ? all.mid(from, to - from) : QStringList(), section.fromVerse,
                              section.surah.number != 9 && section.fromVerse == 1};
        if (initialVerse_ && targetSection_ < 0 && section.surah.number == selected_->number &&
            section.fromVerse <= *initialVerse_ && *initialVerse_ <= section.fromVerse + page.verses.size() - 1) {
          targetSection_ = static_cast<int>(sections.size());
          targetVerse_ = *initialVerse_ - section.fromVerse + 1;
        }
        sections.append(page);
      }
    }
  }
  verseCount_ = 0;
  for (const QuranPageSection& s : sections) verseCount_ += static_cast<int>(s.verses.size());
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
    if (*juzNumber_ >= SurahCatalog::kJuzCount) return;
    const auto start = SurahCatalog::juzStart(*juzNumber_ + 1);
    next = SurahCatalog::byNumber(start->surah);
    verse = start->verse;
    label = QCoreApplication::translate("QuranPage", "Next Juz");
  } else {
    next = SurahCatalog::byNumber(selected_->number + 1);
    label = QCoreApplication::translate("QuranPage", "Next surah");
  }
  if (!next) return;
  nextCard_ = {true, label, next->number, next->displayName, next->arabicName, verse};
}

QString QuranPage::title() const {
  if (!selected_) return {};
  if (juzNumber_) return QCoreApplication::translate("QuranPage", "Juz %1").arg(*juzNumber_);
  return QCoreApplication::translate("QuranPage", "%1 (Surah %2)").arg(selected_->displayName).arg(selected_->number);
}

}  // namespace kaltor
