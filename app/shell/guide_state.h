// The guides as the screens below them see them: whether a guide is showing,
// and the hooks each section has declared (GuideHooks). The guides
// (app/guides) run above the sections: they set `active` and find a
// section's hooks here; a section reads `GuideState.active` where it must
// leave the keys to a running guide. One per engine, made on first use.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QPointer>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class GuideHooks;

class GuideState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool active READ active NOTIFY activeChanged FINAL)
 public:
  // No default constructor: each engine's set holds one (see engine_singleton.h).
  explicit GuideState(QObject* parent) : QObject(parent) {}
  static GuideState* create(QQmlEngine* qml, QJSEngine* js);
  // The state of `engine`, made on first use.
  static GuideState* forEngine(QQmlEngine* engine);

  bool active() const { return active_; }
  void setActive(bool active);

  // The hooks a section has registered (a GuideHooks::Section), or null.
  GuideHooks* hooks(int section) const { return hooks_.value(section).data(); }
  // Registers `hooks` for `section`; null drops the section's.
  void setHooks(int section, GuideHooks* hooks);

 signals:
  void activeChanged();

 private:
  bool active_ = false;
  QHash<int, QPointer<GuideHooks>> hooks_;  // by section
};

}  // namespace kaltor
