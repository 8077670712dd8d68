// The app-wide guide state. What is here so far: whether a guide is running,
// and the guide that the settings screen asked for and that the home screen
// has not taken yet.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class TutorialController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)
  Q_PROPERTY(int pendingRequest READ pendingRequestValue NOTIFY changed)
 public:
  // The guides, in their order.
  enum Id { Athkaar, Quran, Duas };
  Q_ENUM(Id)

  explicit TutorialController(QObject* parent) : QObject(parent) {}
  static TutorialController* create(QQmlEngine* qml, QJSEngine* js);

  // "Athkaar Guide", "Quran Reader Guide", "Duas Guide"; empty for another value.
  Q_INVOKABLE static QString title(int id);
  // The preference key of a guide's seen flag.
  static QString seenKey(Id id);

  bool active() const { return active_; }

  // Asks for a guide: it stays pending until the home screen takes it.
  Q_INVOKABLE void request(int id);
  // The pending guide, cleared, without a notification.
  std::optional<Id> takePendingRequest();
  std::optional<Id> pendingRequest() const { return pending_; }
  int pendingRequestValue() const { return pending_ ? static_cast<int>(*pending_) : -1; }

 signals:
  void activeChanged();
  // Any change listeners should look at (a request among them).
  void changed();

 private:
  bool active_ = false;
  std::optional<Id> pending_;
};

}  // namespace kaltor
