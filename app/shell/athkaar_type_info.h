// QML face of AthkaarType: the enumeration and its keys, labels and icons.
#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kaltor {

class AthkaarTypeInfo : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AthkaarType)
  QML_SINGLETON
  Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)
  Q_PROPERTY(QVariantList categories READ categories CONSTANT)
 public:
  // Same order and values as kaltor::AthkaarType.
  enum Value { Athkaar, Morning, Evening, ReadQuran, AfterZohr, AfterAsr, AfterEsha, Duas, Kibla, PrayerTimes };
  Q_ENUM(Value)

  explicit AthkaarTypeInfo(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE QString key(int value) const;
  Q_INVOKABLE QString label(int value) const;
  Q_INVOKABLE QString iconName(int value) const;
  // -1 when no key matches.
  Q_INVOKABLE int fromKey(const QString& key) const;
  Q_INVOKABLE bool isDestination(int value) const;

  QVariantList destinations() const;
  QVariantList categories() const;
};

}  // namespace kaltor
