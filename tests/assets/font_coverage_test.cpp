// Every character of the surah files must be drawable by each Arabic face the
// reader offers, apart from the accepted exceptions listed here.
#include "asset_test_support.h"

#include "content/surah_catalog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRawFont>
#include <QSet>

#include <nlohmann/json.hpp>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kaltor {
namespace {

using test::readBytes;
using test::sourceAsset;

struct Exception {
  char32_t codePoint;
  const char* reason;
};

struct Face {
  const char* fontId;  // the reader's font id
  const char* file;    // in assets/fonts/
  std::vector<Exception> exceptions;
};

// Cairo is a text face: it has none of the Quranic annotation signs, the
// small high sukun or the open tanween. Qt draws these from a fallback face
// when the reader is set to Cairo.
const std::vector<Exception> kCairoExceptions = {
    {0x065C, "vowel sign dot below (1 use): not in Cairo"},
    {0x06D6, "small high ligature sad with lam with alef maksura (waqf sign): not in Cairo"},
    {0x06D7, "small high ligature qaf with lam with alef maksura (waqf sign): not in Cairo"},
    {0x06D8, "small high meem initial form (waqf sign): not in Cairo"},
    {0x06DA, "small high jeem (waqf sign): not in Cairo"},
    {0x06DB, "small high three dots (waqf sign): not in Cairo"},
    {0x06DC, "small high seen: not in Cairo"},
    {0x06DE, "start of rub el hizb: not in Cairo"},
    {0x06E0, "small high upright rectangular zero: not in Cairo"},
    {0x06E1, "small high dotless head of khah (the sukun of this text): not in Cairo"},
    {0x06E2, "small high meem isolated form: not in Cairo"},
    {0x06E4, "small high madda: not in Cairo"},
    {0x06E5, "small waw: not in Cairo"},
    {0x06E6, "small yeh: not in Cairo"},
    {0x06E7, "small high yeh: not in Cairo"},
    {0x06E8, "small high noon: not in Cairo"},
    {0x06E9, "place of sajdah: not in Cairo"},
    {0x06EC, "rounded high stop with filled centre: not in Cairo"},
    {0x06ED, "small low meem: not in Cairo"},
    {0x08F0, "open fathatan: not in Cairo"},
    {0x08F1, "open dammatan: not in Cairo"},
    {0x08F2, "open kasratan: not in Cairo"},
    {0x2009, "thin space (once, in 2:72): not in Cairo; any face's thin space serves"},
};

// The me_quran stand-in is the arabic subset of Scheherazade New as published;
// the subset leaves out the general punctuation block.
const std::vector<Exception> kScheherazadeExceptions = {
    {0x2009, "thin space (once, in 2:72): not in the arabic subset; any face's thin space serves"},
};

// Amiri Quran and Amiri cover the whole text: no exceptions.
const std::vector<Face> kFaces = {
    {"me_quran", "ScheherazadeNew-Regular.woff2", kScheherazadeExceptions},
    {"amiri_quran", "AmiriQuran.ttf", {}},
    {"amiri", "Amiri-Regular.ttf", {}},
    {"cairo", "Cairo-400.woff2", kCairoExceptions},
    {"cairo", "Cairo-500.woff2", kCairoExceptions},
    {"cairo", "Cairo-600.woff2", kCairoExceptions},
    {"cairo", "Cairo-700.woff2", kCairoExceptions},
};

QString fontPath(const char* file) { return sourceAsset(QStringLiteral("assets/fonts/") + QString::fromLatin1(file)); }

// Every code point of the 114 surah files.
const QSet<char32_t>& quranCodePoints() {
  static const QSet<char32_t> codePoints = [] {
    QSet<char32_t> all;
    for (const SurahInfo& surah : SurahCatalog::all()) {
      for (char32_t cp : QString::fromUtf8(readBytes(sourceAsset(surah.assetPath))).toUcs4()) {
        if (cp != u'\n') {
          all.insert(cp);
        }
      }
    }
    return all;
  }();
  return codePoints;
}

std::string hex(char32_t cp) { return QStringLiteral("U+%1").arg(cp, 4, 16, QChar(u'0')).toUpper().toStdString(); }

void PrintTo(const Face& face, std::ostream* out) { *out << face.fontId << " " << face.file; }

class FaceCoverageTest : public ::testing::TestWithParam<Face> {
 protected:
};

TEST_P(FaceCoverageTest, DrawsEveryCharacterOfTheQuranText) {
  const Face& face = GetParam();
  const QRawFont font(fontPath(face.file), 20);
  ASSERT_TRUE(font.isValid()) << face.file;
  const QSet<char32_t>& used = quranCodePoints();
  ASSERT_GT(used.size(), 60);

  QSet<char32_t> accepted;
  for (const Exception& exception : face.exceptions) {
    accepted.insert(exception.codePoint);
    // The list stays honest: each exception occurs in the text and is missing.
    EXPECT_TRUE(used.contains(exception.codePoint)) << hex(exception.codePoint) << " no longer occurs";
    EXPECT_FALSE(font.supportsCharacter(exception.codePoint))
        << face.file << " now draws " << hex(exception.codePoint) << "; drop the exception";
  }
  for (char32_t cp : used) {
    if (!accepted.contains(cp)) {
      EXPECT_TRUE(font.supportsCharacter(cp)) << face.file << " (" << face.fontId << ") cannot draw " << hex(cp);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ReaderFaces, FaceCoverageTest, ::testing::ValuesIn(kFaces),
                         [](const ::testing::TestParamInfo<Face>& info) {
                           return QString::fromLatin1(info.param.file).section(u'.', 0, 0).remove(u'-').toStdString();
                         });

// The Cairo files are the arabic, latin and latin-ext subsets merged into one
// font per weight, so digits and Latin text come from Cairo as well.
TEST(BundledFonts, CairoDrawsDigitsAndLatinToo) {
  for (const char* file : {"Cairo-400.woff2", "Cairo-500.woff2", "Cairo-600.woff2", "Cairo-700.woff2"}) {
    const QRawFont font(fontPath(file), 20);
    ASSERT_TRUE(font.isValid()) << file;
    EXPECT_EQ(font.familyName(), QStringLiteral("Cairo")) << file;
    for (const QString& sample : {QStringLiteral("0123456789"), QStringLiteral("AZaz .,:!?"),
                                  QStringLiteral("\u0660\u0665\u0669\u0627\u0644")}) {
      for (char32_t cp : sample.toUcs4()) {
        EXPECT_TRUE(font.supportsCharacter(cp)) << file << " lacks " << hex(cp);
      }
    }
  }
}

// icons.json names the glyphs of the bundled Material Icons font.
TEST(BundledFonts, IconTableNamesGlyphsOfTheIconFont) {
  const QRawFont font(fontPath("MaterialIcons-Regular.woff2"), 24);
  ASSERT_TRUE(font.isValid());
  const QByteArray bytes = readBytes(sourceAsset(QStringLiteral("assets/fonts/icons.json")));
  const auto icons = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  ASSERT_TRUE(icons.is_object());
  EXPECT_GT(icons.size(), 2000u);
  for (const auto& [name, codePoint] : icons.items()) {
    ASSERT_TRUE(codePoint.is_number_unsigned()) << name;
    EXPECT_TRUE(font.supportsCharacter(codePoint.get<char32_t>())) << name;
  }
  // A few names the app relies on, with their code points in this font.
  const std::map<std::string, char32_t> known = {{"refresh", 0xE5D5},      {"search", 0xE8B6},
                                                 {"arrow_back", 0xE5C4},   {"bookmark_border", 0xE867},
                                                 {"content_copy", 0xE14D}, {"error_outline", 0xE001}};
  for (const auto& [name, codePoint] : known) {
    ASSERT_TRUE(icons.contains(name)) << name;
    EXPECT_EQ(icons[name].get<char32_t>(), codePoint) << name;
  }
}

}  // namespace
}  // namespace kaltor
