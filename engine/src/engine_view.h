// The engine's view: a QQuickView that reports when a close was accepted.
#pragma once

#include <QQuickView>

namespace ui {

class EngineView : public QQuickView {
  Q_OBJECT
 public:
  EngineView(QQmlEngine* engine, QWindow* parent = nullptr);

  bool wasClosed() const { return closed_; }

 signals:
  // The window was closed (the close event was accepted), not merely hidden.
  void closed();

 protected:
  bool event(QEvent* event) override;

 private:
  bool closed_ = false;
};

}  // namespace ui
