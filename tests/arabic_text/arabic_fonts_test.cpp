// The Arabic faces offered: their choices, their families from the bundled
// fonts' manifest, and the QML singleton of an engine made from its assets.
#include "arabic_text/arabic_fonts.h"
#include "shell/app_root.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

TEST(ArabicFontsTest, OptionsAndFamilies) {
  ArabicFonts fonts(nullptr);
  EXPECT_EQ(ArabicFonts::optionIds(), (QStringList{"me_quran", "amiri_quran", "cairo", "amiri"}));
  const QList<ArabicFontOption*> options = fonts.options();
  ASSERT_EQ(options.size(), 4);
  // The options come in the order of optionIds, so index 1 is amiri_quran.
  EXPECT_EQ(options[1]->label(), QLatin1String("Amiri Quran"));

  QTemporaryDir dir;
  const QString manifest = dir.filePath("manifest.json");
  QFile f(manifest);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The list holds more than the four choices need: a face no choice uses, a woff2 icon font and
  // an entry whose family is a number. Loading must still succeed with that last entry present.
  f.write(R"([{"file":"Inter.ttf","family":"Inter"},{"file":"q.ttf","family":"Scheherazade New"},
              {"file":"aq.ttf","family":"Amiri Quran"},{"file":"c.ttf","family":"Cairo"},
              {"file":"a.ttf","family":"Amiri"},{"file":"m.woff2","family":"Material Icons"},
              {"file":"bad.ttf","family":7}])");
  // Closing flushes the text to disk; loadManifest opens the file by its path and could otherwise
  // read it empty.
  f.close();
  ASSERT_TRUE(fonts.loadManifest(manifest));
  struct Row {
    const char* id;
    const char* family;
  };
  // The last two rows cover an id that is not offered and an empty one: both get the family of
  // me_quran, not the manifest's first entry, Inter.
  const Row rows[] = {
      {"me_quran", "Scheherazade New"}, {"amiri_quran", "Amiri Quran"}, {"cairo", "Cairo"}, {"amiri", "Amiri"},
      {"unknown", "Scheherazade New"},  {"", "Scheherazade New"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(fonts.family(QString::fromLatin1(r.id)), QLatin1String(r.family));
  }
  const QFont unknown = fonts.font("unknown", 26);
  EXPECT_EQ(unknown.family(), QLatin1String("Scheherazade New"));
  EXPECT_EQ(unknown.weight(), QFont::Medium);
  EXPECT_DOUBLE_EQ(fonts.defaultLineHeight(), 1.9);
  EXPECT_FALSE(fonts.loadManifest(dir.filePath("missing.json")));
}

TEST(ArabicFontsTest, TheEnginesFontsTakeTheFamiliesOfItsAssetsManifest) {
  QTemporaryDir assets;
  // QFile creates no missing folders, so the open below would fail without this.
  ASSERT_TRUE(QDir(assets.path()).mkpath("assets/fonts"));
  QFile f(assets.filePath("assets/fonts/manifest.json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"([{"file":"q.ttf","family":"Scheherazade New"}])");
  f.close();

  QQmlEngine engine;
  AppRoot::Services services;
  services.assetsPath = assets.path();
  AppRoot::install(&engine, QString(), std::move(services));
  ArabicFonts* fonts = ArabicFonts::create(&engine, nullptr);
  ASSERT_TRUE(fonts);
  // A second call for the same engine must return the same object, not an equal copy.
  EXPECT_EQ(fonts, ArabicFonts::create(&engine, nullptr));
  EXPECT_EQ(fonts->family("me_quran"), QLatin1String("Scheherazade New"));

  // An engine without assets: the choices' own families.
  QQmlEngine bare;
  const QString own = ArabicFonts(nullptr).family("me_quran");
  // Without this difference the last check would prove nothing: it shows that the first engine's
  // manifest does not reach the second engine's fonts.
  EXPECT_NE(own, QLatin1String("Scheherazade New"));
  EXPECT_EQ(ArabicFonts::create(&bare, nullptr)->family("me_quran"), own);
}

}  // namespace
}  // namespace kaltor
