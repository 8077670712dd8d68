// The open page of the Read Quran section: the surah or juz, its sections
// (one per surah on the page), the verse to bring into view and the card
// that leads to the next surah or juz.
#pragma once

#include "content/surah_catalog.h"
#include "shell/counted_list_model.h"
#include "shell/row_list.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>

#include <optional>

namespace kaltor {

class AssetStore;

// The card at the end of a page; not valid when there is none.
struct QuranNextCard {
  Q_GADGET
  QML_VALUE_TYPE(quranNextCard)
  Q_PROPERTY(bool valid MEMBER valid FINAL)
  Q_PROPERTY(QString label MEMBER label FINAL)
  Q_PROPERTY(int surahNumber MEMBER surahNumber FINAL)
  Q_PROPERTY(QString displayName MEMBER displayName FINAL)
  Q_PROPERTY(QString arabicName MEMBER arabicName FINAL)
  Q_PROPERTY(int initialVerse MEMBER initialVerse FINAL)

 public:
  bool valid = false;
  QString label;  // "Next surah" or "Next Juz"
  int surahNumber = 0;
  QString displayName;
  QString arabicName;
  int initialVerse = 0;  // 0: the surah's start

  bool operator==(const QuranNextCard&) const = default;
};

struct QuranPageSection {
  SurahInfo surah;
  QStringList verses;
  int fromVerse = 1;
  bool showBasmala = true;
};

// The sections of the open page, in page order.
class QuranPageSectionModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by QuranPage")
 public:
  enum Role {
    SurahNumberRole = Qt::UserRole + 1,
    TitleRole,      // "سورة " and the Arabic name (else the display name)
    CountTextRole,  // the catalogue's count, "286 verses"; empty without one
    ShowBasmalaRole,
    VersesRole,
    VerseNumberOffsetRole,
    IsTargetRole,  // holds the verse to bring into view
    LastRole,
    // What a screen reader calls its verses: "Al Baqara", or "Al Baqara,
    // verses 142 to 252" for a part of a surah.
    AccessibleNameRole,
  };

  explicit QuranPageSectionModel(QObject* parent = nullptr);

  void setSections(QList<QuranPageSection> sections, int targetSection);
  const QList<QuranPageSection>& sections() const { return sections_.rows(); }
  const QuranPageSection& at(int row) const { return sections_.at(row); }

 private:
  RowList<QuranPageSection> sections_;
  int targetSection_ = -1;
};

class QuranPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by QuranScreenController")
  Q_PROPERTY(int selectedSurah READ selectedSurah NOTIFY changed FINAL)
  Q_PROPERTY(int juzNumber READ juzNumber NOTIFY changed FINAL)
  Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
  Q_PROPERTY(kaltor::QuranPageSectionModel* sections READ sectionModel CONSTANT FINAL)
  Q_PROPERTY(int verseCount READ verseCount NOTIFY changed FINAL)
  Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY changed FINAL)
  Q_PROPERTY(int targetSection READ targetSection NOTIFY changed FINAL)
  Q_PROPERTY(int targetVerse READ targetVerse NOTIFY changed FINAL)
  Q_PROPERTY(kaltor::QuranNextCard nextCard READ nextCard NOTIFY changed FINAL)
  Q_PROPERTY(int generation READ generation NOTIFY changed FINAL)

 public:
  explicit QuranPage(QObject* parent = nullptr);

  // None: every page fails to load.
  void setAssets(AssetStore* assets);

  int selectedSurah() const { return selected_ ? selected_->number : 0; }
  int juzNumber() const { return juzNumber_.value_or(0); }
  QString title() const;
  QString errorText() const { return errorText_; }
  QuranPageSectionModel* sectionModel() { return &sections_; }
  const QList<QuranPageSection>& sections() const { return sections_.sections(); }
  int verseCount() const { return verseCount_; }
  bool hasTarget() const { return targetSection_ >= 0; }
  int targetSection() const { return targetSection_; }
  int targetVerse() const { return targetVerse_; }
  std::optional<int> initialVerse() const { return initialVerse_; }
  QuranNextCard nextCard() const { return nextCard_; }
  int generation() const { return generation_; }

  // Opens a surah (no verse: its start); with `juzContext` the juz that
  // holds the verse.
  void open(const SurahInfo& surah, std::optional<int> verse, bool juzContext);
  void close();
  // Loads the open page again (new services).
  void reload();
  Q_INVOKABLE void initialVerseShown();

 signals:
  void changed();
  // Opening another surah starts the page at its top.
  void scrollToTopRequested();

 private:
  void rebuild();
  void updateNextCard();

  AssetStore* assets_ = nullptr;
  std::optional<SurahInfo> selected_;
  std::optional<int> initialVerse_;
  std::optional<int> juzNumber_;
  QuranPageSectionModel sections_;
  QString errorText_;
  int verseCount_ = 0;
  int targetSection_ = -1;
  int targetVerse_ = 0;
  QuranNextCard nextCard_;
  int generation_ = 0;
};

}  // namespace kaltor
