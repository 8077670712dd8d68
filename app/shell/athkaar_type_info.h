// QML face of AthkaarType: the enumeration and its keys, labels and icons.
#pragma once

#include "content/athkaar_type.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QList>

namespace kaltor {

// The icon of a section or category (an Icons::Name).
char32_t athkaarTypeIcon(AthkaarType t);

class AthkaarTypeInfo : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AthkaarType)
  QML_SINGLETON
  Q_PROPERTY(QList<int> destinations READ destinations CONSTANT FINAL)
  Q_PROPERTY(QList<int> categories READ categories CONSTANT FINAL)
 public:
  // kaltor::AthkaarType under the names QML reads (enumerators start upper-case there).
  enum Value {
    Athkaar = static_cast<int>(AthkaarType::athkaar),
    Morning = static_cast<int>(AthkaarType::morning),
    Evening = static_cast<int>(AthkaarType::evening),
    ReadQuran = static_cast<int>(AthkaarType::readQuran),
    AfterZohr = static_cast<int>(AthkaarType::afterZohr),
    AfterAsr = static_cast<int>(AthkaarType::afterAsr),
    AfterEsha = static_cast<int>(AthkaarType::afterEsha),
    Duas = static_cast<int>(AthkaarType::duas),
    Kibla = static_cast<int>(AthkaarType::kibla),
    PrayerTimes = static_cast<int>(AthkaarType::prayerTimes),
  };
  Q_ENUM(Value)
  static_assert(PrayerTimes + 1 == static_cast<int>(kAllAthkaarTypes.size()), "every AthkaarType has its QML name");

  explicit AthkaarTypeInfo(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE QString key(int value) const;
  Q_INVOKABLE QString label(int value) const;
  // The code point of its icon (see Icons).
  Q_INVOKABLE int icon(int value) const;
  // -1 when no key matches.
  Q_INVOKABLE int fromKey(const QString& key) const;
  Q_INVOKABLE bool isDestination(int value) const;

  QList<int> destinations() const;
  QList<int> categories() const;
};

}  // namespace kaltor
