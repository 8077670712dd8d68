/*
 * Checks how a verse's text is cut into sign and non-sign spans, how a sign gets its colour, and
 * how verses are joined into one paragraph with numbered markers. The character constants below
 * are the building blocks of the test verses. The composition test compares the paragraph with
 * separately computed character offsets, and the last test turns such offsets back into verse
 * numbers. Everything runs on plain strings, with no font or layout.
 */
#include "quran/verse_paragraph.h"
#include "quran/waqf_signs.h"

#include <gtest/gtest.h>

namespace kaltor {
namespace {

const QString kSalla(QChar(0x06D6));
const QString kQala(QChar(0x06D7));
const QString kJeem(QChar(0x06DA));
const QString kRub(QChar(0x06DE));
// U+06DC lies between the recognised signs U+06DB and U+06DE, so a check by code range alone would
// wrongly take it for a sign.
const QString kNotSign(QChar(0x06DC));
const QString kA(QChar(0x0627));
const QString kB(QChar(0x0628));

struct SpanCase {
  const char* name;
  QString verse;
  bool enabled;
  QList<std::pair<int, int>> spans;  // (start, length)
  // Runs parallel to spans and is read with the same index, so both lists need the same length.
  QList<bool> isSign;
};

TEST(WaqfSignsTest, BuildVerseSpans) {
  const SpanCase cases[] = {
      {"no signs, colours on", kA + kB + " " + kA, true, {{0, 4}}, {false}},
      {"colours off", kA + kSalla + " " + kB, false, {{0, 4}}, {false}},
      {"sign in the middle", kA + kSalla + " " + kB, true, {{0, 1}, {1, 1}, {2, 2}}, {false, true, false}},
      {"ends with a sign", kA + kB + kJeem, true, {{0, 2}, {2, 1}}, {false, true}},
      {"starts with rub el hizb", kRub + " " + kA, true, {{0, 1}, {1, 2}}, {true, false}},
      {"two signs in a row", kA + kSalla + kQala, true, {{0, 1}, {1, 1}, {2, 1}}, {false, true, true}},
      {"other small marks are text", kA + kNotSign, true, {{0, 2}}, {false}},
      {"empty verse", QString(), true, {}, {}},
  };
  for (const auto& c : cases) {
    const auto spans = buildVerseSpans(c.verse, c.enabled, {});
    ASSERT_EQ(spans.size(), c.spans.size()) << c.name;
    QString joined;
    for (qsizetype i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].start, c.spans[i].first) << c.name;
      EXPECT_EQ(spans[i].length, c.spans[i].second) << c.name;
      EXPECT_EQ(spans[i].isSign, c.isSign[i]) << c.name;
      joined += c.verse.mid(spans[i].start, spans[i].length);
    }
    // The spans must tile the verse without gap or overlap: for the sign in the middle, 0..1, 1..2
    // and 2..4 give back its four characters.
    EXPECT_EQ(joined, c.verse) << c.name;
  }
}

TEST(WaqfSignsTest, ColorFor) {
  const WaqfColorMap user{{kSalla, 0x80112233u}, {kA, 0xFF010203u}};
  struct Case {
    QString sign;
    QColor expected;
  };
  const Case cases[] = {
      {kSalla, QColor::fromRgba(0x80112233u)},  // user colour, alpha kept
      {kQala, QColor(0xEF5350)},                // table colour
      {QString(QChar(0x06D8)), QColor(0xE53935)},
      {QString(QChar(0x06D9)), QColor(0x66BB6A)},
      {kJeem, QColor(0xFFA726)},
      {QString(QChar(0x06DB)), QColor(0x26C6DA)},
      {kRub, QColor(0xAB47BC)},
      {kNotSign, QColor(0x9E9E9E)},         // fallback
      {kA, QColor::fromRgba(0xFF010203u)},  // the map wins even for non-signs
  };
  for (const auto& c : cases) {
    const QColor got = WaqfSigns::colorFor(c.sign, user);
    EXPECT_EQ(got.rgba(), c.expected.rgba()) << c.sign.toStdString();
  }
  EXPECT_EQ(WaqfSigns::all().size(), 7);
  EXPECT_EQ(WaqfSigns::colorFor(kSalla, {}).rgba(), QColor(0x42A5F5).rgba());
}

TEST(VerseParagraphTest, MarkerLengths) {
  struct Case {
    int number;
    int length;
  };
  const Case cases[] = {{9, 11}, {10, 12}, {142, 13}, {1, 11}, {286, 13}};
  // The length is ten fixed characters plus the digits: 9 gives 11, 10 gives 12, 142 gives 13.
  for (const auto& c : cases) EXPECT_EQ(VerseParagraph::markerText(c.number).size(), c.length) << c.number;
  EXPECT_EQ(VerseParagraph::separator().size(), 5);
}

TEST(VerseParagraphTest, CompositionMatchesVerseCharOffsets) {
  const QStringList verses{kA + kSalla + " " + kB, kB, kA + kB + kJeem, QString(kA).repeated(30)};
  // Offset 8 numbers the verses 9 to 12, so the marker length changes inside one paragraph.
  for (int offset : {0, 8, 141}) {
    const auto p = VerseParagraph::compose(verses, offset, true, {});
    const auto offsets = verseCharOffsets(verses, offset);
    EXPECT_EQ(p.verseStarts, offsets) << offset;
    EXPECT_EQ(offsets.last(), p.text.size());
    ASSERT_EQ(p.markers.size(), verses.size());
    for (int i = 0; i < verses.size(); ++i) {
      EXPECT_EQ(p.text.mid(offsets[i], verses[i].size()), verses[i]);
      const VerseMarker& m = p.markers[i];
      EXPECT_EQ(m.verseNumber, offset + i + 1);
      EXPECT_EQ(p.text.mid(m.start, m.length), VerseParagraph::markerText(offset + i + 1));
      // The five are the separator's characters: with offset 0 the first verse has four, so its
      // marker starts at 9.
      EXPECT_EQ(m.start, offsets[i] + verses[i].size() + 5);
    }
    // Every sign range covers exactly one sign; the base letters stay out.
    ASSERT_EQ(p.signs.size(), 2);
    for (const SignRange& s : p.signs) EXPECT_TRUE(WaqfSigns::isSign(p.text.at(s.start)));
  }
  EXPECT_TRUE(VerseParagraph::compose(verses, 0, false, {}).signs.isEmpty());
}

TEST(VerseParagraphTest, VerseForPosition) {
  const QList<int> offsets{0, 30, 55, 90};  // three verses
  struct Case {
    int position;
    int verse;
  };
  // A verse owns its start but not the next verse's start. A position at or past the final offset
  // gives 4, one more than the last verse, and a negative one is held at 1.
  const Case cases[] = {{0, 1}, {29, 1}, {30, 2}, {54, 2}, {55, 3}, {89, 3}, {90, 4}, {500, 4}, {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(verseForPosition(offsets, c.position), c.verse) << c.position;
  EXPECT_EQ(verseForPosition({0}, 5), 1);
}

}  // namespace
}  // namespace kaltor
