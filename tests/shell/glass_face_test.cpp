// GlassFace's picture: the soft shadow below the rounded face, the face's
// diagonal gradient, its tint and its border, drawn once into one picture.
#include "common_test_support.h"

#include "shell/glass_face.h"
#include "shell/soft_shadow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace kaltor {
namespace {

struct FaceCase {
  const char* name;
  QSizeF size;
  qreal scale;
};

const FaceCase kFaceCases[] = {
    {"DuaCard", {600, 80}, 1},
    {"DuaCardAtScale2", {600, 80}, 2},
    {"NarrowerThanItsCorners", {40, 30}, 1},
};

// The light theme's glass.
void lightGlass(GlassFace& face) {
  face.setRadius(16);
  face.setFillStart(QColor(255, 255, 255, 0x1A));
  face.setFillEnd(QColor(255, 255, 255, 0x80));
  face.setTint(QColor(255, 255, 255, 0x1A));
  face.setBorderColor(QColor(0, 0, 0, 0x1A));
  face.setShadowColor(QColor(0, 0, 0, 0x1A));
  face.setShadowGlow(10);
  face.setShadowOffset(10);
}

class GlassFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(GlassFaceTest, DrawsTheShadowThenTheTintedFaceAndItsBorder) {
  const FaceCase& c = GetParam();
  GlassFace face;
  lightGlass(face);
  face.setSize(c.size);
  const QImage picture = face.render(c.size, c.scale);
  // The picture is the shadow's own: the item grown by the glow and the
  // shadow's corner, moved down by the offset.
  const QImage shadow = softShadowImage(c.size, 10, 26, QColor(0, 0, 0, 0x1A), c.scale);
  ASSERT_EQ(picture.size(), shadow.size());
  const QRectF rect = face.pictureRect();
  EXPECT_NEAR(rect.width() * c.scale, picture.width(), 1);
  EXPECT_NEAR(rect.height() * c.scale, picture.height(), 1);
  EXPECT_DOUBLE_EQ(rect.center().x(), c.size.width() / 2);
  EXPECT_DOUBLE_EQ(rect.center().y(), c.size.height() / 2 + 10);

  // A picture pixel at a point of the item (logical coordinates).
  const auto at = [&](const QImage& image, qreal x, qreal y) {
    return image.pixel(static_cast<int>((x - rect.x()) * c.scale), static_cast<int>((y - rect.y()) * c.scale));
  };
  // Outside the face only the shadow shows: beside it, under it and in the
  // face's rounded corners.
  for (const QPointF p : {QPointF(-5, c.size.height() / 2), QPointF(c.size.width() / 2, c.size.height() + 5),
                          QPointF(0.5, 0.5), QPointF(c.size.width() - 0.5, c.size.height() - 0.5)}) {
    EXPECT_EQ(at(picture, p.x(), p.y()), at(shadow, p.x(), p.y())) << p.x() << "," << p.y();
  }
  // Inside: the shadow under the gradient under the tint, white over black
  // at the centre, lighter than the shadow alone and translucent.
  const QRgb centre = at(picture, c.size.width() / 2, c.size.height() / 2);
  const QRgb under = at(shadow, c.size.width() / 2, c.size.height() / 2);
  EXPECT_GT(qAlpha(centre), qAlpha(under));
  EXPECT_LT(qAlpha(centre), 255);
  EXPECT_EQ(qRed(centre), qGreen(centre));
  EXPECT_EQ(qRed(centre), qBlue(centre));
  // SourceOver of the gradient's middle (alpha (0x1A + 0x80) / 2) and the
  // tint (0x1A), both white, over the shadow.
  const double a1 = (0x1A + 0x80) / 2.0 / 255, a2 = 0x1A / 255.0, as = qAlpha(under) / 255.0;
  const double white = a2 + (1 - a2) * a1;           // premultiplied white of the two
  const double alpha = white + (1 - white) * as;     // the shadow is black
  EXPECT_NEAR(qAlpha(centre), alpha * 255, 3);
  EXPECT_NEAR(qRed(centre), white * 255, 3);
  // The gradient runs from the top-left corner to the bottom-right one.
  if (c.size.width() > 100) {
    EXPECT_LT(qAlpha(at(picture, 20, c.size.height() / 2)), qAlpha(at(picture, c.size.width() - 20, c.size.height() / 2)));
  }

  // The border is the face's outermost pixel, inside the face.
  GlassFace plain;
  lightGlass(plain);
  plain.setBorderColor(Qt::transparent);
  plain.setSize(c.size);
  const QImage unbordered = plain.render(c.size, c.scale);
  const qreal px = 1 / c.scale;
  EXPECT_NE(at(picture, c.size.width() / 2, px / 2), at(unbordered, c.size.width() / 2, px / 2));
  EXPECT_EQ(at(picture, c.size.width() / 2, 2 + px / 2), at(unbordered, c.size.width() / 2, 2 + px / 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, GlassFaceTest, ::testing::ValuesIn(kFaceCases),
                         [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaltor
