// AssetStore against real files in a temporary assets folder.
#include "platform/asset_store.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

using test::writeBytes;

// Reads text files through an AssetStore rooted in a temporary folder and checks what it returns,
// what it keeps and what it refuses. loadText gives either a text or none, and an empty file
// counts as a text. A text once read is kept by that store, while a failed read is tried again.
// The sample is Arabic with vowel marks over two lines, so a wrong decoding or a changed line
// break would show.
const QString kVerses = QStringLiteral(u"بِسْمِ ٱللَّهِ ٱلرَّحْمَـٰنِ ٱلرَّحِيمِ\nٱلْحَمْدُ لِلَّهِ رَبِّ ٱلْعَـٰلَمِينَ\n");

class AssetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("root/assets/txt")));
    root_ = dir_.filePath(QStringLiteral("root"));
    // Lies beside the root and really exists, so a path that climbed out would return its text.
    // Were it missing, the climbing cases would give none for the wrong reason.
    writeBytes(dir_.filePath(QStringLiteral("secret.txt")), "outside the assets folder");
    writeBytes(inRoot("assets/txt/001_al_faatiha.txt"), kVerses.toUtf8());
  }
  QString inRoot(const char* relative) const { return QDir(root_).filePath(QString::fromUtf8(relative)); }

  QTemporaryDir dir_;
  QString root_;
};

TEST_F(AssetStoreTest, ReadsUtf8TextAndServesLaterReadsFromTheCache) {
  AssetStore store(root_);
  EXPECT_EQ(store.loadText("assets/txt/001_al_faatiha.txt"), kVerses);

  // The file changes and then goes; the first read stays in force.
  writeBytes(inRoot("assets/txt/001_al_faatiha.txt"), "changed");
  // The cached text wins over the changed file, and below over a removed one, so a running store
  // does not notice edits on disk.
  EXPECT_EQ(store.loadText("assets/txt/001_al_faatiha.txt"), kVerses);
  ASSERT_TRUE(QFile::remove(inRoot("assets/txt/001_al_faatiha.txt")));
  EXPECT_EQ(store.loadText("assets/txt/001_al_faatiha.txt"), kVerses);

  // Another instance has its own cache and reads the disk.
  EXPECT_EQ(AssetStore(root_).loadText("assets/txt/001_al_faatiha.txt"), std::nullopt);
}

// Were the first miss cached, a file that appears later would stay unreadable for the life of the
// store.
TEST_F(AssetStoreTest, AFailedReadIsNotRemembered) {
  AssetStore store(root_);
  EXPECT_EQ(store.loadText("assets/txt/late.txt"), std::nullopt);
  writeBytes(inRoot("assets/txt/late.txt"), "now here");
  EXPECT_EQ(store.loadText("assets/txt/late.txt"), QString("now here"));
}

struct FailureCase {
  const char* name;
  const char* path;   // asset path; "@ABS@" stands for the absolute path of secret.txt
  const char* bytes;  // written at path under the root first, when not nullptr
  // Length of bytes, given by hand; it has to match the literal, as QByteArray copies exactly that
  // many.
  int size;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AssetStoreFailure : public AssetStoreTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AssetStoreFailure, GivesNone) {
  const FailureCase& c = GetParam();
  if (c.bytes != nullptr) {
    writeBytes(inRoot(c.path), QByteArray(c.bytes, c.size));
  }
  QString assetPath = QString::fromUtf8(c.path);
  // The temporary folder's path is known only at run time, so the table holds a marker that is
  // replaced here.
  assetPath.replace(QStringLiteral("@ABS@"), dir_.filePath(QStringLiteral("secret.txt")));
  AssetStore store(root_);
  EXPECT_EQ(store.loadText(assetPath), std::nullopt);
  // Asked twice of the same store, so a refusal cannot turn into a cached text on the second call.
  EXPECT_EQ(store.loadText(assetPath), std::nullopt);
}

// The last five are malformed UTF-8. In the first, c3 announces one continuation byte from 80 to
// bf, but 28 follows; in the last, d8 announces one and the file ends. One bad sequence rejects
// the whole text, including the readable part around it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetStoreFailure,
    ::testing::Values(FailureCase{"Missing", "assets/txt/999_none.txt", nullptr, 0},
                      FailureCase{"Folder", "assets/txt", nullptr, 0}, FailureCase{"Empty", "", nullptr, 0},
                      FailureCase{"ParentOfRoot", "../secret.txt", nullptr, 0},
                      FailureCase{"ClimbsOutThroughASubfolder", "assets/../../secret.txt", nullptr, 0},
                      FailureCase{"BackslashClimb", "assets\\..\\..\\secret.txt", nullptr, 0},
                      FailureCase{"AbsolutePath", "@ABS@", nullptr, 0},
                      FailureCase{"InvalidByte", "assets/txt/bad.txt", "ok \xc3\x28 ok", 8},
                      FailureCase{"LoneContinuationByte", "assets/txt/bad.txt", "\x80", 1},
                      FailureCase{"OverlongEncoding", "assets/txt/bad.txt", "\xc0\xaf", 2},
                      FailureCase{"EncodedSurrogate", "assets/txt/bad.txt", "\xed\xa0\x80", 3},
                      FailureCase{"CutOffAtTheEnd", "assets/txt/bad.txt", "abc \xd8", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Callers can tell an empty file from a missing one: the first holds a text of length zero, the
// second gives none.
TEST_F(AssetStoreTest, AnEmptyFileIsAnEmptyText) {
  writeBytes(inRoot("assets/txt/empty.txt"), "");
  AssetStore store(root_);
  EXPECT_EQ(store.loadText("assets/txt/empty.txt"), QString(""));
}

}  // namespace
}  // namespace kaltor
