/*
 * Lets the base class process each event, then reports an accepted close, at most once per view.
 */
#include "engine_view.h"

#include <QEvent>

namespace ui {

EngineView::EngineView(QQmlEngine* engine, QWindow* parent) : QQuickView(engine, parent) {
  setResizeMode(QQuickView::SizeRootObjectToView);
}

bool EngineView::event(QEvent* event) {
  // The base goes first because its handlers may refuse the close.
  const bool handled = QQuickView::event(event);
  if (event->type() == QEvent::Close && event->isAccepted() && !closed_) {
    closed_ = true;
    emit closed();
  }
  return handled;
}

}  // namespace ui
