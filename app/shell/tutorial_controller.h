// The app-wide guide state. Only the part the home screen reads is here for
// now: whether a guide is running.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class TutorialController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)
 public:
  explicit TutorialController(QObject* parent) : QObject(parent) {}
  static TutorialController* create(QQmlEngine* qml, QJSEngine* js);

  bool active() const { return active_; }

 signals:
  void activeChanged();

 private:
  bool active_ = false;
};

}  // namespace kaltor
