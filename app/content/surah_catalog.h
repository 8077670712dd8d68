// The 114 surahs and the 30 juz: two constant tables, the lookups over them,
// the surah request text and the reading of surah text files.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kaltor {

class AssetStore;

// One surah. Made anew on every lookup; compare surahs by `number`.
struct SurahInfo {
  int number = 0;
  QString assetPath;    // "assets/txt/" + file name
  QString displayName;  // derived from the file name ("Al Baqara")
  QString arabicName;   // "" when the table has no row for the number
  int verseCount = 0;   // 0 when the table has no row for the number

  static SurahInfo fromFileName(int number, const QString& fileName);
  // The asset file name: assetPath without "assets/txt/".
  QString fileName() const;

  bool operator==(const SurahInfo&) const = default;
};

// A run of verses of one surah inside a juz; both bounds inclusive.
struct JuzRange {
  int surah = 0;
  int firstVerse = 0;
  int lastVerse = 0;
  bool operator==(const JuzRange&) const = default;
};

// Where a juz starts.
struct JuzStart {
  int surah = 0;
  int verse = 0;
};

// One surah's part of a juz: the whole text of the surah's file and the
// verses of it that the juz shows.
struct JuzSection {
  SurahInfo surah;
  QString text;
  int fromVerse = 0;
  int toVerse = 0;
};

// A surah named by its file name, optionally with a verse:
// "002_al_baqara.txt;255", "036_yaseen".
struct SurahRequest {
  QString fileName;
  std::optional<int> verse;
  bool operator==(const SurahRequest&) const = default;
};

class SurahCatalog {
 public:
  static constexpr int kSurahCount = 114;
  static constexpr int kJuzCount = 30;
  static constexpr int kVerseCount = 6236;

  // The 114 surahs in order, built on each call.
  static QList<SurahInfo> all();
  // Exact, case-sensitive lookup; ".txt" is appended when missing.
  static std::optional<SurahInfo> byFileName(const QString& fileName);
  // The surah with that number (1..114), or none.
  static std::optional<SurahInfo> byNumber(int number);
  // The table's file name of a surah number, or "" outside 1..114.
  static QString fileNameOf(int number);
  // The same, as none outside 1..114 (the home screen's surah lookup).
  static std::optional<QString> findFileName(int number);

  // The juz (1..30) that holds the verse; 1 below surah 1, 30 above 114.
  static int juzOf(int surah, int verse);
  // The juz in which the surah begins.
  static int juzOfSurah(int surah);
  // The verse ranges of a juz in order; empty outside 1..30.
  static QList<JuzRange> juzRanges(int juz);
  // The start of a juz; none outside 1..30.
  static std::optional<JuzStart> juzStart(int juz);
  // The juz's Arabic name ("الجزء الأول"); "" outside 1..30.
  static QString juzArabicName(int juz);

  // The whole text of a surah file through the asset store; none when the
  // asset is missing or unreadable.
  static std::optional<QString> loadSurahText(AssetStore& assets, const QString& assetPath);
  // The sections of a juz, one per range, read one after another; none as
  // soon as one read fails, and for a juz outside 1..30.
  static std::optional<QList<JuzSection>> loadJuzSections(AssetStore& assets, int juz);
};

// The basmala as stored in the surah files' first line when present
// (38 UTF-16 units, shadda before fatha).
const QString& basmalaText();

// The verses of a surah file: lines trimmed, empty lines dropped, a leading
// basmala cut off the first line (a first line of only the basmala dropped).
QStringList parseVerses(const QString& text);

// Splits at the first ";": the trimmed name and the trimmed verse read as an
// integer (none when it is not one). The name is not looked up here.
SurahRequest parseSurahRequest(const QString& request);

}  // namespace kaltor
