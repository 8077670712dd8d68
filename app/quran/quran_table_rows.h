// The rows of the reader's fixed tables, as QML sees them: one object per
// waqf sign, palette colour and colour preset. The table that makes a row
// owns it.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

namespace kaltor {

class WaqfSignRow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Rows come from QuranTables")
  Q_PROPERTY(QString sign READ sign CONSTANT FINAL)
  Q_PROPERTY(QString label READ label CONSTANT FINAL)
  Q_PROPERTY(QString meaning READ meaning CONSTANT FINAL)
  Q_PROPERTY(QColor color READ color CONSTANT FINAL)
 public:
  WaqfSignRow(const QString& sign, const QString& label, const QString& meaning, const QColor& color,
              QObject* parent)
      : QObject(parent), sign_(sign), label_(label), meaning_(meaning), color_(color) {}

  QString sign() const { return sign_; }
  QString label() const { return label_; }
  QString meaning() const { return meaning_; }
  QColor color() const { return color_; }

 private:
  QString sign_;
  QString label_;
  QString meaning_;
  QColor color_;
};

// A colour of the waqf sheet's palette and its ARGB number (the form the
// user's colour map stores; a double holds every 32-bit value exactly).
class PaletteSwatch : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Rows come from QuranTables")
  Q_PROPERTY(QColor color READ color CONSTANT FINAL)
  Q_PROPERTY(double argb READ argb CONSTANT FINAL)
 public:
  PaletteSwatch(QRgb argb, QObject* parent) : QObject(parent), argb_(argb) {}

  QColor color() const { return QColor::fromRgba(argb_); }
  double argb() const { return argb_; }

 private:
  QRgb argb_;
};

class ColorPresetRow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Rows come from QuranTables")
  Q_PROPERTY(QString id READ id CONSTANT FINAL)
  Q_PROPERTY(QString label READ label CONSTANT FINAL)
  Q_PROPERTY(QColor textColor READ textColor CONSTANT FINAL)
  Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT FINAL)
  Q_PROPERTY(QColor accentColor READ accentColor CONSTANT FINAL)
 public:
  ColorPresetRow(const QString& id, const QString& label, const QColor& text, const QColor& background,
                 const QColor& accent, QObject* parent)
      : QObject(parent), id_(id), label_(label), text_(text), background_(background), accent_(accent) {}

  QString id() const { return id_; }
  QString label() const { return label_; }
  QColor textColor() const { return text_; }
  QColor backgroundColor() const { return background_; }
  QColor accentColor() const { return accent_; }

 private:
  QString id_;
  QString label_;
  QColor text_;
  QColor background_;
  QColor accent_;
};

}  // namespace kaltor
