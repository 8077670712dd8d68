// What a user waits for on the real screens: the engine with the real
// application library, its assets and the native plug-ins, as the host program
// starts them, in an offscreen window of the host's size, driven by synthetic
// clicks and keys.
//
//   screen_waits --home       start to the first frame of the home screen, then
//                             leave; prints "startup: home after N ms" the way
//                             the host prints its first frame, for the
//                             start-up benchmark to set against a minimal
//                             window
//   screen_waits [--rounds N] [--memory-rounds M]
//                             the section and search figures, N rounds of
//                             each (default 3), then M rounds (default 5) of
//                             the memory figure:
//     - a click on the Duas destination to the first frame of the duas list
//       (the first open and the later ones apart);
//     - a keystroke in the duas search to the frame that shows its result,
//       keystrokes that change the list and those that do not apart;
//     - the process's resident memory at home and after each round of
//       visiting every section and returning to Athkaar.
//   --width W                 the window's width (default 1280; 800 high)
//
// Each figure is wall time and the GUI thread's CPU time, from just before
// the event is delivered to the frame swapped after the change took effect.
// The process gets a home folder of its own (with --home: the one in HOME) in
// which every guide is marked as seen, so no guide covers the screens. The platform is offscreen and the
// scene graph renders in software unless the environment says otherwise.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "native_plugins.h"
#include "startup_clock.h"
#include "ui_engine.h"

namespace {

pthread_t guiThread;

double guiThreadCpuMs() {
  clockid_t clock;
  timespec t{};
  if (pthread_getcpuclockid(guiThread, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double residentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return 0;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// A fresh home folder with every guide seen; the environment points there.
void prepareHome(const QString& home) {
  const QString data = home + QStringLiteral("/data");
  QDir().mkpath(data + QStringLiteral("/com.vestrin/Kaltor"));
  QFile prefs(data + QStringLiteral("/com.vestrin/Kaltor/shared_preferences.json"));
  if (!prefs.exists() && prefs.open(QIODevice::WriteOnly))
    prefs.write(R"({"tutorial_seen_athkaar": true, "tutorial_seen_quran": true, "tutorial_seen_duas": true})");
  qputenv("HOME", home.toLocal8Bit());
  qputenv("XDG_DATA_HOME", data.toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.toLocal8Bit());
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) qunsetenv(name);
}

struct Sample {
  double wallMs = 0;
  double cpuMs = 0;
  // At the frame: time since the process started and the GUI thread's CPU time.
  double sinceStartMs = 0;
  double totalCpuMs = 0;
  bool ok = false;
};

class Driver {
 public:
  explicit Driver(QQuickWindow* window) : window_(window) {
    // afterAnimating comes on the GUI thread right before the scene is
    // polished and synchronised: what is current then is in the next frame.
    QObject::connect(window_, &QQuickWindow::afterAnimating, window_, [this] {
      if (waiting_ && !armed_ && shown_ && shown_()) armed_ = true;
    });
    QObject::connect(
        window_, &QQuickWindow::frameSwapped, window_,
        [this] {
          if (!waiting_ || !armed_) return;
          waiting_ = false;
          endWall_ = clock_.nsecsElapsed() / 1e6;
          endCpu_ = guiThreadCpuMs();
          endSinceStart_ = kaltor_host::millisecondsSinceProcessStart();
          QMetaObject::invokeMethod(&loop_, "quit", Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    clock_.start();
  }

  QQuickItem* item(const QString& name) const { return findItem(window_->contentItem(), name); }

  // Runs `act` and waits for the first frame in which `shown` holds.
  Sample measure(const std::function<void()>& act, const std::function<bool()>& shown, int timeoutMs = 10000) {
    Sample s;
    shown_ = shown;
    armed_ = false;
    waiting_ = true;
    const double startWall = clock_.nsecsElapsed() / 1e6;
    const double startCpu = guiThreadCpuMs();
    act();
    window_->update();
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop_, &QEventLoop::quit);
    timeout.start(timeoutMs);
    if (waiting_) loop_.exec();
    s.ok = !waiting_;
    waiting_ = false;
    shown_ = nullptr;
    s.wallMs = endWall_ - startWall;
    s.cpuMs = endCpu_ - startCpu;
    s.sinceStartMs = endSinceStart_;
    s.totalCpuMs = endCpu_;
    return s;
  }

  void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }

  void click(QQuickItem* item) {
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = window_->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window_, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window_, &release);
  }

  void key(int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(window_, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(window_, &release);
  }

 private:
  QQuickWindow* window_;
  QEventLoop loop_;
  QElapsedTimer clock_;
  std::function<bool()> shown_;
  bool waiting_ = false;
  bool armed_ = false;
  double endWall_ = 0;
  double endCpu_ = 0;
  double endSinceStart_ = 0;
};

QString currentPageName(Driver& d) {
  QQuickItem* stack = d.item(QStringLiteral("routerStack"));
  if (!stack) return {};
  auto* page = stack->property("currentItem").value<QQuickItem*>();
  return page ? page->objectName() : QString();
}

// The section area's shown view, by its object name.
QQuickItem* shownSection(Driver& d) {
  QQuickItem* area = d.item(QStringLiteral("sectionArea"));
  if (!area) return nullptr;
  for (QQuickItem* loader : area->childItems()) {
    for (QQuickItem* view : loader->childItems())
      if (view->isVisible()) return view;
  }
  return nullptr;
}

bool duasListShown(Driver& d) {
  QQuickItem* section = shownSection(d);
  if (!section || section->objectName() != QLatin1String("duasView")) return false;
  QQuickItem* list = findItem(section, QStringLiteral("duasList"));
  return list && list->property("count").toInt() > 0 && findItem(list, QStringLiteral("duaCard_0"));
}

QQuickItem* destination(Driver& d, const char* key) {
  const QString rail = QStringLiteral("railEntry_") + QLatin1String(key);
  const QString bar = QStringLiteral("barEntry_") + QLatin1String(key);
  QQuickItem* entry = d.item(rail);
  if (!entry || !entry->isVisible()) entry = d.item(bar);
  return entry;
}

QString duasCount(Driver& d) {
  QQuickItem* count = d.item(QStringLiteral("duasCount"));
  return count ? count->property("text").toString() : QString();
}

void printLine(const char* what, const std::vector<Sample>& samples) {
  std::vector<double> wall, cpu;
  for (const Sample& s : samples) {
    wall.push_back(s.wallMs);
    cpu.push_back(s.cpuMs);
  }
  if (samples.empty()) {
    std::printf("%-40s      none\n", what);
    return;
  }
  std::printf("%-40s %4zu  wall %7.1f ms (max %7.1f)  GUI CPU %7.1f ms (max %7.1f)\n", what, samples.size(),
              median(wall), *std::max_element(wall.begin(), wall.end()), median(cpu),
              *std::max_element(cpu.begin(), cpu.end()));
}

int runScreens(Driver& d, int rounds, int memoryRounds, int width) {
  const auto sectionShown = [&d](const char* name) {
    return [&d, name] {
      QQuickItem* s = shownSection(d);
      return s && s->objectName() == QLatin1String(name);
    };
  };
  const auto go = [&](const char* key, const char* view) {
    QQuickItem* entry = destination(d, key);
    if (!entry) return Sample{};
    Sample s = d.measure([&] { d.click(entry); }, sectionShown(view));
    d.settle(700);
    return s;
  };

  const double atStart = residentMb();
  std::vector<Sample> firstOpen, laterOpens, changing, unchanged;
  std::vector<Sample> homeReturns;
  std::vector<double> memory;
  // Words typed one letter at a time, then cleared one letter at a time.
  const QStringList words = {QStringLiteral("forgiven"), QStringLiteral("mercy"), QStringLiteral("protect")};
  for (int round = 0; round < rounds; ++round) {
    QQuickItem* duas = destination(d, "duas");
    if (!duas) {
      std::fprintf(stderr, "No Duas destination found.\n");
      return 1;
    }
    const Sample open = d.measure([&] { d.click(duas); }, [&d] { return duasListShown(d); });
    if (!open.ok) {
      std::fprintf(stderr, "The duas list never showed.\n");
      return 1;
    }
    (round == 0 ? firstOpen : laterOpens).push_back(open);
    d.settle(700);

    QQuickItem* search = d.item(QStringLiteral("duasSearch"));
    if (!search) {
      std::fprintf(stderr, "No duas search field found.\n");
      return 1;
    }
    d.click(search);
    const QString word = words.at(round % words.size());
    const auto type = [&](int key, const QString& text) {
      // The key is handled as it is delivered: the next frame shows it.
      const QString before = duasCount(d);
      const Sample s = d.measure([&] { d.key(key, text); }, [] { return true; });
      (duasCount(d) != before ? changing : unchanged).push_back(s);
      // A typist's pace: the next letter comes while the cards still move in.
      d.settle(150);
    };
    for (const QChar c : word) type(Qt::Key_A + (c.toLower().unicode() - 'a'), QString(c));
    for (int i = 0; i < word.size(); ++i) type(Qt::Key_Backspace, {});
    d.settle(700);
    go("athkaar", "athkaarSectionView");
  }

  // Every other section and back to Athkaar, round after round.
  d.settle(1000);
  memory.push_back(residentMb());
  for (int round = 0; round < memoryRounds; ++round) {
    go("read_quran", "quranScreen");
    go("duas", "duasView");
    go("prayer_times", "salahScreen");
    homeReturns.push_back(go("athkaar", "athkaarSectionView"));
    d.settle(1000);
    memory.push_back(residentMb());
  }

  std::printf("Duas and the home screen, %d rounds, window %d x 800\n", rounds, width);
  printLine("open Duas, first", firstOpen);
  printLine("open Duas, later", laterOpens);
  printLine("keystroke that changes the list", changing);
  printLine("keystroke that changes nothing", unchanged);
  printLine("return to Athkaar", homeReturns);
  std::printf("resident memory at the start: %.1f MB\n", atStart);
  std::printf("resident memory at home, then after each round of every section (MB):");
  for (double m : memory) std::printf(" %.1f", m);
  std::printf("\n");
  // The first round makes each section's types for the first time; the
  // later ones show what a return costs.
  if (memory.size() > 1) std::printf("growth in the first round: %.1f MB\n", memory[1] - memory[0]);
  if (memory.size() > 2)
    std::printf("growth per later round: %.1f MB\n",
                (memory.back() - memory[1]) / static_cast<double>(memory.size() - 2));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  kaltor_host::markMainEntered();
  guiThread = pthread_self();
  bool homeOnly = false;
  int rounds = 3;
  int memoryRounds = 5;
  int width = 1280;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--home") == 0)
      homeOnly = true;
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--memory-rounds") == 0 && i + 1 < argc)
      memoryRounds = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc)
      width = std::max(200, std::atoi(argv[++i]));
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  // --home runs in the home folder it is given (the start-up benchmark hands
  // each run a fresh one, or one kept across runs); otherwise in its own.
  QTemporaryDir ownHome;
  prepareHome(homeOnly && !qEnvironmentVariableIsEmpty("HOME") ? qEnvironmentVariable("HOME") : ownHome.path());

  // KALTOR_STARTUP_BIN_DIR names another build's bin folder whose
  // application library to measure (a build of an earlier commit, say).
  const std::string bin = qEnvironmentVariableIsEmpty("KALTOR_STARTUP_BIN_DIR")
                              ? std::string(KALTOR_BIN_DIR)
                              : qEnvironmentVariable("KALTOR_STARTUP_BIN_DIR").toStdString();
  const std::string assets = bin + "/data/app_assets";
  const std::string icu = bin + "/data/icudtl.dat";
  const std::string library = bin + "/data/app.so";
  UiEngineProperties properties{};
  properties.struct_size = sizeof properties;
  properties.assets_path = assets.c_str();
  properties.icu_data_path = icu.c_str();
  properties.app_library_path = library.c_str();
  UiViewControllerRef controller = UiViewControllerCreate(width, 800, &properties);
  if (!controller) return 1;
  UiEngineRef engine = UiViewControllerGetEngine(controller);
  UiViewRef view = UiViewControllerGetView(controller);
  for (const auto& plugin : kaltor_host::kNativePlugins) {
    if (!plugin.name) break;
    if (UiPluginRegistrarRef registrar = UiEngineGetPluginRegistrar(engine, plugin.name))
      plugin.registerWithRegistrar(registrar);
  }
  auto* window = qobject_cast<QQuickWindow*>(static_cast<QWindow*>(UiViewGetNativeWindow(view)));
  if (!window) return 1;
  UiViewSetTitle(view, "Kaltor");
  Driver driver(window);
  UiViewShow(view);
  UiViewControllerForceRedraw(controller);

  const Sample home =
      driver.measure([] {}, [&driver] { return currentPageName(driver) == QLatin1String("mainScreen"); }, 60000);
  if (!home.ok) {
    std::fprintf(stderr, "The home screen never showed.\n");
    return 1;
  }
  int status = 0;
  if (homeOnly) {
    std::fprintf(stderr, "startup: home after %.0f ms, GUI thread CPU %.0f ms\n", home.sinceStartMs, home.totalCpuMs);
    std::fflush(stderr);
  } else {
    driver.settle(1500);
    status = runScreens(driver, rounds, memoryRounds, width);
  }
  UiViewControllerDestroy(controller);
  return status;
}
