// FontLoader against the real bundled fonts, and against copies in a
// temporary folder that were tampered with.
#include "asset_test_support.h"

#include "platform/font_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>

namespace kaltor {
namespace {

using json = nlohmann::ordered_json;
using test::readBytes;
using test::sourceAsset;
using test::sourceAssetsRoot;

json readManifest(const QString& path) {
  const QByteArray bytes = readBytes(path);
  return json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); }
  ~LogCapture() {
    qInstallMessageHandler(previous_);
    lines().clear();
  }
  static QStringList& lines() {
    static QStringList captured;
    return captured;
  }

 private:
  static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { lines().append(message); }
  QtMessageHandler previous_ = nullptr;
};

class FontLoaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureGuiApplication(); }
};

TEST_F(FontLoaderTest, LoadsEveryFontOfTheManifest) {
  const json manifest = readManifest(sourceAsset(QString::fromLatin1(FontLoader::kManifestPath)));
  ASSERT_TRUE(manifest.is_array());
  QStringList files;
  QStringList expectedFamilies;
  for (const json& entry : manifest) {
    files.append(QString::fromStdString(entry["file"].get<std::string>()));
    const QString family = QString::fromStdString(entry["family"].get<std::string>());
    if (!expectedFamilies.contains(family)) {
      expectedFamilies.append(family);
    }
    // The manifest's family is the first one Qt registers the file under.
    const int id = QFontDatabase::addApplicationFont(sourceAsset(QStringLiteral("assets/fonts/") + files.last()));
    ASSERT_GE(id, 0) << files.last().toStdString();
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id).value(0), family) << files.last().toStdString();
  }

  FontLoader loader(sourceAssetsRoot());
  const QStringList families = loader.load();
  EXPECT_EQ(loader.loadedFiles(), files);
  EXPECT_TRUE(loader.refusedFiles().isEmpty()) << loader.refusedFiles().join(u' ').toStdString();
  EXPECT_EQ(families, expectedFamilies);
  for (const char* family : {"Inter", "Amiri", "Amiri Quran", "Scheherazade New", "Cairo", "Material Icons"}) {
    EXPECT_TRUE(families.contains(QString::fromLatin1(family))) << family;
    EXPECT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(family))) << family;
  }
}

// After loading, a family and weight resolve to the bundled file of that
// weight, and mixed Arabic, digits and Latin set in Cairo come from Cairo
// alone (one merged file per weight, no subset left to fall back from).
TEST_F(FontLoaderTest, FamiliesResolveToTheBundledWeights) {
  FontLoader(sourceAssetsRoot()).load();
  const struct {
    const char* family;
    int weight;
  } rows[] = {{"Inter", 300}, {"Inter", 400}, {"Inter", 500}, {"Inter", 600}, {"Inter", 700},
              {"Cairo", 400}, {"Cairo", 500}, {"Cairo", 600}, {"Cairo", 700}};
  for (const auto& row : rows) {
    QFont font(QString::fromLatin1(row.family));
    font.setWeight(static_cast<QFont::Weight>(row.weight));
    font.setPixelSize(20);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QString::fromLatin1(row.family)) << row.weight;
    EXPECT_EQ(info.weight(), row.weight) << row.family;

    if (QByteArray(row.family) == "Cairo") {
      QTextLayout layout(QStringLiteral("\u0627\u0644\u0633\u0644\u0627\u0645 2024 Kaltor \u0661\u0662"), font);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      const QList<QGlyphRun> runs = layout.glyphRuns();
      ASSERT_FALSE(runs.isEmpty());
      for (const QGlyphRun& run : runs) {
        EXPECT_EQ(run.rawFont().familyName(), QStringLiteral("Cairo")) << row.weight;
      }
    }
  }
}

// A fonts folder with two good fonts, one of which a case then spoils.
struct TamperCase {
  const char* name;
  std::function<void(const QDir& fonts, json& manifest)> tamper;
  const char* refused;  // the manifest file name that must be refused
};

const char* const kVictim = "Cairo-400.woff2";
const char* const kBystander = "AmiriQuran.ttf";

void flipByte(const QDir& fonts, qsizetype at) {
  const QString path = fonts.filePath(QString::fromLatin1(kVictim));
  QByteArray bytes = readBytes(path);
  bytes[at < 0 ? bytes.size() + at : at] ^= 0x01;
  writeFile(path, bytes);
}

const TamperCase kTamperCases[] = {
    {"OneByteChangedInTheMiddle", [](const QDir& fonts, json&) { flipByte(fonts, 15000); }, kVictim},
    {"LastByteChanged", [](const QDir& fonts, json&) { flipByte(fonts, -1); }, kVictim},
    {"OneByteAppended",
     [](const QDir& fonts, json&) {
       const QString path = fonts.filePath(QString::fromLatin1(kVictim));
       writeFile(path, readBytes(path) + QByteArray(1, '\0'));
     },
     kVictim},
    {"Truncated",
     [](const QDir& fonts, json&) {
       const QString path = fonts.filePath(QString::fromLatin1(kVictim));
       writeFile(path, readBytes(path).chopped(1));
     },
     kVictim},
    {"Missing", [](const QDir& fonts, json&) { ASSERT_TRUE(QFile::remove(fonts.filePath(QString::fromLatin1(kVictim)))); },
     kVictim},
    {"ManifestSizeWrong", [](const QDir&, json& manifest) { manifest[0]["size"] = manifest[0]["size"].get<int>() + 1; },
     kVictim},
    {"ManifestDigestWrong",
     [](const QDir&, json& manifest) { manifest[0]["sha256"] = std::string(64, '0'); }, kVictim},
    {"ManifestSizeNotAnInteger", [](const QDir&, json& manifest) { manifest[0]["size"] = 31.5; }, kVictim},
    {"ManifestSizeNegative", [](const QDir&, json& manifest) { manifest[0]["size"] = -1; }, kVictim},
    {"FileOutsideTheFontsFolder",
     [](const QDir& fonts, json& manifest) {
       // A good font one folder up, named through "..": never read.
       ASSERT_TRUE(QFile::copy(fonts.filePath(QString::fromLatin1(kVictim)), fonts.filePath(QStringLiteral("../x.woff2"))));
       manifest[0]["file"] = "../x.woff2";
     },
     "../x.woff2"},
};

void PrintTo(const TamperCase& c, std::ostream* out) { *out << c.name; }

class FontLoaderTamperTest : public ::testing::TestWithParam<TamperCase> {
 protected:
  static void SetUpTestSuite() { test::ensureGuiApplication(); }
};

TEST_P(FontLoaderTamperTest, RefusesTheSpoiledFontAndLoadsTheOther) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("assets/fonts")));
  const QDir fonts(root.filePath(QStringLiteral("assets/fonts")));

  // The real manifest's entries for the two fonts, victim first.
  const json source = readManifest(sourceAsset(QString::fromLatin1(FontLoader::kManifestPath)));
  json manifest = json::array();
  for (const char* file : {kVictim, kBystander}) {
    for (const json& entry : source) {
      if (entry["file"] == file) {
        manifest.push_back(entry);
      }
    }
    ASSERT_TRUE(QFile::copy(sourceAsset(QStringLiteral("assets/fonts/") + QString::fromLatin1(file)),
                            fonts.filePath(QString::fromLatin1(file))));
  }
  ASSERT_EQ(manifest.size(), 2u);

  GetParam().tamper(fonts, manifest);
  writeFile(fonts.filePath(QStringLiteral("manifest.json")), QByteArray::fromStdString(manifest.dump(2)));

  LogCapture log;
  FontLoader loader(root.path());
  const QStringList families = loader.load();
  EXPECT_EQ(loader.refusedFiles(), QStringList{QString::fromLatin1(GetParam().refused)});
  EXPECT_EQ(loader.loadedFiles(), QStringList{QString::fromLatin1(kBystander)});
  EXPECT_EQ(families, QStringList{QStringLiteral("Amiri Quran")});
  bool logged = false;
  for (const QString& line : LogCapture::lines()) {
    logged = logged || (line.startsWith(QStringLiteral("FontLoader.load error: ")) &&
                        line.contains(QString::fromLatin1(GetParam().refused)));
  }
  EXPECT_TRUE(logged) << LogCapture::lines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, FontLoaderTamperTest, ::testing::ValuesIn(kTamperCases),
                         [](const ::testing::TestParamInfo<TamperCase>& info) { return std::string(info.param.name); });

TEST_F(FontLoaderTest, LoadsNothingWithoutAReadableManifest) {
  const struct {
    const char* name;
    const char* manifest;  // nullptr: no manifest file
  } cases[] = {{"missing", nullptr}, {"not JSON", "[{\"file\": "}, {"an object", "{}"}, {"empty list", "[]"}};
  for (const auto& c : cases) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("assets/fonts")));
    if (c.manifest != nullptr) {
      writeFile(root.filePath(QString::fromLatin1(FontLoader::kManifestPath)), QByteArray(c.manifest));
    }
    LogCapture log;
    FontLoader loader(root.path());
    EXPECT_TRUE(loader.load().isEmpty()) << c.name;
    EXPECT_TRUE(loader.loadedFiles().isEmpty()) << c.name;
  }
}

TEST_F(FontLoaderTest, LoadsOncePerProcess) {
  const QStringList first = FontLoader::loadOnce(sourceAssetsRoot());
  EXPECT_TRUE(first.contains(QStringLiteral("Material Icons")));
  QTemporaryDir empty;
  EXPECT_EQ(FontLoader::loadOnce(empty.path()), first);
}

}  // namespace
}  // namespace kaltor
