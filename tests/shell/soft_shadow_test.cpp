// SoftShadow's picture: the glow of RectangularGlow (spread 0) drawn into a
// texture, so the splash needs no shader effects.
#include "common_test_support.h"

#include "shell/soft_shadow.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

namespace kaltor {
namespace {

struct ShadowCase {
  const char* name;
  QSizeF size;
  qreal glowRadius;
  qreal cornerRadius;
  QColor color;
  qreal scale;
  int centreAlpha;  // the alpha at the centre of the picture
};

// The splash mark (180, 120 and 150 px wide) with its black shadow; a white
// glow on a rectangle whose corner radius is clamped.
const ShadowCase kShadowCases[] = {
    {"SplashMarkRegular", {180, 180}, 15, 105, QColor(0, 0, 0, 0x4D), 1, 73},
    {"SplashMarkCompact", {120, 120}, 15, 75, QColor(0, 0, 0, 0x4D), 1, 70},
    {"SplashMarkAtScale2", {150, 150}, 15, 90, QColor(0, 0, 0, 0x4D), 2, 72},
    {"WhiteRectangleClampedCorner", {200, 100}, 10, 500, QColor(255, 255, 255, 255), 1, -1},
};

class SoftShadowTest : public ::testing::TestWithParam<ShadowCase> {
 protected:
};

TEST_P(SoftShadowTest, DrawsASymmetricGlowFadingToNothingAtItsEdge) {
  const ShadowCase& c = GetParam();
  SoftShadow shadow;
  shadow.setSize(c.size);
  shadow.setGlowRadius(c.glowRadius);
  shadow.setCornerRadius(c.cornerRadius);
  shadow.setColor(c.color);
  const qreal corner = shadow.effectiveCornerRadius();
  EXPECT_LE(corner, std::min(c.size.width(), c.size.height()) / 2 + c.glowRadius);

  const QImage image = shadow.render(c.size, c.scale);
  // The picture covers the item enlarged by the glow and the corner radius.
  EXPECT_EQ(image.width(), static_cast<int>(std::ceil((c.size.width() + 2 * (c.glowRadius + corner)) * c.scale)));
  EXPECT_EQ(image.height(), static_cast<int>(std::ceil((c.size.height() + 2 * (c.glowRadius + corner)) * c.scale)));

  const int w = image.width();
  const int h = image.height();
  const QRgb centre = image.pixel(w / 2, h / 2);
  if (c.centreAlpha >= 0) {
    EXPECT_NEAR(qAlpha(centre), c.centreAlpha, 1);
  }
  EXPECT_GT(qAlpha(centre), 0);
  EXPECT_LE(qAlpha(centre), c.color.alpha());
  for (int x = 0; x < w; ++x) EXPECT_LE(qAlpha(image.pixel(x, 0)), 1) << "top edge at " << x;
  for (int y = 0; y < h; ++y) EXPECT_LE(qAlpha(image.pixel(0, y)), 1) << "left edge at " << y;

  for (int y = 0; y < h; y += 7) {
    for (int x = 0; x < w; x += 7) {
      const QRgb p = image.pixel(x, y);
      EXPECT_EQ(p, image.pixel(w - 1 - x, y)) << x << "," << y;
      EXPECT_EQ(p, image.pixel(x, h - 1 - y)) << x << "," << y;
      // Premultiplied: the colour never exceeds the alpha.
      EXPECT_LE(qRed(p), qAlpha(p));
    }
  }
  // Every pixel is the glow's formula (see soft_shadow.h) in the one colour.
  const qreal areaW = c.size.width() + 2 * (c.glowRadius + corner);
  const qreal areaH = c.size.height() + 2 * (c.glowRadius + corner);
  const double rx = (c.glowRadius + 2 * corner) / areaW;
  const double ry = rx * (areaW / areaH);
  const auto smooth = [](double r, double t) {
    const double k = std::clamp(t / r, 0.0, 1.0);
    return k * k * (3 - 2 * k);
  };
  int wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5) / w;
      const double v = (y + 0.5) / h;
      const double a = smooth(rx, 0.5 - std::abs(0.5 - u)) * smooth(ry, 0.5 - std::abs(0.5 - v));
      const QColor expected(c.color.red(), c.color.green(), c.color.blue(),
                            static_cast<int>(std::lround(c.color.alpha() * a * a)));
      if (image.pixel(x, y) != qPremultiply(expected.rgba())) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // From the edge to the centre the glow never fades.
  for (int x = 1; x <= w / 2; ++x) EXPECT_GE(qAlpha(image.pixel(x, h / 2)), qAlpha(image.pixel(x - 1, h / 2))) << x;
  for (int y = 1; y <= h / 2; ++y) EXPECT_GE(qAlpha(image.pixel(w / 2, y)), qAlpha(image.pixel(w / 2, y - 1))) << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftShadowTest, ::testing::ValuesIn(kShadowCases),
                         [](const ::testing::TestParamInfo<ShadowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaltor
