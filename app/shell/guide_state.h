// Whether a first-visit guide is showing, as the screens below the guides
// see it. The guides (app/guides) run above the sections and set it; a
// section reads it (`GuideState.active`) where it must leave the keys to a
// running guide.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class GuideState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool active READ active NOTIFY activeChanged FINAL)
 public:
  // No default constructor: each engine's set holds one (see engine_singleton.h).
  explicit GuideState(QObject* parent) : QObject(parent) {}
  static GuideState* create(QQmlEngine* qml, QJSEngine* js);

  bool active() const { return active_; }
  void setActive(bool active);

 signals:
  void activeChanged();

 private:
  bool active_ = false;
};

}  // namespace kaltor
