/*
 * Turns shaped words into glyph runs, with fonts cached by face, size and boldness. GlyphBatch
 * gathers glyphs by face, scaling their offsets to the drawn size, and its runs method asks
 * ChainFonts for each face's font.
 */
#include "arabic_text/shaped_text.h"

#include <QFont>

#include <cmath>

namespace kaltor {

void ChainFonts::setChain(std::shared_ptr<const FaceChain> chain) {
  if (chain_ == chain) return;
  chain_ = std::move(chain);
  // The cache is keyed by face number, which can mean a different face in another chain.
  fonts_.clear();
}

QRawFont ChainFonts::at(int face, qreal pixelSize, bool bold) const {
  if (!chain_ || face < 0 || face >= chain_->faces.size()) return {};
  // Sizes are keyed in 64ths of a pixel: 26 pixels give 1664, stored from bit 16 up. Bold is bit 8
  // and the face the low 8 bits.
  const quint64 key = (static_cast<quint64>(std::llround(pixelSize * 64)) << 16) | (bold ? 0x100 : 0) |
                      static_cast<quint64>(face & 0xFF);
  if (auto it = fonts_.constFind(key); it != fonts_.constEnd()) return *it;
  QRawFont raw;
  if (bold) {
    QFont font(chain_->faces[face].familyName());
    font.setWeight(QFont::Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    raw = QRawFont::fromFont(font);
    // Font matching may hand back another family, whose glyph numbers would not fit the shapes; an
    // invalid font is kept instead.
    if (raw.familyName() != chain_->faces[face].familyName()) raw = QRawFont();
  } else {
    raw = chain_->faces[face];
  }
  if (raw.isValid()) raw.setPixelSize(pixelSize);
  fonts_.insert(key, raw);
  return raw;
}

void GlyphBatch::add(int face, quint32 glyph, const QPointF& position) {
  auto& [glyphs, positions] = byFace_[face];
  glyphs.append(glyph);
  positions.append(position);
}

void GlyphBatch::addWord(const ShapedWord& word, const QPointF& origin, qreal unitScale) {
  for (const ShapedGlyph& g : word.glyphs) add(g.face, g.glyph, origin + QPointF(g.x, g.y) * unitScale);
}

QList<QGlyphRun> GlyphBatch::runs(const ChainFonts& fonts, qreal pixelSize) const {
  QList<QGlyphRun> out;
  for (auto it = byFace_.constBegin(); it != byFace_.constEnd(); ++it) {
    QGlyphRun run;
    run.setRawFont(fonts.at(it.key(), pixelSize));
    run.setGlyphIndexes(it->first);
    run.setPositions(it->second);
    out.append(run);
  }
  return out;
}

}  // namespace kaltor
