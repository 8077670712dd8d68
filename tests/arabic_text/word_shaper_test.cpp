// The word shaper: shapes that match Qt's own shaping of each word, marks a
// face lacks placed from a face that has them, shapes kept in a file that a
// new shaper reads instead of shaping again, and a damaged file discarded.
#include "arabic_text/word_shaper.h"
#include "arabic_text/arabic_fonts.h"
#include "content/surah_catalog.h"

#include "arabic_test_fonts.h"
#include "common_test_support.h"
#include "full_filesystem.h"
#include "platform/asset_store.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRawFont>
#include <QSet>
#include <QTemporaryDir>

namespace kaltor {
namespace {


std::shared_ptr<const FaceChain> chainOf(WordShaper& shaper, const QString& id) {
  return shaper.chain(QStringList{test::arabicFonts().family(id)} + test::arabicFonts().fallbackFamilies(id), 500);
}

// The distinct words of the first verses of surah 2.
QStringList sampleWords(int count) {
  AssetStore assets(test::sourceDir());
  const auto text = assets.loadText(QStringLiteral("assets/txt/002_al_baqara.txt"));
  QStringList words;
  QSet<QString> seen;
  for (const QString& verse : parseVerses(text.value_or(QString()))) {
    for (const QString& w : verse.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (!seen.contains(w)) {
        seen.insert(w);
        words.append(w);
      }
      if (words.size() >= count) return words;
    }
  }
  return words;
}

class WordShaperFaceTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet";
  }
  QString id() const { return QString::fromLatin1(GetParam()); }
};

// Words shaped together come out as Qt shapes each word alone: the same
// glyphs of the same face, and the same advance, whatever the batch.
TEST_P(WordShaperFaceTest, ShapesMatchQtShapingOfEachWordAlone) {
  WordShaper together;
  WordShaper alone;
  const auto chain = chainOf(together, id());
  ASSERT_TRUE(chain->isValid());
  ASSERT_EQ(chain->faces.first().familyName(), test::arabicFonts().family(id()));
  const QStringList words = sampleWords(400);
  ASSERT_GT(words.size(), 300);
  const QList<const ShapedWord*> shapes = together.shape(*chain, words);
  EXPECT_EQ(together.shapedWordCount(), words.size());
  const auto chainAlone = chainOf(alone, id());
  int compared = 0;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const ShapedWord* one = alone.shapeOne(*chainAlone, words[i]);
    const ShapedWord& batch = *shapes[i];
    ASSERT_EQ(batch.glyphs.size(), one->glyphs.size()) << words[i].toStdString();
    for (qsizetype g = 0; g < batch.glyphs.size(); ++g) {
      EXPECT_EQ(batch.glyphs[g].glyph, one->glyphs[g].glyph);
      EXPECT_NEAR(batch.glyphs[g].x, one->glyphs[g].x, 0.5);
      EXPECT_NEAR(batch.glyphs[g].y, one->glyphs[g].y, 0.5);
    }
    EXPECT_NEAR(batch.advance, one->advance, 0.5) << words[i].toStdString();
    // Where the chosen face has every character, the word is Qt's shaping
    // of it in that face alone.
    const bool whole = std::all_of(words[i].cbegin(), words[i].cend(),
                                   [&](QChar c) { return chain->has(0, c.unicode()); });
    if (!whole) continue;
    const QRawFont& face = chain->faces.first();
    const auto [glyphs, advance] =
        test::shapeAlone(face.familyName(), words[i], static_cast<int>(face.unitsPerEm()), face.weight());
    QList<quint32> ours;
    for (const ShapedGlyph& g : batch.glyphs) {
      EXPECT_EQ(g.face, 0);
      ours.append(g.glyph);
    }
    EXPECT_EQ(ours, glyphs) << words[i].toStdString();
    EXPECT_NEAR(batch.advance, advance, 1.0) << words[i].toStdString();
    ++compared;
  }
  if (id() != QLatin1String("cairo")) {
    EXPECT_GT(compared, 300);
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, WordShaperFaceTest, ::testing::Values("me_quran", "amiri_quran", "amiri", "cairo"));

void expectSameShapes(const ShapedWord& a, const ShapedWord& b, const QString& word) {
  EXPECT_FLOAT_EQ(a.advance, b.advance) << word.toStdString();
  EXPECT_EQ(a.ink, b.ink) << word.toStdString();
  ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << word.toStdString();
  for (qsizetype g = 0; g < a.glyphs.size(); ++g) {
    EXPECT_EQ(a.glyphs[g].glyph, b.glyphs[g].glyph);
    EXPECT_FLOAT_EQ(a.glyphs[g].x, b.glyphs[g].x);
    EXPECT_FLOAT_EQ(a.glyphs[g].y, b.glyphs[g].y);
    EXPECT_EQ(a.glyphs[g].face, b.glyphs[g].face);
    EXPECT_EQ(a.glyphs[g].charIndex, b.glyphs[g].charIndex);
  }
}

class WordShaperFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet";
    words_ = sampleWords(300);
  }
  // Shapes the words in the Cairo chain (marks from other faces) and the
  // default one, and keeps them in `file`.
  void writeGoodFile(const QString& file) {
    WordShaper shaper(file);
    shaper.shape(*chainOf(shaper, QStringLiteral("cairo")), words_);
    shaper.shape(*chainOf(shaper, QStringLiteral("me_quran")), words_);
    ASSERT_TRUE(shaper.save());
  }
  QStringList words_;
  QTemporaryDir dir_;
};

// A new start reads the kept shapes instead of shaping again, and gets the
// very shapes it kept; the file is the user's alone.
TEST_F(WordShaperFileTest, KeptShapesAreReadBackInsteadOfShapedAgain) {
  const QString file = dir_.filePath(QStringLiteral("data/word_shapes.bin"));
  WordShaper first(file);
  const auto cairo = chainOf(first, QStringLiteral("cairo"));
  const QList<const ShapedWord*> shaped = first.shape(*cairo, words_);
  EXPECT_EQ(first.fileState(), WordShaper::FileState::absent);
  EXPECT_TRUE(first.hasUnsavedShapes());
  ASSERT_TRUE(first.save());
  EXPECT_FALSE(first.hasUnsavedShapes());
  EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                               QFile::WriteOther),
            QFileDevice::Permissions());
  EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("word_shapes.bin")});

  WordShaper next(file);
  const auto again = chainOf(next, QStringLiteral("cairo"));
  EXPECT_EQ(again->key, cairo->key);
  const QList<const ShapedWord*> read = next.shape(*again, words_);
  EXPECT_EQ(next.fileState(), WordShaper::FileState::loaded);
  EXPECT_EQ(next.shapedWordCount(), 0);
  EXPECT_FALSE(next.hasUnsavedShapes());
  for (qsizetype i = 0; i < words_.size(); ++i) expectSameShapes(*read[i], *shaped[i], words_[i]);
  // Another face is kept apart: its words are shaped for it.
  next.shape(*chainOf(next, QStringLiteral("amiri")), words_.mid(0, 10));
  EXPECT_EQ(next.shapedWordCount(), 10);
}

// A damaged file is discarded whole: nothing of it is used, the words are
// shaped again, and the next save replaces it with a good file.
TEST_F(WordShaperFileTest, DamagedFileIsDiscardedNeverTrusted) {
  const QString file = dir_.filePath(QStringLiteral("word_shapes.bin"));
  writeGoodFile(file);
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray good = in.readAll();
  in.close();
  ASSERT_GT(good.size(), 100);
  // A file in the right frame (header, size, checksum) around this content.
  const auto framed = [&](const QByteArray& content) {
    const QByteArray payload = qCompress(content);
    QByteArray out = good.left(12);
    const quint64 size = static_cast<quint64>(payload.size());
    out.append(reinterpret_cast<const char*>(&size), 8);
    out += QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    return out + payload;
  };
  // One chain under the Cairo chain's key whose one glyph names face 9.
  const QByteArray foreignFace = [&] {
    WordShaper shaper;
    const QString key = chainOf(shaper, QStringLiteral("cairo"))->key;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint32(1) << key << quint32(1) << words_.first() << 100.0f << 0.0f << -50.0f << 100.0f << 60.0f
        << quint32(1) << quint32(5) << 0.0f << 0.0f << quint16(0xFFFF) << quint8(9);
    return framed(data);
  }();
  QByteArray flipped = good;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x20);
  QByteArray otherVersion = good;
  otherVersion[8] = static_cast<char>(otherVersion[8] + 1);
  const std::pair<const char*, QByteArray> damages[] = {
      {"cut short", good.left(good.size() - 7)},
      {"one byte changed", flipped},
      {"grown", good + QByteArray("x")},
      {"not our file", QByteArray("KLTWORDX") + good.mid(8)},
      {"another version", otherVersion},
      {"empty", QByteArray()},
      {"header only", good.left(52)},
      {"malformed content", framed(QByteArray("\x01\x00\x00\x00garbage"))},
      {"a face the chain lacks", foreignFace},
  };
  for (const auto& [name, bytes] : damages) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    WordShaper shaper(file);
    const auto cairo = chainOf(shaper, QStringLiteral("cairo"));
    shaper.shape(*cairo, words_);
    if (QLatin1String(name) != QLatin1String("a face the chain lacks")) {
      EXPECT_EQ(shaper.fileState(), WordShaper::FileState::discarded) << name;
    }
    EXPECT_EQ(shaper.shapedWordCount(), words_.size()) << name;
    EXPECT_TRUE(shaper.hasUnsavedShapes()) << name;
    ASSERT_TRUE(shaper.save()) << name;
    WordShaper after(file);
    after.shape(*chainOf(after, QStringLiteral("cairo")), words_);
    EXPECT_EQ(after.fileState(), WordShaper::FileState::loaded) << name;
    EXPECT_EQ(after.shapedWordCount(), 0) << name;
  }
}

// Content that claims more than a full cache can take, in the four bytes
// that say how much it expands to, is discarded before anything is made
// for it (such a claim once made the shaper take a gigabyte before it saw
// the content was not there).
TEST_F(WordShaperFileTest, ContentClaimingMoreThanAFullCacheIsDiscardedUnexpanded) {
  const QString file = dir_.filePath(QStringLiteral("word_shapes.bin"));
  writeGoodFile(file);
  const QByteArray good = test::readBytes(file);
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    warnings << m;
  });
  const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
  for (const quint32 claimed : {quint32(WordShaper::kMaxExpandedSize + 1), quint32(0x3FFFFFFF)}) {
    QByteArray payload = qCompress(QByteArray(64, 'x'));
    payload[0] = static_cast<char>(claimed >> 24);
    payload[1] = static_cast<char>(claimed >> 16);
    payload[2] = static_cast<char>(claimed >> 8);
    payload[3] = static_cast<char>(claimed);
    QByteArray bytes = good.left(12);
    const quint64 size = static_cast<quint64>(payload.size());
    bytes.append(reinterpret_cast<const char*>(&size), 8);
    bytes += QCryptographicHash::hash(payload, QCryptographicHash::Sha256) + payload;
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    warnings.clear();
    WordShaper shaper(file);
    shaper.shape(*chainOf(shaper, QStringLiteral("cairo")), words_.mid(0, 3));
    EXPECT_EQ(shaper.fileState(), WordShaper::FileState::discarded) << claimed;
    EXPECT_TRUE(warnings.join('\n').contains(QStringLiteral("too large"))) << warnings.join('\n').toStdString();
  }
}

// A save that cannot be written whole (a full disk) fails and leaves the
// file that was there as it was.
TEST_F(WordShaperFileTest, SaveOnAFullDiskFailsAndKeepsTheOldFile) {
  test::FullFilesystem disk("64k");
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
  const QString file = disk.filePath(QStringLiteral("word_shapes.bin"));
  {
    WordShaper small(file);
    small.shape(*chainOf(small, QStringLiteral("me_quran")), words_.mid(0, 5));
    ASSERT_TRUE(small.save());
  }
  QFile kept(file);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  const QByteArray before = kept.readAll();
  kept.close();
  // Far more than the file system holds.
  WordShaper large(file);
  const QStringList many = [] {
    AssetStore assets(test::sourceDir());
    QStringList out;
    for (int surah : {2, 3, 4}) {
      for (const QString& verse : parseVerses(
               assets.loadText(SurahCatalog::byNumber(surah)->assetPath).value_or(QString()))) {
        out += verse.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      }
    }
    return out;
  }();
  for (const char* id : {"me_quran", "amiri_quran", "cairo", "amiri"}) {
    large.shape(*chainOf(large, QString::fromLatin1(id)), many);
  }
  EXPECT_FALSE(large.save());
  EXPECT_TRUE(large.hasUnsavedShapes());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), before);
  WordShaper after(file);
  after.shape(*chainOf(after, QStringLiteral("me_quran")), words_.mid(0, 5));
  EXPECT_EQ(after.fileState(), WordShaper::FileState::loaded);
  EXPECT_EQ(after.shapedWordCount(), 0);
}

}  // namespace
}  // namespace kaltor
