// What an idle prayer screen costs the processor: each tab, with and without
// a position, shown for a few seconds with nothing happening, against a
// minimal Qt Quick window of the same size that runs one looping opacity
// animation. The process's CPU time (getrusage, every thread) is read around
// the idle stretch; `ratio` is the screen's CPU over the minimal window's.
//
// Run it on a display, for example:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bin/prayer_idle_bench
// KALTOR_IDLE_SECONDS sets the idle stretch (default 5). With
// KALTOR_IDLE_GRAB=<folder> each screen is also saved as a PNG there.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/app_services.h"
#include "platform/font_loader.h"
#include "platform/heading_source.h"
#include "platform/location_service.h"
#include "shell/app_root.h"

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_PrayerPlugin)

namespace {

using kaltor::GeoPosition;
using kaltor::LocationPermission;

// Answers at once (on the next turn of the event loop): the service on with a
// position, or switched off.
class StillLocation final : public kaltor::LocationService {
 public:
  explicit StillLocation(bool on) : on_(on) {}
  void isLocationServiceEnabled(EnabledReply reply, QObject* context) override {
    QTimer::singleShot(0, context, [reply = std::move(reply), on = on_] { reply(on); });
  }
  void checkPermission(PermissionReply reply, QObject* context) override {
    QTimer::singleShot(0, context, [reply = std::move(reply)] { reply(LocationPermission::whileInUse); });
  }
  void requestPermission(PermissionReply reply, QObject* context) override {
    QTimer::singleShot(0, context, [reply = std::move(reply)] { reply(LocationPermission::whileInUse); });
  }
  void getCurrentPosition(PositionReply reply, QObject* context) override {
    QTimer::singleShot(0, context, [reply = std::move(reply)] { reply(GeoPosition{51.5074, -0.1278}, QString()); });
  }

 private:
  bool on_;
};

enum Scene { minimal, prayerTimes, prayerTimesPosition, qibla, qiblaPosition };

const char* sceneName(int scene) {
  switch (scene) {
    case minimal:
      return "minimal";
    case prayerTimes:
      return "prayer_times";
    case prayerTimesPosition:
      return "prayer_times_position";
    case qibla:
      return "qibla";
    case qiblaPosition:
      return "qibla_position";
  }
  return "";
}

QGuiApplication* app() {
  static int argc = 1;
  static char name[] = "prayer_idle_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* instance = [] {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    auto* created = new QGuiApplication(argc, argv);
    // The bundled faces, as the application registers them (icons included).
    kaltor::FontLoader::loadOnce(QStringLiteral(KALTOR_SOURCE_DIR));
    return created;
  }();
  return instance;
}

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for `ms`, sleeping while nothing happens.
void spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

int idleSeconds() {
  const char* value = std::getenv("KALTOR_IDLE_SECONDS");
  const int seconds = value ? std::atoi(value) : 5;
  return seconds > 0 ? seconds : 5;
}

// CPU seconds per second and per frame of the minimal window, by width.
struct Cost {
  double perSecond = 0;
  double perFrame = 0;
};
std::map<int, Cost>& minimalCost() {
  static std::map<int, Cost> cost;
  return cost;
}

QByteArray sceneQml(int scene, int width, int height) {
  const QByteArray size = "width: " + QByteArray::number(width) + "; height: " + QByteArray::number(height) + "\n";
  if (scene == minimal) {
    return "import QtQuick\n"
           "Window {\n" +
           size +
           "  visible: true\n"
           "  color: \"#FAFAFA\"\n"
           "  Rectangle {\n"
           "    anchors.centerIn: parent; width: 200; height: 200; radius: 100; color: \"#2196F3\"\n"
           "    NumberAnimation on opacity { from: 0.2; to: 1; duration: 2000; loops: Animation.Infinite }\n"
           "  }\n"
           "}\n";
  }
  const int tab = scene == qibla || scene == qiblaPosition ? 1 : 0;
  return "import QtQuick\n"
         "import Kaltor.Shell\n"
         "import Kaltor.Prayer\n"
         "Window {\n" +
         size +
         "  visible: true\n"
         "  color: AppTheme.background\n"
         "  Component.onCompleted: AppTheme.themeMode = ThemeModeNotifier.Light\n"
         "  function setThemeMode(mode) { AppTheme.themeMode = mode }\n"
         "  SalahScreen { anchors.fill: parent; selectedTab: " +
         QByteArray::number(tab) +
         " }\n"
         "}\n";
}

void BM_IdleScreen(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  app();
  state.SetLabel(sceneName(scene));

  StillLocation location(scene == prayerTimesPosition || scene == qiblaPosition);
  kaltor::DesktopHeadingSource heading;  // no compass, as on the desktop
  kaltor::AppServices services;
  services.location = &location;
  services.heading = &heading;
  auto engine = std::make_unique<QQmlEngine>();
  kaltor::AppRoot::forEngine(engine.get())->setServices(services);
  engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(engine.get());
  component.setData(sceneQml(scene, width, height),
                    QUrl::fromLocalFile(QStringLiteral(KALTOR_BIN_DIR "/PrayerIdleBench.qml")));
  std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
  if (!window) {
    state.SkipWithError(component.errorString().toStdString().c_str());
    return;
  }
  // Past the location answers and the entrance animations.
  spin(2500);

  const int seconds = idleSeconds();
  double cpu = 0;
  int frames = 0;
  QObject::connect(
      window.get(), &QQuickWindow::frameSwapped, window.get(), [&frames] { ++frames; }, Qt::DirectConnection);
  for (auto _ : state) {
    frames = 0;
    const double before = processCpuSeconds();
    spin(seconds * 1000);
    cpu = processCpuSeconds() - before;
    state.SetIterationTime(seconds);
  }
  // On a busy machine a window may not reach the display's frame rate; the
  // cost per frame then tells more than the cost per second.
  const Cost cost{cpu / seconds, frames > 0 ? cpu / frames : 0.0};
  state.counters["cpu_per_s"] = cost.perSecond;
  state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
  state.counters["cpu_ms_per_frame"] = cost.perFrame * 1000;
  if (scene == minimal) minimalCost()[width] = cost;
  if (const auto it = minimalCost().find(width); it != minimalCost().end() && it->second.perSecond > 0) {
    state.counters["ratio"] = cost.perSecond / it->second.perSecond;
    if (it->second.perFrame > 0) state.counters["frame_ratio"] = cost.perFrame / it->second.perFrame;
  }

  if (const char* folder = std::getenv("KALTOR_IDLE_GRAB")) {
    const auto save = [&](const char* theme) {
      window->grabWindow().save(QStringLiteral("%1/%2_%3_%4.png")
                                    .arg(QString::fromLocal8Bit(folder), QString::fromLatin1(sceneName(scene)))
                                    .arg(width)
                                    .arg(QString::fromLatin1(theme)));
    };
    save("light");
    if (QMetaObject::invokeMethod(window.get(), "setThemeMode", Q_ARG(QVariant, 2))) {
      spin(300);
      save("dark");
      QMetaObject::invokeMethod(window.get(), "setThemeMode", Q_ARG(QVariant, 1));
    }
  }
  window.reset();
  engine.reset();
  spin(100);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{360, 780}, std::pair{1280, 800}}) {
    for (int scene = minimal; scene <= qiblaPosition; ++scene) b->Args({scene, w, h});
  }
}

BENCHMARK(BM_IdleScreen)->Apply(sizes)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
