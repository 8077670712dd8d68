// One choice of a fixed set offered as chips: its label and the key that
// names it (a font id, a speed).
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QQmlListProperty>
#include <QObject>
#include <QString>
#include <QVariant>

namespace kaltor {

class ChoiceOption : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Choices come from their tables")
  Q_PROPERTY(QString label READ label CONSTANT FINAL)
  Q_PROPERTY(QVariant key READ key CONSTANT FINAL)
 public:
  ChoiceOption(const QString& label, const QVariant& key, QObject* parent)
      : QObject(parent), label_(label), key_(key) {}

  QString label() const { return label_; }
  QVariant key() const { return key_; }

 private:
  QString label_;
  QVariant key_;
};

// An Arabic font choice; its key is its id.
class ArabicFontOption : public kaltor::ChoiceOption {  // qualified for the QML type registrar
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Font choices come from ArabicFonts")
  Q_PROPERTY(QString id READ id CONSTANT FINAL)
 public:
  ArabicFontOption(const QString& id, const QString& label, QObject* parent)
      : ChoiceOption(label, id, parent), id_(id) {}

  QString id() const { return id_; }

 private:
  QString id_;
};

// A fixed list of rows for QML, read-only: the owner keeps the rows.
template <typename T>
QQmlListProperty<T> constantListProperty(const QObject* owner, const QList<T*>& rows) {
  return QQmlListProperty<T>(const_cast<QObject*>(owner), const_cast<QList<T*>*>(&rows));
}

}  // namespace kaltor
