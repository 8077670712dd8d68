// FontLoader against the real bundled fonts, and against copies in a
// temporary folder that were tampered with.
#include "asset_test_support.h"
#include "full_filesystem.h"

#include "platform/font_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QTemporaryDir>
#include <QTextLayout>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace kaltor {
namespace {

using json = nlohmann::ordered_json;
using test::readBytes;
using test::sourceAsset;
using test::sourceAssetsRoot;

// The `false` argument turns parse exceptions off: malformed bytes come back as a discarded value,
// which is neither array nor object, so a caller's `is_array()` check fails the test in place of a
// throw.
json readManifest(const QString& path) {
  const QByteArray bytes = readBytes(path);
  return json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
}

// Returns void because ASSERT_* needs that, and a failed ASSERT leaves only this helper, not the
// calling test. Truncating matters when the new bytes are fewer than the old: without it the old
// tail would stay. An existing file is rewritten in place, so it keeps its inode and its
// permissions.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Collects the log lines written while it lives.
class LogCapture {
 public:
  // The handler is one per process, so installing this one displaces whatever was there; the
  // returned pointer is kept so that the destructor can put it back.
  LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); }
  ~LogCapture() {
    qInstallMessageHandler(previous_);
    // The list outlives this object, so it is emptied here for the next capture. For the same
    // reason captures must not be nested: the inner one would wipe the lines of the outer.
    lines().clear();
  }
  static QStringList& lines() {
    // Static because Qt takes a plain function pointer as handler, which has no object to store
    // lines in.
    static QStringList captured;
    return captured;
  }

 private:
  // Messages are stored and not passed on to the previous handler, so nothing is printed during a
  // capture; the tests stream the collected lines into their failure messages instead.
  static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { lines().append(message); }
  QtMessageHandler previous_ = nullptr;
};

class FontLoaderTest : public ::testing::Test {
 protected:
};

// The expectation is built from the manifest without the loader: files in manifest order, and each
// family once, at the place of its first file. The list comparisons below therefore check order as
// well as content.
TEST_F(FontLoaderTest, LoadsEveryFontOfTheManifest) {
  const json manifest = readManifest(sourceAsset(QString::fromLatin1(FontLoader::kManifestPath)));
  ASSERT_TRUE(manifest.is_array());
  QStringList files;
  QStringList expectedFamilies;
  for (const json& entry : manifest) {
    files.append(QString::fromStdString(entry["file"].get<std::string>()));
    const QString family = QString::fromStdString(entry["family"].get<std::string>());
    // Several files can share one family, as the weights of Inter do, but `load()` reports a
    // family once.
    if (!expectedFamilies.contains(family)) {
      expectedFamilies.append(family);
    }
    // The manifest's family is the first one Qt registers the file under.
    const int id = QFontDatabase::addApplicationFont(sourceAsset(QStringLiteral("assets/fonts/") + files.last()));
    // Qt returns -1 for a font it cannot register. `value(0)` on the next line gives an empty
    // string for an empty family list, where indexing would be out of range.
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
  // The loader is a temporary and is gone after this line. The rest of the test works because the
  // fonts are registered in the process-wide QFontDatabase.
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
    // QFontInfo describes the font Qt really matched, not the one asked for, so a silent
    // substitute family or a neighbouring weight shows up here.
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QString::fromLatin1(row.family)) << row.weight;
    EXPECT_EQ(info.weight(), row.weight) << row.family;

    if (QByteArray(row.family) == "Cairo") {
      QTextLayout layout(QStringLiteral("\u0627\u0644\u0633\u0644\u0627\u0645 2024 Kaltor \u0661\u0662"), font);
      // Glyph runs exist only for lines that were laid out, and lines can be created only between
      // `beginLayout()` and `endLayout()`.
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      const QList<QGlyphRun> runs = layout.glyphRuns();
      // With no runs the loop below would check nothing and pass.
      ASSERT_FALSE(runs.isEmpty());
      for (const QGlyphRun& run : runs) {
        // A glyph run holds glyphs of a single font, so a character taken from a fallback font
        // would appear as a run with another family name.
        EXPECT_EQ(run.rawFont().familyName(), QStringLiteral("Cairo")) << row.weight;
      }
    }
  }
}

// A fonts folder with two good fonts, one of which a case then spoils.
struct TamperCase {
  const char* name;
  // Called after both fonts are copied but before the manifest is written, so a case may change
  // the files on disk, the entries in memory, or both.
  std::function<void(const QDir& fonts, json& manifest)> tamper;
  const char* refused;  // the manifest file name that must be refused
};

// Its entry is at index 0 of the test manifest, which the cases that edit `manifest[0]` depend on.
const char* const kVictim = "Cairo-400.woff2";
const char* const kBystander = "AmiriQuran.ttf";

// Flips the lowest bit of one byte, so the content always changes while the length stays the same:
// the manifest's size still fits and only the digest can tell. A negative `at` counts from the
// end, so -1 in a file of 20000 bytes means index 19999.
void flipByte(const QDir& fonts, qsizetype at) {
  const QString path = fonts.filePath(QString::fromLatin1(kVictim));
  QByteArray bytes = readBytes(path);
  bytes[at < 0 ? bytes.size() + at : at] ^= 0x01;
  writeFile(path, bytes);
}

// Each case spoils one thing and leaves the rest right. The byte flips keep the size, appending
// and truncating change it by one, and the manifest cases leave the font intact but give a wrong
// or unusable size or digest. The expected outcome is the same for all of them: the named file is
// refused, the bystander loads.
const TamperCase kTamperCases[] = {
    {"OneByteChangedInTheMiddle", [](const QDir& fonts, json&) { flipByte(fonts, 15000); }, kVictim},
    {"LastByteChanged", [](const QDir& fonts, json&) { flipByte(fonts, -1); }, kVictim},
    {"OneByteAppended",
     [](const QDir& fonts, json&) {
       // The whole original font is still there at the front, so a loader that stopped reading at
       // the manifest's size would see nothing wrong.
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
    {"Missing",
     [](const QDir& fonts, json&) { ASSERT_TRUE(QFile::remove(fonts.filePath(QString::fromLatin1(kVictim)))); },
     kVictim},
    {"ManifestSizeWrong", [](const QDir&, json& manifest) { manifest[0]["size"] = manifest[0]["size"].get<int>() + 1; },
     kVictim},
    {"ManifestDigestWrong", [](const QDir&, json& manifest) { manifest[0]["sha256"] = std::string(64, '0'); }, kVictim},
    {"ManifestSizeNotAnInteger", [](const QDir&, json& manifest) { manifest[0]["size"] = 31.5; }, kVictim},
    {"ManifestSizeNegative", [](const QDir&, json& manifest) { manifest[0]["size"] = -1; }, kVictim},
    {"FileOutsideTheFontsFolder",
     [](const QDir& fonts, json& manifest) {
       // A good font one folder up, named through "..": never read.
       ASSERT_TRUE(
           QFile::copy(fonts.filePath(QString::fromLatin1(kVictim)), fonts.filePath(QStringLiteral("../x.woff2"))));
       // The copy has the victim's exact bytes, so the size and digest in the entry still hold and
       // the path is the only ground for refusal. It leads to assets/x.woff2, a file that does
       // exist.
       manifest[0]["file"] = "../x.woff2";
     },
     "../x.woff2"},
};

// Copies the two real fonts into `fonts` and gives their entries of the
// real manifest, victim first.
void copyVictimAndBystander(const QDir& fonts, json* manifest) {
  // The outer loop runs over the two names, not over the manifest, which puts the victim at index
  // 0 whatever its place in the real file. Entries are copied whole, so sizes and digests are the
  // real ones. The final count of 2 catches a name that is absent or listed twice.
  const json source = readManifest(sourceAsset(QString::fromLatin1(FontLoader::kManifestPath)));
  *manifest = json::array();
  for (const char* file : {kVictim, kBystander}) {
    for (const json& entry : source) {
      if (entry["file"] == file) manifest->push_back(entry);
    }
    ASSERT_TRUE(QFile::copy(sourceAsset(QStringLiteral("assets/fonts/") + QString::fromLatin1(file)),
                            fonts.filePath(QString::fromLatin1(file))));
  }
  ASSERT_EQ(manifest->size(), 2u);
}

// GoogleTest finds this by argument-dependent lookup and prints the case name; otherwise it would
// dump the raw bytes of the struct.
void PrintTo(const TamperCase& c, std::ostream* out) { *out << c.name; }

class FontLoaderTamperTest : public ::testing::TestWithParam<TamperCase> {
 protected:
};

TEST_P(FontLoaderTamperTest, RefusesTheSpoiledFontAndLoadsTheOther) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("assets/fonts")));
  const QDir fonts(root.filePath(QStringLiteral("assets/fonts")));

  json manifest;
  // A fatal failure inside the helper returns only from the helper; this wrapper is what stops the
  // test, so that no case runs on a half-filled folder.
  ASSERT_NO_FATAL_FAILURE(copyVictimAndBystander(fonts, &manifest));

  GetParam().tamper(fonts, manifest);
  // Written only after `tamper` ran, since edits to the manifest are made in memory and would
  // otherwise never reach the loader.
  writeFile(fonts.filePath(QStringLiteral("manifest.json")), QByteArray::fromStdString(manifest.dump(2)));

  LogCapture log;
  FontLoader loader(root.path());
  const QStringList families = loader.load();
  // Whole lists are compared, so a second refusal or an extra loaded font fails the test too.
  EXPECT_EQ(loader.refusedFiles(), QStringList{QString::fromLatin1(GetParam().refused)});
  EXPECT_EQ(loader.loadedFiles(), QStringList{QString::fromLatin1(kBystander)});
  EXPECT_EQ(families, QStringList{QStringLiteral("Amiri Quran")});
  bool logged = false;
  for (const QString& line : LogCapture::lines()) {
    // Prefix and file name must be in the same line; an error that does not say which font was
    // refused does not count.
    logged = logged || (line.startsWith(QStringLiteral("FontLoader.load error: ")) &&
                        line.contains(QString::fromLatin1(GetParam().refused)));
  }
  EXPECT_TRUE(logged) << LogCapture::lines().join(u'\n').toStdString();
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique, so
// a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Cases, FontLoaderTamperTest, ::testing::ValuesIn(kTamperCases),
                         [](const ::testing::TestParamInfo<TamperCase>& info) { return std::string(info.param.name); });

// The cases fail at different depths: no file at all, text that breaks off, valid JSON of the
// wrong type, and a valid list with no entries. Each gets its own folder, so no manifest is left
// over from the case before.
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

// The shared loader lives as long as the process, so this test needs its own call to be the first
// one, or an earlier one to have used the same root and no other cache.
TEST_F(FontLoaderTest, LoadsOncePerProcessFromTheFirstRootAndRefusesAnother) {
  const QStringList first = FontLoader::loadOnce(sourceAssetsRoot());
  EXPECT_TRUE(first.contains(QStringLiteral("Material Icons")));
  EXPECT_EQ(FontLoader::loadOnce(sourceAssetsRoot()), first);

  QTemporaryDir empty;
  LogCapture log;
  EXPECT_EQ(FontLoader::shared(empty.path()), nullptr);
  EXPECT_TRUE(FontLoader::loadOnce(empty.path()).isEmpty());
  // The root is the right one here; a different cache path alone is enough to be refused.
  EXPECT_EQ(FontLoader::shared(sourceAssetsRoot(), QStringLiteral("/elsewhere/fonts.cache")), nullptr);
  // One line for each of the three refused calls above. `loadOnce()` is counted too, as its
  // refusal is logged under the name of `shared`. The capture started after the accepted calls.
  EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("FontLoader.shared error: ")).size(), 3)
      << LogCapture::lines().join(u'\n').toStdString();
  // The first root's loader is kept.
  EXPECT_EQ(FontLoader::loadOnce(sourceAssetsRoot()), first);
}

// --- The cache of checked fonts ---

QStringList manifestFiles() {
  QStringList files;
  // The range-for keeps the temporary manifest alive until the loop ends. The order is that of the
  // manifest, which the tests compare against.
  for (const json& entry : readManifest(sourceAsset(QString::fromLatin1(FontLoader::kManifestPath))))
    files.append(QString::fromStdString(entry["file"].get<std::string>()));
  return files;
}

// The first start hashes every font and remembers it; the next start with
// the same cache registers the same fonts without hashing any.
TEST_F(FontLoaderTest, ASecondLoadWithTheCacheHashesNothing) {
  QTemporaryDir home;
  // The folder "kaltor" does not exist yet, so `saveCache()` has to create it.
  const QString cache = home.filePath(QStringLiteral("kaltor/font_checks.json"));
  FontLoader first(sourceAssetsRoot(), cache);
  const QStringList families = first.load();
  EXPECT_EQ(first.hashedFiles(), manifestFiles());
  ASSERT_TRUE(first.saveCache());
  // Takes the owner's read and write bits away and expects nothing to be left, so any group, other
  // or execute bit fails. Qt reports the owner and the current user as separate flags, hence both
  // pairs.
  EXPECT_EQ(QFile::permissions(cache) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
            QFileDevice::Permissions{})
      << "the cache is the user's alone";

  // A new object, so whatever it knows about the fonts can only come from the cache file. This
  // needs source fonts last changed longer ago than the racy window, as newer ones are not
  // remembered.
  FontLoader second(sourceAssetsRoot(), cache);
  EXPECT_EQ(second.load(), families);
  EXPECT_EQ(second.loadedFiles(), manifestFiles());
  EXPECT_TRUE(second.hashedFiles().isEmpty()) << second.hashedFiles().join(u' ').toStdString();
}

// The cache's folders are made owner-only; on a real full disk a new record
// that does not fit is reported and the old one stays whole.
TEST_F(FontLoaderTest, TheCacheFoldersAreOwnerOnlyAndAFullDiskKeepsTheOldRecord) {
  test::FullFilesystem disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
  const QString cache = disk.filePath(QStringLiteral("share/kaltor/font_checks.json"));
  FontLoader first(sourceAssetsRoot(), cache);
  // Only one font is loaded, which keeps the first record small. The second loader then has many
  // more to remember, and its record needs space the filled disk no longer has.
  first.load([](const QString& file) { return file == QLatin1String("Inter-Bold.otf"); });
  ASSERT_TRUE(first.saveCache());
  for (const char* folder : {"share", "share/kaltor"}) {
    struct stat info {};
    // The mask drops the file type bits from `st_mode` and keeps the permissions with the setuid,
    // setgid and sticky bits, so the mode must be exactly 0700.
    ASSERT_EQ(::stat(QFile::encodeName(disk.filePath(QString::fromLatin1(folder))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
  const QByteArray before = readBytes(cache);
  ASSERT_TRUE(disk.fill());

  FontLoader second(sourceAssetsRoot(), cache);
  second.load();  // every other font is checked and remembered anew
  // Makes sure there is something new to save; otherwise the failed save below would prove
  // nothing.
  ASSERT_FALSE(second.hashedFiles().isEmpty());
  LogCapture log;
  EXPECT_FALSE(second.saveCache());
  EXPECT_TRUE(LogCapture::lines().filter(QStringLiteral("FontLoader.saveCache error: ")).size() == 1)
      << LogCapture::lines().join(u'\n').toStdString();
  EXPECT_EQ(readBytes(cache), before);
}

// The first frame's fonts first, the rest later: each file is handled once,
// and the families come back in manifest order whatever the calls.
TEST_F(FontLoaderTest, LoadsInStepsByFileName) {
  const auto splash = [](const QString& file) {
    return file == QLatin1String("Inter-Bold.otf") || file == QLatin1String("MaterialIcons-Regular.woff2");
  };
  FontLoader loader(sourceAssetsRoot());
  EXPECT_EQ(loader.load(splash), (QStringList{QStringLiteral("Inter"), QStringLiteral("Material Icons")}));
  EXPECT_EQ(loader.loadedFiles(),
            (QStringList{QStringLiteral("Inter-Bold.otf"), QStringLiteral("MaterialIcons-Regular.woff2")}));

  // Without a filter the call takes all files not handled yet, but returns the families of both
  // steps. The next line compares that with a fresh loader that did it in one go.
  const QStringList all = loader.load();
  EXPECT_EQ(all, FontLoader(sourceAssetsRoot()).load());
  EXPECT_EQ(loader.loadedFiles().size(), manifestFiles().size());
  EXPECT_EQ(loader.loadedFiles().count(QStringLiteral("Inter-Bold.otf")), 1);
  EXPECT_EQ(loader.load(), all);
  EXPECT_EQ(loader.loadedFiles().size(), manifestFiles().size()) << "nothing is registered twice";
}

// A fonts folder with the victim and the bystander, both checked once and
// remembered; a case then changes the victim (and perhaps the cache) in a way
// a cache of sizes and modification times alone would miss.
struct CachedTamperCase {
  const char* name;
  // Runs when both fonts are already in the saved cache. There is no field for the refused file,
  // because each case changes the victim.
  std::function<void(const QDir& fonts, const QString& cache)> tamper;
};

// Joins device, inode, size, modification time and change time with colons, both times in
// nanoseconds: 5 s and 7 ns become 5000000007. It has to match the text the loader stores, or a
// forged record would fail for its format and not for the reason under test. A file that cannot be
// read by stat gives an empty string.
std::string identityText(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return std::to_string(static_cast<qint64>(st.st_dev)) + ':' + std::to_string(static_cast<qint64>(st.st_ino)) + ':' +
         std::to_string(static_cast<qint64>(st.st_size)) + ':' +
         std::to_string(static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + ':' +
         std::to_string(static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec);
}

// Runs `change` on the file at `path` (perhaps replacing it), then puts the
// access and modification times back to the nanosecond.
void keepingTimes(const QString& path, const std::function<void()>& change) {
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  change();
  const timespec times[2] = {st.st_atim, st.st_mtim};
  // The path is looked up again after `change`, so a file that replaced the old one gets the times
  // as well. Access and modification time can be set this way, but the change time cannot: the
  // system moves it forward, and that is the trace these cases leave.
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
  struct stat now {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &now), 0);
  // Proves that size and modification time really look untouched; if they differed, a weaker cache
  // would notice the change too.
  ASSERT_EQ(now.st_size, st.st_size);
  ASSERT_EQ(now.st_mtim.tv_nsec, st.st_mtim.tv_nsec);
}

// Flips a byte of the victim and puts its times back.
void flipKeepingTimes(const QDir& fonts) {
  keepingTimes(fonts.filePath(QString::fromLatin1(kVictim)), [&fonts] { flipByte(fonts, 15000); });
}

// Rewrites the victim's cache record to vouch for the file as it is now.
void forgeCacheRecord(const QDir& fonts, const QString& cache) {
  // Has to run after the font was changed, because the identity includes the change time and any
  // later write to the font would make the record stale. The bystander's record stays as it was.
  const QByteArray bytes = readBytes(cache);
  json data = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  ASSERT_TRUE(data.is_object());
  for (json& record : data["fonts"]) {
    if (record["file"] == kVictim) record["identity"] = identityText(fonts.filePath(QString::fromLatin1(kVictim)));
  }
  writeFile(cache, QByteArray::fromStdString(data.dump(2)));
}

const CachedTamperCase kCachedTamperCases[] = {
    {"ContentChangedTimesPutBack", [](const QDir& fonts, const QString&) { flipKeepingTimes(fonts); }},
    {"ReplacedByRenameTimesPutBack",
     [](const QDir& fonts, const QString&) {
       const QString path = fonts.filePath(QString::fromLatin1(kVictim));
       keepingTimes(path, [&path, &fonts] {
         QByteArray bytes = readBytes(path);
         bytes[15000] ^= 0x01;
         // Written in the same folder, so that the rename stays within one file system and
         // replaces the victim in one step. The path then has a new inode, unlike after a flip in
         // place.
         const QString other = fonts.filePath(QStringLiteral("new.tmp"));
         writeFile(other, bytes);
         ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
       });
     }},
    {"ForgedCacheWritableByOthers",
     [](const QDir& fonts, const QString& cache) {
       flipKeepingTimes(fonts);
       forgeCacheRecord(fonts, cache);
       // The forged record fits the changed font, so the cache's permissions are what must keep it
       // from being believed.
       ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), 0666), 0);
     }},
    {"CacheNotJson",
     [](const QDir& fonts, const QString& cache) {
       flipKeepingTimes(fonts);
       writeFile(cache, QByteArray("{\"version\": 1, \"fonts\": ["));
     }},
    {"CacheOfAnotherVersion",
     [](const QDir& fonts, const QString& cache) {
       flipKeepingTimes(fonts);
       forgeCacheRecord(fonts, cache);
       QByteArray bytes = readBytes(cache);
       // Relies on `dump(2)` putting one space after the colon; with other spacing nothing would
       // be replaced. The record itself is forged to fit, which leaves the version as the only
       // reason to ignore it.
       bytes.replace("\"version\": 1", "\"version\": 2");
       writeFile(cache, bytes);
     }},
};

void PrintTo(const CachedTamperCase& c, std::ostream* out) { *out << c.name; }

class FontLoaderCacheTamperTest : public ::testing::TestWithParam<CachedTamperCase> {
 protected:
};

TEST_P(FontLoaderCacheTamperTest, HashesAndRefusesTheChangedFont) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("assets/fonts")));
  const QDir fonts(root.filePath(QStringLiteral("assets/fonts")));
  json manifest;
  ASSERT_NO_FATAL_FAILURE(copyVictimAndBystander(fonts, &manifest));
  writeFile(fonts.filePath(QStringLiteral("manifest.json")), QByteArray::fromStdString(manifest.dump(2)));
  const QString cache = root.filePath(QStringLiteral("font_checks.json"));

  // The copies are new: wait out a short racy window so they are remembered.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  FontLoader first(root.path(), cache);
  // Must be shorter than the 60 ms slept above: at 50 ms the copies are old enough to be
  // remembered.
  first.setRacyWindowMs(50);
  first.load();
  ASSERT_EQ(first.loadedFiles().size(), 2);
  ASSERT_TRUE(first.saveCache());
  // Shows that both fonts are served from the cache before the case runs. Without this, a cache
  // that never worked would also hash the victim and pass.
  FontLoader check(root.path(), cache);
  check.load();
  ASSERT_TRUE(check.hashedFiles().isEmpty()) << "both fonts were remembered";

  GetParam().tamper(fonts, cache);

  LogCapture log;
  FontLoader loader(root.path(), cache);
  EXPECT_EQ(loader.load(), QStringList{QStringLiteral("Amiri Quran")});
  EXPECT_EQ(loader.refusedFiles(), QStringList{QString::fromLatin1(kVictim)});
  EXPECT_EQ(loader.loadedFiles(), QStringList{QString::fromLatin1(kBystander)});
  // Only asks for the victim, because the bystander may be hashed as well when the whole cache is
  // ignored.
  EXPECT_TRUE(loader.hashedFiles().contains(QString::fromLatin1(kVictim)));
}

INSTANTIATE_TEST_SUITE_P(Cases, FontLoaderCacheTamperTest, ::testing::ValuesIn(kCachedTamperCases),
                         [](const ::testing::TestParamInfo<CachedTamperCase>& info) {
                           return std::string(info.param.name);
                         });

// A font checked within the racy window of its last change is not
// remembered: a change in the same clock tick would not show in its times.
TEST_F(FontLoaderTest, AFontJustWrittenIsNotRemembered) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("assets/fonts")));
  const QDir fonts(root.filePath(QStringLiteral("assets/fonts")));
  const json source = readManifest(sourceAsset(QString::fromLatin1(FontLoader::kManifestPath)));
  json manifest = json::array();
  for (const json& entry : source) {
    if (entry["file"] == kBystander) manifest.push_back(entry);
  }
  ASSERT_TRUE(QFile::copy(sourceAsset(QStringLiteral("assets/fonts/") + QString::fromLatin1(kBystander)),
                          fonts.filePath(QString::fromLatin1(kBystander))));
  writeFile(fonts.filePath(QStringLiteral("manifest.json")), QByteArray::fromStdString(manifest.dump(2)));
  const QString cache = root.filePath(QStringLiteral("font_checks.json"));

  // The racy window is left at its default here, and the font was copied only a moment ago.
  FontLoader first(root.path(), cache);
  EXPECT_EQ(first.load(), QStringList{QStringLiteral("Amiri Quran")});
  // Saving succeeds even though the only font checked is not remembered; the second loader shows
  // this by hashing it again.
  ASSERT_TRUE(first.saveCache());
  FontLoader second(root.path(), cache);
  EXPECT_EQ(second.load(), QStringList{QStringLiteral("Amiri Quran")});
  EXPECT_EQ(second.hashedFiles(), QStringList{QString::fromLatin1(kBystander)});
}

}  // namespace
}  // namespace kaltor
