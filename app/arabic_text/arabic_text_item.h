// A right-to-left Arabic text in the chosen face, drawn word by word from
// the shared word shapes: each word in the chosen face wherever it has the
// word's letters, with marks and non-joining characters the face lacks
// taken from the stand-in faces (see WordShaper). Lines are right aligned at
// a fixed height; the item's height holds them and the ink that marks carry
// above the first line or below the last, so nothing is clipped.
#pragma once

#include "arabic_text/rtl_line_setter.h"
#include "arabic_text/shaped_text.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStringList>

namespace kaltor {

class ArabicTextItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(ArabicText)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
  Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged FINAL)
  Q_PROPERTY(QStringList fallbackFamilies READ fallbackFamilies WRITE setFallbackFamilies NOTIFY fontChanged FINAL)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
  Q_PROPERTY(qreal lineHeightFactor READ lineHeightFactor WRITE setLineHeightFactor NOTIFY fontChanged FINAL)
  Q_PROPERTY(int lineCount READ lineCount NOTIFY laidOut FINAL)
  // Where the first line's band starts inside the item (room for high marks).
  Q_PROPERTY(qreal firstLineTop READ firstLineTop NOTIFY laidOut FINAL)

 public:
  explicit ArabicTextItem(QQuickItem* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  QFont font() const { return font_; }
  void setFont(const QFont& font);
  QStringList fallbackFamilies() const { return fallbackFamilies_; }
  void setFallbackFamilies(const QStringList& families);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  qreal lineHeightFactor() const { return lineHeightFactor_; }
  void setLineHeightFactor(qreal factor);
  int lineCount() const { return static_cast<int>(setting_.lineStart.size()); }
  qreal firstLineTop() const { return top_; }

  // Another shaper than the shared one (tests); it must outlive the item.
  void setShaper(WordShaper* shaper);
  // Lays out now when anything changed.
  Q_INVOKABLE void ensureLayout();
  // The words as drawn: their text ranges and glyph runs (item coordinates).
  struct DrawnWord {
    int start = 0;
    int length = 0;
    QList<QGlyphRun> runs;
  };
  QList<DrawnWord> drawnWords();

  void paint(QPainter* painter) override;

 signals:
  void textChanged();
  void fontChanged();
  void colorChanged();
  void laidOut();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void componentComplete() override;

 private:
  void invalidate();
  qreal pixelSize() const;

  QString text_;
  QFont font_;
  QStringList fallbackFamilies_;
  QColor color_ = Qt::black;
  qreal lineHeightFactor_ = 1.9;
  WordShaper* shaper_ = nullptr;

  bool dirty_ = true;
  ChainFonts fonts_;
  struct Word {
    int start;
    int length;
    const ShapedWord* shape;
  };
  QList<Word> words_;
  LineSetting setting_;
  qreal unitScale_ = 0;
  qreal baseline_ = 0;  // from a line's band top
  qreal top_ = 0;       // the first line's band top
  qreal laidOutWidth_ = -1;
};

}  // namespace kaltor
