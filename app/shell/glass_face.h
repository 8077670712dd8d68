// The frosted card's face with its shadow, drawn once into one texture: the
// soft shadow (SoftShadow's glow, offset downwards), then the rounded face
// filled with a diagonal gradient from the top-left to the bottom-right
// corner, a tint over it and a thin border. It is drawn again only when its
// size, its colours or the screen's pixel density change, never because
// the card moves, fades or is drawn again in another frame. Faces of one
// size and look in one window share one texture (the cards of a list, the
// pages of a pager), and a face that is hidden (a section kept while another
// shows, a card a list keeps for reuse) lets go of its texture.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickItem>

namespace kaltor {

class GlassFace : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged FINAL)
  Q_PROPERTY(QColor fillStart READ fillStart WRITE setFillStart NOTIFY lookChanged FINAL)
  Q_PROPERTY(QColor fillEnd READ fillEnd WRITE setFillEnd NOTIFY lookChanged FINAL)
  Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY lookChanged FINAL)
  Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY lookChanged FINAL)
  Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY lookChanged FINAL)
  Q_PROPERTY(qreal shadowGlow READ shadowGlow WRITE setShadowGlow NOTIFY lookChanged FINAL)
  Q_PROPERTY(qreal shadowOffset READ shadowOffset WRITE setShadowOffset NOTIFY lookChanged FINAL)
  Q_PROPERTY(int paintCount READ paintCount NOTIFY painted FINAL)
 public:
  explicit GlassFace(QQuickItem* parent = nullptr);

  qreal radius() const { return radius_; }
  void setRadius(qreal r);
  QColor fillStart() const { return fillStart_; }
  void setFillStart(const QColor& c);
  QColor fillEnd() const { return fillEnd_; }
  void setFillEnd(const QColor& c);
  QColor tint() const { return tint_; }
  void setTint(const QColor& c);
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor& c);
  QColor shadowColor() const { return shadowColor_; }
  void setShadowColor(const QColor& c);
  qreal shadowGlow() const { return shadowGlow_; }
  void setShadowGlow(qreal glow);
  qreal shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(qreal offset);
  // How many times this face drew its picture (a face that found its
  // picture drawn by another face of its window draws none).
  int paintCount() const { return paintCount_; }

  // Where the picture lies, in item coordinates: the item grown by the
  // shadow's reach on every side, moved down by its offset.
  QRectF pictureRect() const;
  // The picture for an item of `size` at `scale` device pixels per logical
  // pixel; it covers pictureRect().
  QImage render(QSizeF size, qreal scale) const;

 signals:
  void lookChanged();
  void painted();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  template <typename T>
  void set(T& field, const T& value);
  qreal shadowCorner(QSizeF size) const;

  qreal radius_ = 16;
  QColor fillStart_ = Qt::transparent;
  QColor fillEnd_ = Qt::transparent;
  QColor tint_ = Qt::transparent;
  QColor borderColor_ = Qt::transparent;
  QColor shadowColor_ = Qt::transparent;
  qreal shadowGlow_ = 10;
  qreal shadowOffset_ = 10;
  bool dirty_ = true;
  int paintCount_ = 0;
};

}  // namespace kaltor
