// Shapes Arabic words once and keeps their shapes: glyphs and positions in
// font units, which serve every size (without hinting, advances and offsets
// scale linearly). Shapes are kept per face chain and word, shared by every
// text drawn with the chain, and may be kept on disk between starts.
//
// A face chain is the chosen face followed by the faces that may stand in
// for it. A word is drawn in the chosen face wherever that face has the
// word's letters:
// - a mark the chosen face lacks comes from the first face of the chain that
//   has it and is placed on its base letter, so the word stays joined;
// - a character that joins nothing (punctuation, digits, small letters that
//   join nothing) that the chosen face lacks comes from the first face that
//   has it, as a piece of its own inside the word;
// - a word with a joining letter the chosen face lacks is drawn whole in the
//   first face of the chain that has all its letters.
// Shaping goes through QTextLayout (HarfBuzz) once per distinct word; a word
// already shaped costs one hash lookup.
//
// The disk file holds every shape of every chain, each chain under the
// SHA-256 of its faces' font tables, so a changed font file never reuses
// old shapes. It is written atomically and readable by the user alone; a
// file that is damaged in any way (wrong header, size or checksum,
// malformed content) is discarded whole and never trusted.
//
// Shapes shipped with the application (BundledWordShapes: the surahs' words
// in each face the reader offers) are found before anything is shaped; the
// disk file keeps only the words made here beyond them.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace kaltor {

struct ShapedGlyph {
  quint32 glyph = 0;
  float x = 0;  // font units of the chain's first face, from the word's left edge
  float y = 0;  // from the baseline, down
  // The index in the word of the mark this glyph draws, else kNoChar.
  quint16 charIndex = kNoChar;
  quint8 face = 0;  // index into the chain
  static constexpr quint16 kNoChar = 0xFFFF;
};

struct ShapedWord {
  float advance = 0;  // font units of the chain's first face
  QRectF ink;         // the glyphs' ink, in the same units; empty for none
  QList<ShapedGlyph> glyphs;
};

// The faces of one chain, at a size of one em per font unit of each face.
struct FaceChain {
  QString key;                // what the shapes are kept under
  QList<QRawFont> faces;      // index 0: the chosen face
  QList<qreal> unitsPerEm;
  qreal spaceAdvance = 0;     // the chosen face's space, in its font units
  bool isValid() const { return !faces.isEmpty(); }
  // Whether the face has the character.
  bool has(int face, char32_t c) const { return (coverage(c) >> face) & 1; }
  // The first face that has the character, or -1.
  int faceFor(char32_t c) const;

 private:
  quint64 coverage(char32_t c) const;  // bit i: face i has it
  mutable QHash<char32_t, quint64> coverage_;
};

class WordShaper {
 public:
  // The most the kept shapes may take expanded: above what every word of the
  // Quran, the athkaar and the duas takes shaped in each offered face
  // (a full cache), far below what could strain memory. A file whose
  // content claims more is discarded before anything is made for it, and
  // shapes beyond it are kept in memory only, never written.
  static constexpr qint64 kMaxExpandedSize = 32LL * 1024 * 1024;
  // Files larger than this are not read: the content compressed, with room
  // for data that does not compress.
  static constexpr qint64 kMaxFileSize = kMaxExpandedSize + kMaxExpandedSize / 16;
  static constexpr quint32 kFileVersion = 1;

  // `filePath`: where shapes are kept between starts; empty: in memory only.
  // `bundledFolder`: the shapes shipped with the application; empty: none.
  explicit WordShaper(QString filePath = {}, QString bundledFolder = {});
  ~WordShaper();
  WordShaper(const WordShaper&) = delete;
  WordShaper& operator=(const WordShaper&) = delete;

  // The process's shaper, kept in `filePath` (set by the first call that
  // names one; in memory until then).
  static WordShaper& shared();
  static void setSharedFile(const QString& filePath);
  // The folder of the shipped shapes the process's shaper finds words in;
  // set before the first text is shaped.
  static void setSharedBundledFolder(const QString& folder);

  // The chain of these families at this weight (the first is the chosen
  // face; families Qt does not have are left out). Made once per process.
  std::shared_ptr<const FaceChain> chain(const QStringList& families, int weight);

  // The shapes of the words, in order; the words not kept yet are shaped
  // now, together.
  QList<const ShapedWord*> shape(const FaceChain& chain, const QStringList& words);
  const ShapedWord* shapeOne(const FaceChain& chain, const QString& word);

  // Distinct words shaped with QTextLayout since this shaper was made.
  int shapedWordCount() const { return shaped_; }
  // Words kept, over every chain (those found in the shipped shapes apart).
  int keptWordCount() const;
  // Words taken from the shipped shapes since this shaper was made.
  int bundledWordCount() const { return bundledTaken_; }
  // The chain's kept words and their shapes, sorted by word (the shipped
  // shapes are made from these).
  std::vector<std::pair<QString, const ShapedWord*>> keptShapes(const FaceChain& chain);
  // Reads the file once (by the first shape()); the result of that read.
  enum class FileState { notRead, absent, loaded, discarded };
  FileState fileState() const { return fileState_; }
  // Writes every kept shape to the file when some were added since it was
  // read or written. False when writing failed (logged).
  bool save();
  bool hasUnsavedShapes() const { return dirty_; }
  const QString& filePath() const { return filePath_; }

 private:
  struct ChainShapes;
  void readFile();
  ChainShapes& shapesOf(const FaceChain& chain);
  void shapeMissing(const FaceChain& chain, ChainShapes& kept, const QStringList& words);

  QString filePath_;
  QString bundledFolder_;
  FileState fileState_ = FileState::notRead;
  bool dirty_ = false;
  int shaped_ = 0;
  int bundledTaken_ = 0;
  QHash<QString, std::shared_ptr<ChainShapes>> chains_;
  QHash<QString, std::shared_ptr<const FaceChain>> faceChains_;
};

}  // namespace kaltor
