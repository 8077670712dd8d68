// Drawing shaped words: the faces of a chain at the sizes they are drawn
// at, and glyphs gathered into one glyph run per face.
#pragma once

#include "arabic_text/word_shaper.h"

#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>

#include <memory>
#include <utility>

namespace kaltor {

class ChainFonts {
 public:
  void setChain(std::shared_ptr<const FaceChain> chain);
  const std::shared_ptr<const FaceChain>& chain() const { return chain_; }
  // The face at the pixel size; `bold`: its bold, or an invalid font when
  // the face has none.
  QRawFont at(int face, qreal pixelSize, bool bold = false) const;

 private:
  std::shared_ptr<const FaceChain> chain_;
  mutable QHash<quint64, QRawFont> fonts_;
};

class GlyphBatch {
 public:
  // The glyph of face `face` at `position` (pixels).
  void add(int face, quint32 glyph, const QPointF& position);
  // Every glyph of the word, its left edge and baseline at `origin`, at
  // `unitScale` pixels per font unit.
  void addWord(const ShapedWord& word, const QPointF& origin, qreal unitScale);
  bool isEmpty() const { return byFace_.isEmpty(); }
  QList<QGlyphRun> runs(const ChainFonts& fonts, qreal pixelSize) const;

 private:
  QHash<int, std::pair<QList<quint32>, QList<QPointF>>> byFace_;
};

}  // namespace kaltor
