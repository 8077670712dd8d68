// Frames per second while the mouse wheel scrolls the Quran screen: the
// surah index, then surah 2 (and juz 30) open in the reader, in one run and
// one window size. A wheel notch is sent every 16 ms (a fast wheel), turning
// round at either end of the page, for a few seconds; `fps` is the frames
// swapped per second and, for the reader, `vs_index` its fps over the
// index's of the same size.
//
// Run it on a display, for example:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bin/reader_scroll_bench
// KALTOR_SCROLL_SECONDS sets the stretch (default 5).
#include <benchmark/benchmark.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/app_services.h"
#include "platform/asset_store.h"
#include "platform/font_loader.h"
#include "platform/preference_store.h"
#include "shell/app_root.h"

// Loads QuranScreen.qml into a fresh QQuickView for each scene and size, finds its scrolling item
// by object name, and feeds the window synthetic wheel events from a timer while a frameSwapped
// handler counts frames. Preferences live in a temporary folder, so a run neither reads nor
// changes the user's own. The application object and the table of index results are shared by the
// runs, and the reader scenes need the index scene of the same width to have run first.
Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_QuranPlugin)

namespace {

// Created on the first call and kept for the whole process. argc and argv are static because
// QGuiApplication holds on to them for its lifetime.
QGuiApplication* app() {
  static int argc = 1;
  static char name[] = "reader_scroll_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* instance = [] {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    auto* created = new QGuiApplication(argc, argv);
    kaltor::FontLoader::loadOnce(QStringLiteral(KALTOR_SOURCE_DIR));
    return created;
  }();
  return instance;
}

void spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// atoi gives 0 for text that is not a number, so "abc", "0" and "-3" all fall back to 5.
int scrollSeconds() {
  const char* value = std::getenv("KALTOR_SCROLL_SECONDS");
  const int seconds = value ? std::atoi(value) : 5;
  return seconds > 0 ? seconds : 5;
}

// Depth-first search of the visual children, the item itself included; the first match wins, and
// null means no item has the name.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

enum Scene { index, surah2, juz30 };

const char* sceneName(int scene) {
  switch (scene) {
    case index:
      return "index";
    case surah2:
      return "surah_2";
    case juz30:
      return "juz_30";
  }
  return "";
}

// Keyed by width alone, so two sizes of equal width would share one entry.
std::map<int, double>& indexFps() {
  static std::map<int, double> fps;
  return fps;
}

void BM_WheelScroll(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  app();
  state.SetLabel(sceneName(scene));
  QTemporaryDir dir;
  kaltor::PreferenceStore prefs(dir.filePath(QStringLiteral("shared_preferences.json")));
  prefs.setBool(QStringLiteral("quran_reader_juz_mode"), scene == juz30);
  kaltor::AssetStore assets(QStringLiteral(KALTOR_SOURCE_DIR));
  auto view = std::make_unique<QQuickView>();
  kaltor::AppServices services;
  services.prefs = &prefs;
  services.assets = &assets;
  kaltor::AppRoot::forEngine(view->engine())->setServices(services);
  view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  view->setResizeMode(QQuickView::SizeRootObjectToView);
  view->resize(width, height);
  // Juz 30 is reached through surah 78 with the juz mode preference set above; the index scene
  // passes an empty request.
  const QString request = scene == surah2 ? QStringLiteral("002_al_baqara.txt")
                          : scene == juz30 ? QStringLiteral("078_an_naba.txt")
                                           : QString();
  // Must come before setSource, which creates the root object with these values.
  view->setInitialProperties({{QStringLiteral("surahRequest"), request}});
  view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kaltor/Quran/qml/QuranScreen.qml")));
  if (!view->errors().isEmpty()) {
    state.SkipWithError(view->errors().first().toString().toStdString().c_str());
    return;
  }
  view->show();
  spin(1500);
  QQuickItem* flick =
      findItem(view->rootObject(), scene == index ? QStringLiteral("surahIndex") : QStringLiteral("pageFlickable"));
  if (!flick) {
    state.SkipWithError("no scrolling view found");
    return;
  }
  static const QPointingDevice mouse(
      QStringLiteral("bench wheel"), 4343, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
      QInputDevice::Capability::Position | QInputDevice::Capability::Scroll | QInputDevice::Capability::Hover, 1, 3);
  const QPointF centre = flick->mapToScene(QPointF(flick->width() / 2, flick->height() / 2));
  int direction = -1;  // down the page
  int frames = 0;
  bool measuring = false;
  QObject::connect(
      view.get(), &QQuickWindow::frameSwapped, view.get(), [&] { frames += measuring ? 1 : 0; },
      Qt::DirectConnection);
  const auto notch = [&] {
    if (!measuring) return;
    // A positive delta scrolls up and a negative one down, 120 being one notch. If the content
    // fits the view, both ends hold and the second test leaves the direction down.
    if (flick->property("atYEnd").toBool()) direction = 1;
    if (flick->property("atYBeginning").toBool()) direction = -1;
    QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120 * direction), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &mouse);
    QCoreApplication::sendEvent(view.get(), &wheel);
  };
  QTimer wheelTimer;
  // About 62 notches a second, or some 312 in the default 5 seconds.
  wheelTimer.setInterval(16);
  QObject::connect(&wheelTimer, &QTimer::timeout, view.get(), notch);
  const int seconds = scrollSeconds();
  double fps = 0;
  for (auto _ : state) {
    frames = 0;
    measuring = true;
    QElapsedTimer timer;
    timer.start();
    wheelTimer.start();
    spin(seconds * 1000);
    measuring = false;
    wheelTimer.stop();
    // The measured time is used, as the event loop can overrun the requested stretch: 300 frames
    // in 5.2 s count as 57.7 fps, not 60.
    const double elapsed = static_cast<double>(timer.elapsed()) / 1000;
    fps = frames / elapsed;
    state.SetIterationTime(elapsed);
  }
  state.counters["fps"] = fps;
  if (scene == index) indexFps()[width] = fps;
  // Left out when the index has not run at this width, as under a benchmark filter. For example,
  // 48 fps against 60 for the index gives 0.8.
  if (const auto it = indexFps().find(width); scene != index && it != indexFps().end() && it->second > 0) {
    state.counters["vs_index"] = fps / it->second;
  }
  // The view goes first, then the loop runs briefly to handle events left over from closing it
  // before the next scene opens.
  view.reset();
  spin(100);
}

void scenes(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{360, 780}}) {
    // The index comes first for each size, so its fps is stored before the reader scenes look it
    // up.
    for (int scene = index; scene <= juz30; ++scene) b->Args({scene, w, h});
  }
}

// One iteration is one whole stretch, timed by SetIterationTime so that loading and settling stay
// out of the result.
BENCHMARK(BM_WheelScroll)->Apply(scenes)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
