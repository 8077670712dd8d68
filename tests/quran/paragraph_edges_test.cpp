// The edges of a verse paragraph, in pixels: every line but the last has its
// ink (letters, marks and the number pills) from the left margin to the right
// one, the last line ends on the right margin, and no line passes either
// margin. For every offered face, at a small and a large size, in the widths
// of a narrow window, the wide column and a wider one.
#include "arabic_text/arabic_fonts.h"
#include "content/surah_catalog.h"
#include "quran/verse_layout.h"

#include "platform/asset_store.h"
#include "arabic_test_fonts.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace kaltor {
namespace {


struct EdgeCase {
  const char* fontId;
  int pixelSize;
  int width;
};

std::ostream& operator<<(std::ostream& out, const EdgeCase& c) {
  return out << c.fontId << " " << c.pixelSize << "px " << c.width << "px";
}

class ParagraphEdgesTest : public ::testing::TestWithParam<EdgeCase> {};

// The columns that hold ink in the image (the pills' fill included).
std::pair<int, int> inkColumns(const QImage& image) {
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) > 24) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return {left, right};
}

TEST_P(ParagraphEdgesTest, LinesReachBothMarginsAndNonePassesThem) {
  if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet";
  const EdgeCase c = GetParam();
  AssetStore assets(test::sourceDir());
  // An-Naba and An-Naziat: short and long verses, waqf signs, numbers of
  // one and two digits (three with the offset below).
  QStringList verses = parseVerses(assets.loadText(SurahCatalog::byNumber(78)->assetPath).value_or(QString())) +
                       parseVerses(assets.loadText(SurahCatalog::byNumber(79)->assetPath).value_or(QString()));
  ASSERT_EQ(verses.size(), 86);
  VerseStyle style;
  style.font = test::arabicFonts().font(QString::fromLatin1(c.fontId), c.pixelSize);
  style.fallbackFamilies = test::arabicFonts().fallbackFamilies(QString::fromLatin1(c.fontId));
  style.markerFont = QFont(QStringLiteral("Inter"));
  style.markerFont.setPixelSize(12);
  style.markerFont.setBold(true);
  style.textColor = Qt::black;
  style.markerColor = Qt::black;
  for (int offset : {0, 95}) {
    VerseLayout layout;
    const auto paragraph = VerseParagraph::compose(verses, offset, true, {});
    layout.layout(paragraph, style, {3}, c.width);
    ASSERT_GT(layout.lineCount(), 3);
    // Each line alone, with room on every side to see ink that passes the
    // margins.
    const int margin = 40;
    const int above = static_cast<int>(layout.linePitch() * 2);
    int lineEndingInNumber = 0;
    for (int line = 0; line < layout.lineCount(); ++line) {
      QImage image(c.width + 2 * margin, static_cast<int>(layout.linePitch()) + 2 * above,
                   QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      painter.translate(margin, above - line * layout.linePitch());
      layout.paintLines(&painter, line, line);
      painter.end();
      const auto [left, right] = inkColumns(image);
      ASSERT_GE(right, left) << "line " << line << " has no ink";
      // The first and the last inked column lie on the pixel at the margin
      // (ink from x = 0 inks column 0; ink up to x = width inks column
      // width - 1), give or take the anti-aliasing of one pixel.
      EXPECT_NEAR(right - margin, c.width - 1, 1) << "right edge of line " << line;
      if (line + 1 < layout.lineCount()) {
        EXPECT_NEAR(left - margin, 0, 1) << "left edge of line " << line;
      } else {
        EXPECT_GE(left - margin, -1) << "the last line passes the left margin";
      }
      // The ink as laid out agrees with the pixels.
      const QRectF ink = layout.lineInk(line);
      EXPECT_NEAR(ink.right(), c.width, 1.0) << "line " << line;
      // Lines that end with a verse number are what the edges were short on.
      for (const VerseMarker& m : paragraph.markers) {
        const QRectF pill = layout.markerPill(m);
        if (std::abs(pill.left()) < 1 && std::abs(layout.lineTopOf(m.start) - line * layout.linePitch()) < 1) {
          ++lineEndingInNumber;
        }
      }
    }
    EXPECT_GT(lineEndingInNumber, 0) << "no line ends with a verse number";
  }
}

std::vector<EdgeCase> edgeCases() {
  std::vector<EdgeCase> out;
  for (const char* id : {"me_quran", "amiri_quran", "cairo", "amiri"}) {
    for (int px : {18, 40}) {
      for (int width : {328, 688, 1067}) out.push_back({id, px, width});
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(FacesSizesWidths, ParagraphEdgesTest, ::testing::ValuesIn(edgeCases()));

}  // namespace
}  // namespace kaltor
