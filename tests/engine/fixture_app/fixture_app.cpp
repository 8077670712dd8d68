// A small application library for the engine and host tests. Its entry point
// loads a tiny root and records what it was given on the view's properties.
// Arguments it understands:
//   --fail-entry                 the entry point returns 3
//   --report=<file>              after the first frame, asks the window-manager
//                                and display-info channels and writes what it
//                                saw to <file> (UTF-8, one key=value a line)
//                                (and whether a call made inside the entry
//                                point, before the host registered its
//                                plug-ins, was answered)
//   --close-after-first-frame    closes the window after the first frame (and
//                                after the report)
// When the program is about to quit it writes "fixture: quitting" to stderr.
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cstdio>
#include <functional>
#include <memory>

#include "ui_channels.h"

namespace {

struct FixtureRun {
  QPointer<QQuickView> view;
  ui::Messenger* messenger = nullptr;
  QStringList arguments;
  QString reportPath;
  bool closeAfterFirstFrame = false;
  QStringList report;
  QString entryCall = QStringLiteral("entry.window_manager.getSize=no_answer");

  void finish() {
    if (!reportPath.isEmpty()) {
      QFile file(reportPath);
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(report.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    if (closeAfterFirstFrame && view) view->close();
  }

  static QString describe(const ui::MethodResponse& r) {
    switch (r.kind) {
      case ui::MethodResponse::Kind::Success:
        return QStringLiteral("ok");
      case ui::MethodResponse::Kind::Error:
        return QStringLiteral("error:") + r.errorCode;
      case ui::MethodResponse::Kind::NotImplemented:
        break;
    }
    return QStringLiteral("not_implemented");
  }

  void onFirstFrame(const std::shared_ptr<FixtureRun>& self) {
    if (reportPath.isEmpty()) {
      finish();
      return;
    }
    report << QStringLiteral("title=") + view->title();
    report << QStringLiteral("size=%1x%2").arg(view->width()).arg(view->height());
    report << QStringLiteral("visible=%1").arg(view->isVisible() ? 1 : 0);
    report << QStringLiteral("style=") + QQuickStyle::name();
    for (const QString& a : arguments) report << QStringLiteral("arg=") + a;
    report << entryCall;
    messenger->invoke(
        QStringLiteral("kaltor/window_manager"), QStringLiteral("getSize"), {},
        [self](const ui::MethodResponse& r) {
          QString line = QStringLiteral("window_manager.getSize=") + describe(r);
          if (r.ok()) {
            const QVariantMap m = r.value.toMap();
            line += QStringLiteral(":%1x%2").arg(m.value("width").toInt()).arg(m.value("height").toInt());
          }
          self->report << line;
          self->messenger->invoke(
              QStringLiteral("kaltor/display_info"), QStringLiteral("getScreens"), {},
              [self](const ui::MethodResponse& r2) {
                QString line2 = QStringLiteral("display_info.getScreens=") + describe(r2);
                if (r2.ok()) line2 += QStringLiteral(":%1").arg(r2.value.toList().size());
                self->report << line2;
                self->finish();
              },
              self->view);
        },
        view);
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int ui_app_main(const ui::AppContext* context) {
  if (!context || !context->view || !context->qmlEngine || !context->messenger) return 2;
  const QStringList& arguments = context->arguments;
  if (arguments.contains(QStringLiteral("--fail-entry"))) return 3;

  auto run = std::make_shared<FixtureRun>();
  run->view = context->view;
  run->messenger = context->messenger;
  run->arguments = arguments;
  run->closeAfterFirstFrame = arguments.contains(QStringLiteral("--close-after-first-frame"));
  for (const QString& a : arguments)
    if (a.startsWith(QStringLiteral("--report="))) run->reportPath = a.mid(9);

  QQuickView* view = context->view;
  view->setProperty("fixtureArguments", arguments);
  view->setProperty("fixtureAssetsPath", context->assetsPath);
  view->setProperty("fixtureStyle", QQuickStyle::name());
  view->setSource(QUrl(QStringLiteral("qrc:/fixture/Root.qml")));
  if (view->status() != QQuickView::Ready) return 4;

  if (!run->reportPath.isEmpty())
    context->messenger->invoke(
        QStringLiteral("kaltor/window_manager"), QStringLiteral("getSize"), {}, [run](const ui::MethodResponse& r) {
          run->entryCall = QStringLiteral("entry.window_manager.getSize=") + FixtureRun::describe(r);
        });

  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, view, [] {
    std::fprintf(stderr, "fixture: quitting\n");
    std::fflush(stderr);
  });

  auto started = std::make_shared<bool>(false);
  QObject::connect(
      view, &QQuickWindow::frameSwapped, view,
      [run, started] {
        if (*started) return;
        *started = true;
        run->onFirstFrame(run);
      },
      Qt::QueuedConnection);
  return 0;
}
