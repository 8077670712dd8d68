// The bundled faces and the Arabic font choices for the tests that draw
// Arabic text, and Qt's own shaping of a text in one face alone.
#pragma once

#include "arabic_text/arabic_fonts.h"
#include "source_tree.h"

#include <QDir>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTextLine>

namespace kaltor::test {

// Every bundled face registered, and the choices' families from the manifest.
inline ArabicFonts& arabicFonts() {
  static ArabicFonts* instance = [] {
    const QDir dir(sourceDir() + QStringLiteral("/assets/fonts"));
    for (const QString& file :
         dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff2")})) {
      QFontDatabase::addApplicationFont(dir.filePath(file));
    }
    auto* f = new ArabicFonts(nullptr);
    f->loadManifest(dir.filePath(QStringLiteral("manifest.json")));
    return f;
  }();
  return *instance;
}

// The glyphs Qt gives the text in the face alone (no other face), right to
// left on one line, and the text's advance.
inline std::pair<QList<quint32>, qreal> shapeAlone(const QString& family, const QString& text, int pixelSize,
                                                   int weight) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setStyleStrategy(QFont::NoFontMerging);
  font.setHintingPreference(QFont::PreferNoHinting);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setNumColumns(static_cast<int>(text.size()));
  layout.endLayout();
  QList<quint32> glyphs;
  for (const QGlyphRun& run : line.glyphRuns()) glyphs += run.glyphIndexes();
  return {glyphs, line.cursorToX(0) - line.cursorToX(static_cast<int>(text.size()))};
}

}  // namespace kaltor::test
