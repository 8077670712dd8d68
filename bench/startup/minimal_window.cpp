// The yardstick of the start-up benchmark: a minimal Qt Quick window in the
// Material style, of the host's window size, that prints the time from the
// kernel starting the process to its first frame the way the host does
// (KALTOR_STARTUP_TIMING), then leaves.
#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickStyle>
#include <QQuickView>
#include <QUrl>

#include <cstdio>

#include "startup_clock.h"

int main(int argc, char** argv) {
  kaltor_host::markMainEntered();
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));

  QQuickView view;
  view.setTitle(QStringLiteral("Minimal"));
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(1280, 800);
  view.setSource(QUrl(QStringLiteral("qrc:/minimal_window.qml")));
  if (view.status() == QQuickView::Error) return 1;

  // As in the engine: the frame is counted on the render thread and reported
  // on the GUI thread.
  bool reported = false;
  QObject::connect(
      &view, &QQuickWindow::frameSwapped, &app,
      [&] {
        QMetaObject::invokeMethod(
            &app,
            [&] {
              if (reported) return;
              reported = true;
              std::fprintf(stderr, "startup: first frame after %.0f ms\n",
                           kaltor_host::millisecondsSinceProcessStart());
              std::fflush(stderr);
              QMetaObject::invokeMethod(&view, &QQuickView::close, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
      },
      Qt::DirectConnection);
  QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QGuiApplication::quit);
  view.show();
  return app.exec();
}
