// The word shapes shipped with the application: every word of every surah
// found there in each face the reader offers, the very shapes the shaper
// makes; a shipped file that is not as the manifest says is refused and its
// words shaped as before; and the user's own file keeps only the words
// made beyond the shipped ones.
#include "arabic_text/bundled_word_shapes.h"
#include "arabic_text/arabic_fonts.h"
#include "arabic_text/word_shaper.h"
#include "content/surah_catalog.h"
#include "platform/asset_store.h"
#include "quran/verse_layout.h"
#include "quran/verse_paragraph.h"

#include "arabic_test_fonts.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace kaltor {
namespace {

// Where the build lays out the shipped shapes.
QString shippedFolder() { return QStringLiteral(KALTOR_BIN_DIR "/data/app_assets/assets/word_shapes"); }

const char* const kFaces[] = {"me_quran", "amiri_quran", "cairo", "amiri"};

// The reader's style in a face, as its pages set it.
VerseStyle readerStyle(const QString& id) {
  VerseStyle style;
  style.font = test::arabicFonts().font(id, 26);
  style.fallbackFamilies = test::arabicFonts().fallbackFamilies(id);
  return style;
}

std::shared_ptr<const FaceChain> readerChain(WordShaper& shaper, const QString& id) {
  const VerseStyle style = readerStyle(id);
  return shaper.chain(QStringList{style.font.family()} + style.fallbackFamilies, style.font.weight());
}

QList<VerseParagraph> surahParagraphs() {
  AssetStore assets(test::sourceDir());
  QList<VerseParagraph> out;
  for (const SurahInfo& surah : SurahCatalog::all()) {
    out.append(VerseParagraph::compose(parseVerses(SurahCatalog::loadSurahText(assets, surah.assetPath).value_or(QString())),
                                       0, false, {}));
  }
  return out;
}

// Distinct words of surah 2 as the reader splits them (a Rub el Hizb sign
// stands apart from the word it is written against): those its layout asks
// the shaper for.
QStringList surah2Words(int count) {
  AssetStore assets(test::sourceDir());
  const VerseParagraph paragraph = VerseParagraph::compose(
      parseVerses(SurahCatalog::loadSurahText(assets, SurahCatalog::byNumber(2)->assetPath).value_or(QString())), 0,
      false, {});
  WordShaper shaper;
  VerseLayout layout;
  layout.setShaper(&shaper);
  layout.layout(paragraph, readerStyle(QStringLiteral("me_quran")), {}, 600);
  QStringList words;
  for (const auto& [word, shape] : shaper.keptShapes(*readerChain(shaper, QStringLiteral("me_quran")))) {
    if (words.size() >= count) break;
    words.append(word);
  }
  return words;
}

// The same glyphs in the same places (to a fraction of a font unit: a word
// shaped among others may round its positions apart from one shaped alone).
void expectSame(const ShapedWord& a, const ShapedWord& b, const QString& word) {
  EXPECT_NEAR(a.advance, b.advance, 0.5) << word.toStdString();
  EXPECT_NEAR(a.ink.left(), b.ink.left(), 0.5) << word.toStdString();
  EXPECT_NEAR(a.ink.right(), b.ink.right(), 0.5) << word.toStdString();
  EXPECT_NEAR(a.ink.top(), b.ink.top(), 0.5) << word.toStdString();
  EXPECT_NEAR(a.ink.bottom(), b.ink.bottom(), 0.5) << word.toStdString();
  ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << word.toStdString();
  for (qsizetype g = 0; g < a.glyphs.size(); ++g) {
    EXPECT_EQ(a.glyphs[g].glyph, b.glyphs[g].glyph) << word.toStdString();
    EXPECT_NEAR(a.glyphs[g].x, b.glyphs[g].x, 0.5) << word.toStdString();
    EXPECT_NEAR(a.glyphs[g].y, b.glyphs[g].y, 0.5) << word.toStdString();
    EXPECT_EQ(a.glyphs[g].face, b.glyphs[g].face) << word.toStdString();
    EXPECT_EQ(a.glyphs[g].charIndex, b.glyphs[g].charIndex) << word.toStdString();
  }
}

bool copyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QString& name : QDir(from).entryList(QDir::Files)) {
    if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) return false;
  }
  return true;
}

class BundledWordShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet";
    ASSERT_TRUE(QFile::exists(QDir(shippedFolder()).filePath(QStringLiteral("manifest.json")))) << "not built";
  }
};

// The reader lays out every surah in every face it offers without shaping a
// word: each comes shipped, and is the very shape the shaper makes of it.
TEST_F(BundledWordShapesTest, EverySurahIsLaidOutFromTheShippedShapesInEveryFace) {
  const QList<VerseParagraph> paragraphs = surahParagraphs();
  ASSERT_EQ(paragraphs.size(), SurahCatalog::kSurahCount);
  const QStringList sample = surah2Words(300);
  for (const char* face : kFaces) {
    const QString id = QString::fromLatin1(face);
    WordShaper shipped({}, shippedFolder());
    for (const VerseParagraph& paragraph : paragraphs) {
      VerseLayout layout;
      layout.setShaper(&shipped);
      layout.layout(paragraph, readerStyle(id), {}, 600);
      ASSERT_GT(layout.lineCount(), 0) << face;
    }
    EXPECT_EQ(shipped.shapedWordCount(), 0) << face;
    EXPECT_GT(shipped.bundledWordCount(), 15000) << face;
    EXPECT_FALSE(shipped.hasUnsavedShapes()) << face;

    WordShaper fresh;
    const QList<const ShapedWord*> made = fresh.shape(*readerChain(fresh, id), sample);
    const QList<const ShapedWord*> found = shipped.shape(*readerChain(shipped, id), sample);
    EXPECT_EQ(shipped.shapedWordCount(), 0) << face;
    for (qsizetype i = 0; i < sample.size(); ++i) expectSame(*found[i], *made[i], sample[i]);
  }
}

// A shipped file that is not as the manifest says, or that the manifest
// does not list, is refused: its words are shaped as they were before there
// were shipped shapes, and come out the same.
TEST_F(BundledWordShapesTest, AShippedFileUnlikeItsManifestIsRefused) {
  const QStringList words = surah2Words(60);
  WordShaper reference;
  const QList<const ShapedWord*> expected = reference.shape(*readerChain(reference, QStringLiteral("cairo")), words);
  const QString file = BundledWordShapes::fileName(readerChain(reference, QStringLiteral("cairo"))->key);
  const auto rewrite = [](const QString& path, const std::function<void(QByteArray&)>& change) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = f.readAll();
    f.close();
    change(bytes);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
  };
  const std::pair<const char*, std::function<bool(const QString& folder)>> damages[] = {
      {"one byte of a shape changed",
       [&](const QString& folder) {
         return rewrite(QDir(folder).filePath(file), [](QByteArray& b) { b[b.size() - 20] = char(b[b.size() - 20] ^ 1); });
       }},
      {"cut short",
       [&](const QString& folder) { return rewrite(QDir(folder).filePath(file), [](QByteArray& b) { b.chop(15); }); }},
      {"not in the manifest",
       [&](const QString& folder) {
         return rewrite(QDir(folder).filePath(QStringLiteral("manifest.json")),
                        [&](QByteArray& b) { b.replace(file.toLatin1(), QByteArray(64, 'a') + ".bin"); });
       }},
      {"the manifest unreadable",
       [&](const QString& folder) {
         return rewrite(QDir(folder).filePath(QStringLiteral("manifest.json")), [](QByteArray& b) { b.chop(3); });
       }},
      {"another chain's file under its name",
       [&](const QString& folder) {
         const QDir dir(folder);
         for (const QString& other : dir.entryList({QStringLiteral("*.bin")})) {
           if (other == file) continue;
           QByteArray theirs;
           QFile in(dir.filePath(other));
           if (!in.open(QIODevice::ReadOnly)) return false;
           theirs = in.readAll();
           // The manifest made to vouch for it: only the header tells.
           const QByteArray oldDigest = [&] {
             QFile mine(dir.filePath(file));
             return mine.open(QIODevice::ReadOnly)
                        ? QCryptographicHash::hash(mine.readAll(), QCryptographicHash::Sha256).toHex()
                        : QByteArray();
           }();
           const qint64 oldSize = QFileInfo(dir.filePath(file)).size();
           return rewrite(dir.filePath(file), [&](QByteArray& b) { b = theirs; }) &&
                  rewrite(dir.filePath(QStringLiteral("manifest.json")), [&](QByteArray& b) {
                    b.replace(oldDigest, QCryptographicHash::hash(theirs, QCryptographicHash::Sha256).toHex());
                    b.replace("\"size\": " + QByteArray::number(oldSize),
                              "\"size\": " + QByteArray::number(theirs.size()));
                  });
         }
         return false;
       }},
  };
  for (const auto& [name, damage] : damages) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("word_shapes"));
    ASSERT_TRUE(copyFolder(shippedFolder(), folder)) << name;
    ASSERT_TRUE(damage(folder)) << name;
    WordShaper shaper({}, folder);
    const QList<const ShapedWord*> shaped = shaper.shape(*readerChain(shaper, QStringLiteral("cairo")), words);
    EXPECT_EQ(shaper.bundledWordCount(), 0) << name;
    EXPECT_EQ(shaper.shapedWordCount(), words.size()) << name;
    for (qsizetype i = 0; i < words.size(); ++i) expectSame(*shaped[i], *expected[i], words[i]);
    // The other faces' files are still taken.
    shaper.shape(*readerChain(shaper, QStringLiteral("amiri")), words);
    EXPECT_EQ(shaper.bundledWordCount(), name == std::string("the manifest unreadable") ? 0 : words.size()) << name;
  }
}

// A file checked ahead (on a worker thread at the start) is taken without
// hashing it again while it is the same file, unchanged; changed since,
// it is hashed and refused as before.
TEST_F(BundledWordShapesTest, AFileCheckedAheadIsTakenUnhashedOnlyWhileUnchanged) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("word_shapes"));
  ASSERT_TRUE(copyFolder(shippedFolder(), folder));
  const QList<BundledWordShapes::Checked> checked = BundledWordShapes::checkFiles(folder);
  EXPECT_EQ(checked.size(), 4);
  BundledWordShapes::trust(checked);
  WordShaper reference;
  const QString key = readerChain(reference, QStringLiteral("amiri"))->key;
  const QString path = QDir(folder).filePath(BundledWordShapes::fileName(key));
  // The manifest's digest made wrong after the check: the checked file is
  // not hashed again, so it is still taken.
  QFile manifest(QDir(folder).filePath(QStringLiteral("manifest.json")));
  ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
  QByteArray text = manifest.readAll();
  manifest.close();
  QFile bin(path);
  ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
  const QByteArray digest = QCryptographicHash::hash(bin.readAll(), QCryptographicHash::Sha256).toHex();
  bin.close();
  ASSERT_TRUE(text.contains(digest));
  text.replace(digest, QByteArray(64, '0'));
  ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
  manifest.write(text);
  manifest.close();
  EXPECT_NE(BundledWordShapes::open(folder, key), nullptr);
  // The file itself changed: hashed, and refused.
  ASSERT_TRUE(bin.open(QIODevice::ReadWrite));
  ASSERT_TRUE(bin.seek(bin.size() - 1));
  const char last = bin.read(1).at(0);
  ASSERT_TRUE(bin.seek(bin.size() - 1));
  bin.write(QByteArray(1, static_cast<char>(last ^ 1)));
  bin.close();
  EXPECT_EQ(BundledWordShapes::open(folder, key), nullptr);
}

// Resident kilobytes of this process's mappings of the file (Linux).
qint64 residentKbOf(const QString& path) {
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly)) return -1;
  qint64 kb = 0;
  bool inside = false;
  const QByteArray name = QFileInfo(path).canonicalFilePath().toUtf8();
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    if (!line.isEmpty() && line.at(0) != ' ' && line.contains('-') && !line.endsWith(':') &&
        !line.contains(": ")) {
      inside = line.endsWith(name);
    } else if (inside && line.startsWith("Rss:")) {
      kb += line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
  }
  return kb;
}

// The shipped file is looked up in place, but the pages a batch of words
// read are given back after it: a chain's 4 MB stay out of the process's
// resident memory between texts.
TEST_F(BundledWordShapesTest, LookUpsLeaveNoneOfTheFileResident) {
  WordShaper shaper({}, shippedFolder());
  const auto chain = readerChain(shaper, QStringLiteral("amiri_quran"));
  const QString path = QDir(shippedFolder()).filePath(BundledWordShapes::fileName(chain->key));
  const QStringList words = surah2Words(2000);
  ASSERT_EQ(words.size(), 2000);
  shaper.shape(*chain, words);
  EXPECT_EQ(shaper.bundledWordCount(), words.size());
  const qint64 kb = residentKbOf(path);
  ASSERT_GE(kb, 0);
  EXPECT_LT(kb, 64) << "kB of the shipped file resident";
}

// The user's own file keeps what was made beyond the shipped shapes (words
// that are not the surahs', another weight), so a later start shapes none
// of it again, and keeps none of the shipped words.
TEST_F(BundledWordShapesTest, TheUsersFileKeepsOnlyWhatWasMadeBeyondTheShippedShapes) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("word_shapes.bin"));
  const QStringList quran = surah2Words(200);
  // Words the surahs, all fully marked, never hold.
  const QStringList other = {QStringLiteral("سبحانك"), QStringLiteral("اللهم"), QStringLiteral("وبحمدك"),
                             QStringLiteral("كلمة")};
  {
    WordShaper first(file, shippedFolder());
    const auto chain = readerChain(first, QStringLiteral("me_quran"));
    first.shape(*chain, quran + other);
    EXPECT_EQ(first.bundledWordCount(), quran.size());
    EXPECT_EQ(first.shapedWordCount(), other.size());
    EXPECT_EQ(first.keptWordCount(), other.size());
    // The reader's face at another weight is no shipped chain.
    first.shape(*first.chain(QStringList{chain->faces.first().familyName()}, 700), quran.mid(0, 20));
    ASSERT_TRUE(first.save());
  }
  WordShaper next(file, shippedFolder());
  const auto chain = readerChain(next, QStringLiteral("me_quran"));
  next.shape(*chain, quran + other);
  next.shape(*next.chain(QStringList{chain->faces.first().familyName()}, 700), quran.mid(0, 20));
  EXPECT_EQ(next.fileState(), WordShaper::FileState::loaded);
  EXPECT_EQ(next.shapedWordCount(), 0);
  EXPECT_EQ(next.bundledWordCount(), quran.size());
  EXPECT_EQ(next.keptWordCount(), other.size() + 20);
}

}  // namespace
}  // namespace kaltor
