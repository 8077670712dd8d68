// Word shapes made when the application is built, for its bundled faces: one
// file per face chain, so that the first text drawn in a bundled face finds
// its words already shaped.
//
// A folder holds the files and a manifest, manifest.json: a list of
// { "file", "sha256", "size" }, each file named after the key of its chain
// (FaceChain::key) plus ".bin". A file is used only when the manifest lists
// it with its size and SHA-256 digest; any other file, or one whose size,
// digest or header differs, is refused (logged) and the chain's words are
// shaped as usual.
//
// The file is mapped, not read: a word's shape is decoded when it is asked
// for, so a chain's many words cost memory only for those drawn. Its words
// are sorted (by UTF-16 code units) and found by a binary search over a
// table of record offsets:
//
//   "KLTBWSHP", u32 version, u32 count, 64 bytes the chain's key (hex),
//   (count + 1) x u32 record offsets from the file's start (the last: the
//   file's size), then the records: u16 word length, u16 glyph count, the
//   word (UTF-16), f32 advance, f32 ink x, y, width, height, and per glyph
//   u32 glyph, f32 x, f32 y, u16 character index, u8 face.
//
// All numbers little-endian. Every record is read within its bounds, so
// even a file changed under the mapping after its check reads no further.
//
// Hashing a file takes a while (about 30 ms for a chain's 4 MB), so the
// files may be checked ahead, on a worker thread (checkFiles), and the
// result handed to the UI thread (trust): open() then takes a file that
// is still the one checked (the same device, inode, size and change times)
// without hashing it again.
#pragma once

#include "arabic_text/word_shaper.h"
#include "platform/font_loader.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

namespace kaltor {

class BundledWordShapes {
 public:
  static constexpr const char* kManifestName = "manifest.json";
  static constexpr quint32 kVersion = 1;

  // The shapes kept in `folder` for the chain `chainKey`; none when the
  // folder has no file listed for it, or the file is refused (logged).
  static std::unique_ptr<BundledWordShapes> open(const QString& folder, const QString& chainKey);

  // A file of the folder's manifest found as the manifest says.
  struct Checked {
    QString path;
    FontLoader::Identity identity;
  };
  // Checks every file the manifest lists; touches no shared state, so it
  // may run on any thread.
  static QList<Checked> checkFiles(const QString& folder);
  // Files checked by checkFiles, for open() to take unhashed (the UI
  // thread's, as open()).
  static void trust(const QList<Checked>& files);

  // The word's shape, when the file has the word and its record is sound
  // and names no face beyond `faceCount`.
  bool find(QStringView word, int faceCount, ShapedWord* out) const;
  int wordCount() const { return static_cast<int>(count_); }
  // Gives the pages read so far back to the system (they are read from the
  // file again when needed): a chain's file would otherwise stay resident
  // once its words were looked up all over it.
  void releasePages() const;

  // The file for the chain: `words` sorted by word, each once.
  static QByteArray encode(const QString& chainKey, const std::vector<std::pair<QString, const ShapedWord*>>& words);
  // The file's name for the chain.
  static QString fileName(const QString& chainKey) { return chainKey + QStringLiteral(".bin"); }

  ~BundledWordShapes();

 private:
  BundledWordShapes() = default;
  // Compares the word with record `i`'s: < 0, 0 or > 0; `ok` false for a
  // record that does not fit its bounds.
  int compare(QStringView word, quint32 i, bool* ok) const;
  quint32 offset(quint32 i) const;

  QFile file_;
  const uchar* data_ = nullptr;
  qint64 size_ = 0;
  quint32 count_ = 0;
};

}  // namespace kaltor
