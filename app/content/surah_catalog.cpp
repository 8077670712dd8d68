/*
 * Answers questions about surahs and juz from two constant tables, and loads and splits the surah
 * texts. A surah number is its table position plus one, and its file name is the source of both
 * its asset path and its display name. Juz rows hold only where each juz starts; where it ends is
 * worked out from the next row and the verse counts. Loading goes through the caller's AssetStore,
 * and the remaining functions parse verse texts and surah requests without touching the tables.
 */
#include "content/surah_catalog.h"

#include "platform/asset_store.h"

#include <array>

#include <QCoreApplication>

namespace kaltor {
namespace {

struct SurahRow {
  const char* fileName;
  const char* arabicName;  // UTF-8
  int verseCount;
};

// Row order is the numbering: index 0 is surah 1, so rows can't be moved or inserted. File names
// are matched exactly by byFileName() and also supply the display names, so renaming one changes
// lookups, asset paths and titles together. The verse counts close the ranges made by juzRanges().
constexpr std::array<SurahRow, SurahCatalog::kSurahCount> kSurahs{{
    {"001_al_faatiha.txt", "الفاتحة", 7},
    {"002_al_baqara.txt", "البقرة", 286},
    {"003_aal_i_imraan.txt", "آل عمران", 200},
    {"004_an_nisaa.txt", "النساء", 176},
    {"005_al_maaida.txt", "المائدة", 120},
    {"006_al_an_aam.txt", "الأنعام", 165},
    {"007_al_a_raaf.txt", "الأعراف", 206},
    {"008_al_anfaal.txt", "الأنفال", 75},
    {"009_at_tawba.txt", "التوبة", 129},
    {"010_yunus.txt", "يونس", 109},
    {"011_hud.txt", "هود", 123},
    {"012_yusuf.txt", "يوسف", 111},
    {"013_ar_ra_d.txt", "الرعد", 43},
    {"014_ibrahim.txt", "إبراهيم", 52},
    {"015_al_hijr.txt", "الحجر", 99},
    {"016_an_nahl.txt", "النحل", 128},
    {"017_al_israa.txt", "الإسراء", 111},
    {"018_al_kahf.txt", "الكهف", 110},
    {"019_maryam.txt", "مريم", 98},
    {"020_taa_haa.txt", "طه", 135},
    {"021_al_anbiyaa.txt", "الأنبياء", 112},
    {"022_al_hajj.txt", "الحج", 78},
    {"023_al_muminoon.txt", "المؤمنون", 118},
    {"024_an_noor.txt", "النور", 64},
    {"025_al_furqaan.txt", "الفرقان", 77},
    {"026_ash_shu_araa.txt", "الشعراء", 227},
    {"027_an_naml.txt", "النمل", 93},
    {"028_al_qasas.txt", "القصص", 88},
    {"029_al_ankaboot.txt", "العنكبوت", 69},
    {"030_ar_room.txt", "الروم", 60},
    {"031_luqman.txt", "لقمان", 34},
    {"032_as_sajda.txt", "السجدة", 30},
    {"033_al_ahzaab.txt", "الأحزاب", 73},
    {"034_saba.txt", "سبأ", 54},
    {"035_faatir.txt", "فاطر", 45},
    {"036_yaseen.txt", "يس", 83},
    {"037_as_saaffaat.txt", "الصافات", 182},
    {"038_saad.txt", "ص", 88},
    {"039_az_zumar.txt", "الزمر", 75},
    {"040_ghafir.txt", "غافر", 85},
    {"041_fussilat.txt", "فصلت", 54},
    {"042_ash_shura.txt", "الشورى", 53},
    {"043_az_zukhruf.txt", "الزخرف", 89},
    {"044_ad_dukhaan.txt", "الدخان", 59},
    {"045_al_jaathiya.txt", "الجاثية", 37},
    {"046_al_ahqaf.txt", "الأحقاف", 35},
    {"047_muhammad.txt", "محمد", 38},
    {"048_al_fath.txt", "الفتح", 29},
    {"049_al_hujuraat.txt", "الحجرات", 18},
    {"050_qaaf.txt", "ق", 45},
    {"051_adh_dhaariyat.txt", "الذاريات", 60},
    {"052_at_tur.txt", "الطور", 49},
    {"053_an_najm.txt", "النجم", 62},
    {"054_al_qamar.txt", "القمر", 55},
    {"055_ar_rahmaan.txt", "الرحمن", 78},
    {"056_al_waaqia.txt", "الواقعة", 96},
    {"057_al_hadid.txt", "الحديد", 29},
    {"058_al_mujaadila.txt", "المجادلة", 22},
    {"059_al_hashr.txt", "الحشر", 24},
    {"060_al_mumtahana.txt", "الممتحنة", 13},
    {"061_as_saff.txt", "الصف", 14},
    {"062_al_jumu_a.txt", "الجمعة", 11},
    {"063_al_munaafiqoon.txt", "المنافقون", 11},
    {"064_at_taghaabun.txt", "التغابن", 18},
    {"065_at_talaaq.txt", "الطلاق", 12},
    {"066_at_tahrim.txt", "التحريم", 12},
    {"067_al_mulk.txt", "الملك", 30},
    {"068_al_qalam.txt", "القلم", 52},
    {"069_al_haaqqa.txt", "الحاقة", 52},
    {"070_al_ma_aarij.txt", "المعارج", 44},
    {"071_nooh.txt", "نوح", 28},
    {"072_al_jinn.txt", "الجن", 28},
    {"073_al_muzzammil.txt", "المزمل", 20},
    {"074_al_muddaththir.txt", "المدثر", 56},
    {"075_al_qiyaama.txt", "القيامة", 40},
    {"076_al_insaan.txt", "الإنسان", 31},
    {"077_al_mursalaat.txt", "المرسلات", 50},
    {"078_an_naba.txt", "النبأ", 40},
    {"079_an_naazi_aat.txt", "النازعات", 46},
    {"080_abasa.txt", "عبس", 42},
    {"081_at_takwir.txt", "التكوير", 29},
    {"082_al_infitaar.txt", "الانفطار", 19},
    {"083_al_mutaffifin.txt", "المطففين", 36},
    {"084_al_inshiqaaq.txt", "الانشقاق", 25},
    {"085_al_burooj.txt", "البروج", 22},
    {"086_at_taariq.txt", "الطارق", 17},
    {"087_al_a_laa.txt", "الأعلى", 19},
    {"088_al_ghaashiya.txt", "الغاشية", 26},
    {"089_al_fajr.txt", "الفجر", 30},
    {"090_al_balad.txt", "البلد", 20},
    {"091_ash_shams.txt", "الشمس", 15},
    {"092_al_lail.txt", "الليل", 21},
    {"093_ad_dhuhaa.txt", "الضحى", 11},
    {"094_ash_sharh.txt", "الشرح", 8},
    {"095_at_tin.txt", "التين", 8},
    {"096_al_alaq.txt", "العلق", 19},
    {"097_al_qadr.txt", "القدر", 5},
    {"098_al_bayyina.txt", "البينة", 8},
    {"099_az_zalzala.txt", "الزلزلة", 8},
    {"100_al_aadiyaat.txt", "العاديات", 11},
    {"101_al_qaari_a.txt", "القارعة", 11},
    {"102_at_takaathur.txt", "التكاثر", 8},
    {"103_al_asr.txt", "العصر", 3},
    {"104_al_humaza.txt", "الهمزة", 9},
    {"105_al_fil.txt", "الفيل", 5},
    {"106_quraish.txt", "قريش", 4},
    {"107_al_maa_un.txt", "الماعون", 7},
    {"108_al_kawthar.txt", "الكوثر", 3},
    {"109_al_kaafiroon.txt", "الكافرون", 6},
    {"110_an_nasr.txt", "النصر", 3},
    {"111_al_masad.txt", "المسد", 5},
    {"112_al_ikhlaas.txt", "الإخلاص", 4},
    {"113_al_falaq.txt", "الفلق", 5},
    {"114_an_naas.txt", "الناس", 6},
}};

struct JuzRow {
  int surah;
  int verse;
  const char* arabicName;  // UTF-8
};

// Each row is the first verse of a juz, in ascending order of surah and verse. juzOf() and
// juzRanges() both depend on that order, and changing one start also moves the end of the juz
// before it.
constexpr std::array<JuzRow, SurahCatalog::kJuzCount> kJuz{{
    {1, 1, "الجزء الأول"},
    {2, 142, "الجزء الثاني"},
    {2, 253, "الجزء الثالث"},
    {3, 93, "الجزء الرابع"},
    {4, 24, "الجزء الخامس"},
    {4, 148, "الجزء السادس"},
    {5, 82, "الجزء السابع"},
    {6, 111, "الجزء الثامن"},
    {7, 88, "الجزء التاسع"},
    {8, 41, "الجزء العاشر"},
    {9, 93, "الجزء الحادي عشر"},
    {11, 6, "الجزء الثاني عشر"},
    {12, 53, "الجزء الثالث عشر"},
    {15, 1, "الجزء الرابع عشر"},
    {17, 1, "الجزء الخامس عشر"},
    {18, 75, "الجزء السادس عشر"},
    {21, 1, "الجزء السابع عشر"},
    {23, 1, "الجزء الثامن عشر"},
    {25, 21, "الجزء التاسع عشر"},
    {27, 56, "الجزء العشرون"},
    {29, 46, "الجزء الحادي والعشرون"},
    {33, 31, "الجزء الثاني والعشرون"},
    {36, 28, "الجزء الثالث والعشرون"},
    {39, 32, "الجزء الرابع والعشرون"},
    {41, 47, "الجزء الخامس والعشرون"},
    {46, 1, "الجزء السادس والعشرون"},
    {51, 31, "الجزء السابع والعشرون"},
    {58, 1, "الجزء الثامن والعشرون"},
    {67, 1, "الجزء التاسع والعشرون"},
    {78, 1, "الجزء الثلاثون"},
}};

// The trailing slash matters: the file name is appended directly, and SurahInfo::fileName() strips
// exactly this prefix.
const QString kAssetFolder = QStringLiteral("assets/txt/");

// The shared range check for surah numbers: null outside 1 to 114, otherwise a pointer into the
// constant table that stays valid for the whole run.
const SurahRow* rowOf(int number) {
  if (number < 1 || number > SurahCatalog::kSurahCount) return nullptr;
  return &kSurahs[static_cast<size_t>(number - 1)];
}

// Drops the extension and the leading number, then capitalises each remaining part:
// "002_al_baqara.txt" becomes "Al Baqara". A name without an underscore keeps its single part, and
// "001_.txt" leaves nothing, so it falls back to the translated "Surah 1".
QString displayNameOf(int number, const QString& fileName) {
  QString base = fileName;
  base.remove(QStringLiteral(".txt"));
  QStringList parts = base.split(QLatin1Char('_'));
  if (parts.size() > 1) parts.removeFirst();
  for (QString& part : parts) {
    if (part.isEmpty()) continue;
    part = part.left(1).toUpper() + part.mid(1).toLower();
  }
  QString name = parts.join(QLatin1Char(' '));
  if (name.isEmpty()) name = QCoreApplication::translate("SurahCatalog", "Surah %1").arg(number);
  return name;
}

}  // namespace

// The file name is used as given and not compared with the table row. A number outside the table
// still gives a path and a display name, but the Arabic name and verse count keep their defaults.
SurahInfo SurahInfo::fromFileName(int number, const QString& fileName) {
  SurahInfo info;
  info.number = number;
  info.assetPath = kAssetFolder + fileName;
  info.displayName = displayNameOf(number, fileName);
  if (const SurahRow* row = rowOf(number)) {
    info.arabicName = QString::fromUtf8(row->arabicName);
    info.verseCount = row->verseCount;
  }
  return info;
}

// A path outside the asset folder is returned whole.
QString SurahInfo::fileName() const {
  return assetPath.startsWith(kAssetFolder) ? assetPath.mid(kAssetFolder.size()) : assetPath;
}

// Builds a new list on each call, with surah n at index n - 1; loadJuzSections() indexes it that
// way.
QList<SurahInfo> SurahCatalog::all() {
  QList<SurahInfo> list;
  list.reserve(kSurahCount);
  for (int i = 0; i < kSurahCount; ++i) {
    list.append(SurahInfo::fromFileName(i + 1, QString::fromLatin1(kSurahs[static_cast<size_t>(i)].fileName)));
  }
  return list;
}

// Accepts the name with or without its extension, so "036_yaseen" and "036_yaseen.txt" both give
// surah 36. The comparison is case-sensitive, and an empty name becomes ".txt", which matches no
// row.
std::optional<SurahInfo> SurahCatalog::byFileName(const QString& fileName) {
  const QString name = fileName.endsWith(QStringLiteral(".txt")) ? fileName : fileName + QStringLiteral(".txt");
  for (int i = 0; i < kSurahCount; ++i) {
    if (name == QLatin1String(kSurahs[static_cast<size_t>(i)].fileName)) return SurahInfo::fromFileName(i + 1, name);
  }
  return std::nullopt;
}

std::optional<SurahInfo> SurahCatalog::byNumber(int number) {
  const SurahRow* row = rowOf(number);
  if (!row) return std::nullopt;
  return SurahInfo::fromFileName(number, QString::fromLatin1(row->fileName));
}

// Gives an empty string for an unknown number, where findFileName() gives none.
QString SurahCatalog::fileNameOf(int number) {
  const SurahRow* row = rowOf(number);
  return row ? QString::fromLatin1(row->fileName) : QString();
}

std::optional<QString> SurahCatalog::findFileName(int number) {
  const SurahRow* row = rowOf(number);
  if (!row) return std::nullopt;
  return QString::fromLatin1(row->fileName);
}

// The last row that starts at or before the verse wins, which is why the loop needs ascending
// rows. For 2:200, the rows 1:1 and 2:142 match but 2:253 doesn't, so the result is 2. The verse
// isn't checked against the surah's length, and anything before 1:1 gives 1.
int SurahCatalog::juzOf(int surah, int verse) {
  int juz = 1;
  for (int i = 0; i < kJuzCount; ++i) {
    const JuzRow& start = kJuz[static_cast<size_t>(i)];
    if (surah > start.surah || (surah == start.surah && verse >= start.verse)) juz = i + 1;
  }
  return juz;
}

int SurahCatalog::juzOfSurah(int surah) { return juzOf(surah, 1); }

// Lists the part of each surah that lies in the juz, with both ends inclusive. Juz 1 runs from 1:1
// up to the next start, 2:142, giving 1:1-7 and 2:1-141. Juz 2 begins and ends inside surah 2,
// giving the single range 2:142-252. An unknown juz gives an empty list.
QList<JuzRange> SurahCatalog::juzRanges(int juz) {
  QList<JuzRange> ranges;
  if (juz < 1 || juz > kJuzCount) return ranges;
  const JuzRow& first = kJuz[static_cast<size_t>(juz - 1)];
  const int s0 = first.surah, v0 = first.verse;
  // The last juz has no next row, so its end is set to verse 1 of an imaginary surah 115 and the
  // loop runs through surah 114 in full.
  int s1 = kSurahCount + 1, v1 = 1;
  if (juz < kJuzCount) {
    s1 = kJuz[static_cast<size_t>(juz)].surah;
    v1 = kJuz[static_cast<size_t>(juz)].verse;
  }
  for (int m = 1; m <= kSurahCount; ++m) {
    if (m < s0) continue;
    if (m > s1) break;
    const int firstVerse = m == s0 ? v0 : 1;
    if (m == s1) {
      // When the next juz opens at verse 1, its surah contributes nothing here. Juz 14 stops
      // before 17:1, so it holds 15:1-99 and 16:1-128; without this test a range 17:1-0 would be
      // added.
      if (v1 != 1) ranges.append({m, firstVerse, v1 - 1});
      break;
    }
    ranges.append({m, firstVerse, kSurahs[static_cast<size_t>(m - 1)].verseCount});
  }
  return ranges;
}

std::optional<JuzStart> SurahCatalog::juzStart(int juz) {
  if (juz < 1 || juz > kJuzCount) return std::nullopt;
  const JuzRow& row = kJuz[static_cast<size_t>(juz - 1)];
  return JuzStart{row.surah, row.verse};
}

QString SurahCatalog::juzArabicName(int juz) {
  if (juz < 1 || juz > kJuzCount) return {};
  return QString::fromUtf8(kJuz[static_cast<size_t>(juz - 1)].arabicName);
}

std::optional<QString> SurahCatalog::loadSurahText(AssetStore& assets, const QString& assetPath) {
  return assets.loadText(assetPath);
}

// All or nothing: one unreadable surah makes the whole result none. Each section carries the full
// text of its surah, and the range says which verses belong to the juz, so for juz 2 the text is
// all of surah 2 with the range 142 to 252.
std::optional<QList<JuzSection>> SurahCatalog::loadJuzSections(AssetStore& assets, int juz) {
  if (juz < 1 || juz > kJuzCount) return std::nullopt;
  const QList<SurahInfo> surahs = all();
  QList<JuzSection> sections;
  for (const JuzRange& range : juzRanges(juz)) {
    const SurahInfo& info = surahs[range.surah - 1];
    std::optional<QString> text = loadSurahText(assets, info.assetPath);
    if (!text) return std::nullopt;
    sections.append({info, *text, range.firstVerse, range.lastVerse});
  }
  return sections;
}

// Built once, on first use, and returned by reference. The order of letters and marks counts,
// because parseVerses() compares exactly: the same words with marks in another order wouldn't be
// recognised.
const QString& basmalaText() {
  static const QString text = [] {
    static constexpr char16_t units[] = {0x0628, 0x0650, 0x0633, 0x0652, 0x0645, 0x0650, 0x0020, 0x0671, 0x0644, 0x0644,
                                         0x0651, 0x064E, 0x0647, 0x0650, 0x0020, 0x0671, 0x0644, 0x0631, 0x0651, 0x064E,
                                         0x062D, 0x0652, 0x0645, 0x064E, 0x0670, 0x0646, 0x0650, 0x0020, 0x0671, 0x0644,
                                         0x0631, 0x0651, 0x064E, 0x062D, 0x0650, 0x064A, 0x0645, 0x0650};
    // The array has no terminating zero, so the length must be passed.
    return QString::fromUtf16(units, static_cast<qsizetype>(std::size(units)));
  }();
  return text;
}

// Splits a surah text into trimmed, non-blank lines, which also removes carriage returns. A
// basmala opening the first line is cut off, so index 0 holds the text after it; later lines are
// left alone. Empty text gives an empty list.
QStringList parseVerses(const QString& text) {
  QStringList lines;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (!line.isEmpty()) lines.append(line);
  }
  if (lines.isEmpty()) return lines;
  const QString& basmala = basmalaText();
  // Exact comparison, code unit by code unit: no normalisation.
  if (lines.first().startsWith(basmala, Qt::CaseSensitive)) {
    const QString rest = lines.first().mid(basmala.size()).trimmed();
    // A basmala on its own line is removed with the line, so the next line moves to index 0. When
    // verse text follows it on the same line, only that text stays.
    if (rest.isEmpty()) {
      lines.removeFirst();
    } else {
      lines.first() = rest;
    }
  }
  return lines;
}

// Splits at the first semicolon: "018_al_kahf.txt; 10" gives that file name and verse 10. Without
// a semicolon the whole trimmed text is the file name. A part after it that isn't a whole number,
// as in "a;x" or "a;1;2", leaves the verse unset but keeps the file name. Neither part is checked
// against the catalogue here.
SurahRequest parseSurahRequest(const QString& request) {
  const qsizetype semicolon = request.indexOf(QLatin1Char(';'));
  if (semicolon < 0) return {request.trimmed(), std::nullopt};
  SurahRequest result{request.left(semicolon).trimmed(), std::nullopt};
  bool ok = false;
  const int verse = request.mid(semicolon + 1).trimmed().toInt(&ok);
  if (ok) result.verse = verse;
  return result;
}

}  // namespace kaltor
