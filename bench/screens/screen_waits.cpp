// What a user waits for and what the renderer draws on the real screens:
// the engine with the real application library, its assets and the native
// plug-ins, as the host program starts them, in a window of the host's size,
// driven by synthetic clicks, keys and wheel notches.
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
//   screen_waits --scenario S [--rounds N] [--anchor]
//                             one figure set for the screens benchmark
//                             (bench/screens/screens_bench.cpp), printed as
//                             "figure <name> <value>" lines:
//     duas      the Duas destination clicked to its list drawn, the frames
//               drawn then, and four letters typed into its search at a
//               typist's pace: the frames drawn from the first letter until
//               a second after the last, their median cost and the time
//               from a letter that changes the list to its frame;
//     index, surah2, juz30
//               300 wheel notches, one every 16 ms, over the surah index, or
//               surah 2 or juz 30 open in the reader: the frames drawn per
//               second, those of them that show the page moved (moved_fps)
//               and their median cost;
//     memory    rounds of every section (Read Quran, Duas, Prayer Times,
//               back to Athkaar): resident, proportional and anonymous
//               memory after the last, and the time back to each section;
//     start     the home shown, then eight seconds: the peak of resident
//               memory (with --guides-unseen: a first start, whose guide
//               comes up on its own);
//     surah2-open
//               the Read Quran section, then surah 2 opened from its index
//               row to its text drawn (the word shapes that the home folder
//               keeps, or none in a new one).
//   --anchor                  runs the yardstick instead of the program: plain
//                             Qt Quick Material pages with the same content
//                             (plain_pages.qml), driven by the same steps
//   --width W                 the window's width (default 1280; 800 high)
//   --keep-home DIR           the home folder to use and keep (default: a new
//                             one, removed at the end)
//   KALTOR_BENCH_MEMORY_STEPS=1 prints the memory after each section
//                             (memory) on stderr
//   KALTOR_BENCH_SMAPS=FILE   writes /proc/self/smaps there at the end of
//                             the memory rounds
//   KALTOR_BENCH_FRAME_LIST=1 lists the frames drawn while typing (duas) on
//                             stderr: when, and the log's times
//
// Each wait is wall time and the GUI thread's CPU time, from just before
// the event is delivered to the frame swapped after the change took effect.
// Frames are counted, and their cost taken, from the renderer's own timing
// log (qt.scenegraph.time.renderloop). The process gets a home folder of its
// own (with --home: the one in HOME) in which every guide is marked as seen,
// so no guide covers the screens, unless --guides-unseen. The platform is
// offscreen and the scene graph renders in software unless the environment
// says otherwise (the screens benchmark runs it on Xvfb).
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_processes.h"
#include "native_plugins.h"
#include "startup_clock.h"
#include "ui_engine.h"

namespace {

using kaltor_bench::median;

pthread_t guiThread;

double guiThreadCpuMs() {
  clockid_t clock;
  timespec t{};
  if (pthread_getcpuclockid(guiThread, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A value in kB of /proc/self/<file>, in MB.
double procMb(const char* file, const char* field) {
  QFile status(QStringLiteral("/proc/self/") + QLatin1String(file));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray name = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(name)) return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return 0;
}

double residentMb() { return procMb("status", "VmRSS"); }

// The clock every time here is read from.
QElapsedTimer& benchClock() {
  static QElapsedTimer timer;
  return timer;
}
double nowMs() { return static_cast<double>(benchClock().nsecsElapsed()) / 1e6; }

// The frames the renderer drew, from its timing log: "Frame rendered with
// 'software' renderloop in N ms, polish=, sync=, render=, swap=, ...". The
// lines are taken in, not printed.
struct Frame {
  double at = 0;  // nowMs() when the line came
  double totalMs = 0;
  double renderMs = 0;
  double swapMs = 0;
};

// The GUI thread's time in each frame, from the window's signals: from
// afterAnimating (the frame begins: polish, synchronise, render) to
// frameSwapped, in finer steps than the log's whole milliseconds.
struct FrameSpan {
  double start = 0;
  double end = 0;
};

std::vector<FrameSpan>& spans() {
  static std::vector<FrameSpan> list;
  return list;
}

// The time of the frames swapped between the two times, in all.
double totalSpanMs(double from, double to) {
  double ms = 0;
  for (const FrameSpan& f : spans())
    if (f.end >= from && f.end <= to) ms += f.end - f.start;
  return ms;
}

// The median time of the frames swapped between the two times.
double medianSpanMs(double from, double to) {
  std::vector<double> ms;
  for (const FrameSpan& f : spans())
    if (f.end >= from && f.end <= to) ms.push_back(f.end - f.start);
  return median(ms);
}

std::vector<Frame>& frames() {
  static std::vector<Frame> list;
  return list;
}

QtMessageHandler previousHandler = nullptr;

void frameLogHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  static const QRegularExpression line(
      QStringLiteral("^Frame rendered with '[a-z]+' renderloop in (\\d+)ms, polish=(\\d+), sync=(\\d+), "
                     "render=(\\d+), swap=(\\d+)"));
  if (context.category && std::strcmp(context.category, "qt.scenegraph.time.renderloop") == 0) {
    const auto match = line.match(message);
    if (match.hasMatch()) {
      frames().push_back(
          {nowMs(), match.captured(1).toDouble(), match.captured(4).toDouble(), match.captured(5).toDouble()});
    }
    return;
  }
  if (previousHandler) previousHandler(type, context, message);
}

void logFrames() {
  QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
  previousHandler = qInstallMessageHandler(frameLogHandler);
}

std::vector<Frame> framesBetween(double from, double to) {
  std::vector<Frame> out;
  for (const Frame& f : frames())
    if (f.at >= from && f.at <= to) out.push_back(f);
  return out;
}

QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// The first item of the type (its C++ class name) at or under `item`.
QQuickItem* findType(QQuickItem* item, const char* className) {
  if (!item) return nullptr;
  if (item->inherits(className)) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findType(child, className)) return found;
  return nullptr;
}

// A home folder whose preferences mark every guide as seen (unless
// `guidesSeen` is false) and hold `extra` members; the environment points
// there.
void prepareHome(const QString& home, bool guidesSeen, const QByteArray& extra = {}) {
  const QString data = home + QStringLiteral("/data");
  QDir().mkpath(data + QStringLiteral("/com.vestrin/Kaltor"));
  QFile prefs(data + QStringLiteral("/com.vestrin/Kaltor/shared_preferences.json"));
  QByteArray members;
  if (guidesSeen) members = R"("tutorial_seen_athkaar": true, "tutorial_seen_quran": true, "tutorial_seen_duas": true)";
  if (!extra.isEmpty()) members += (members.isEmpty() ? "" : ", ") + extra;
  if (!prefs.exists() && !members.isEmpty() && prefs.open(QIODevice::WriteOnly)) prefs.write("{" + members + "}");
  qputenv("HOME", home.toLocal8Bit());
  qputenv("XDG_DATA_HOME", data.toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.toLocal8Bit());
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) qunsetenv(name);
}

// Real pointer input through the X server's XTest extension, when the
// window is on an X display: a wheel notch then takes the way a user's does
// (X server, xcb, the window's event queue). Loaded at run time, as the
// program needs no X headers to build.
class XTestInput {
 public:
  XTestInput() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<OpenFn>(dlsym(x11_, "XOpenDisplay"));
    flush_ = reinterpret_cast<FlushFn>(dlsym(x11_, "XFlush"));
    close_ = reinterpret_cast<CloseFn>(dlsym(x11_, "XCloseDisplay"));
    motion_ = reinterpret_cast<MotionFn>(dlsym(xtst_, "XTestFakeMotionEvent"));
    button_ = reinterpret_cast<ButtonFn>(dlsym(xtst_, "XTestFakeButtonEvent"));
    if (open_ && flush_ && close_ && motion_ && button_) display_ = open_(nullptr);
  }
  ~XTestInput() {
    if (display_) close_(display_);
  }
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;
  bool usable() const { return display_ != nullptr; }
  void moveTo(QPoint global) {
    motion_(display_, -1, global.x(), global.y(), 0);
    flush_(display_);
  }
  // Buttons 4 and 5 are the wheel's notches up and down.
  void notch(int direction) {
    const unsigned button = direction > 0 ? 4 : 5;
    button_(display_, button, 1, 0);
    button_(display_, button, 0, 0);
    flush_(display_);
  }

 private:
  using OpenFn = void* (*)(const char*);
  using FlushFn = int (*)(void*);
  using CloseFn = int (*)(void*);
  using MotionFn = int (*)(void*, int, int, int, unsigned long);
  using ButtonFn = int (*)(void*, unsigned, int, unsigned long);
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  OpenFn open_ = nullptr;
  FlushFn flush_ = nullptr;
  CloseFn close_ = nullptr;
  MotionFn motion_ = nullptr;
  ButtonFn button_ = nullptr;
  void* display_ = nullptr;
};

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
      frameStart_ = nowMs();
      if (waiting_ && !armed_ && shown_ && shown_()) armed_ = true;
    });
    QObject::connect(
        window_, &QQuickWindow::frameSwapped, window_,
        [this] {
          swaps_.push_back(nowMs());
          spans().push_back({frameStart_ > 0 ? frameStart_ : swaps_.back(), swaps_.back()});
          frameStart_ = 0;
          if (!waiting_ || !armed_) return;
          waiting_ = false;
          endWall_ = nowMs();
          endCpu_ = guiThreadCpuMs();
          endSinceStart_ = kaltor_host::millisecondsSinceProcessStart();
          QMetaObject::invokeMethod(&loop_, "quit", Qt::QueuedConnection);
        },
        Qt::DirectConnection);
  }

  QQuickWindow* window() const { return window_; }
  QQuickItem* item(const QString& name) const { return findItem(window_->contentItem(), name); }

  // Runs `act` and waits for the first frame in which `shown` holds.
  Sample measure(const std::function<void()>& act, const std::function<bool()>& shown, int timeoutMs = 10000) {
    Sample s;
    shown_ = shown;
    armed_ = false;
    waiting_ = true;
    const double startWall = nowMs();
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

  // The time from `since` to the first frame swapped after it (-1: none
  // within `timeoutMs`).
  double firstSwapAfter(double since, int timeoutMs = 5000) {
    if (!waitFor([&] { return !swaps_.empty() && swaps_.back() > since; }, timeoutMs)) return -1;
    return *std::upper_bound(swaps_.begin(), swaps_.end(), since) - since;
  }

  void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // Waits (at most `timeoutMs`) until `done` holds, looking after each
  // event.
  bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
    const double end = nowMs() + timeoutMs;
    while (!done()) {
      if (nowMs() > end) return false;
      settle(2);
    }
    return true;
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

  // One notch of a mouse wheel over the item's centre; negative: down the page.
  void wheel(QQuickItem* item, int notches) {
    static const QPointingDevice mouse(
        QStringLiteral("bench wheel"), 4343, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
        QInputDevice::Capability::Position | QInputDevice::Capability::Scroll | QInputDevice::Capability::Hover, 1,
        3);
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent event(at, window_->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &mouse);
    // As a window system's events do: a Flickable takes no notch that comes
    // at the time of the one before.
    event.setTimestamp(static_cast<quint64>(nowMs()) + 1);
    QGuiApplication::sendEvent(window_, &event);
  }

 private:
  QQuickWindow* window_;
  QEventLoop loop_;
  std::function<bool()> shown_;
  bool waiting_ = false;
  bool armed_ = false;
  double endWall_ = 0;
  double endCpu_ = 0;
  double endSinceStart_ = 0;
  std::vector<double> swaps_;
  double frameStart_ = 0;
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

std::function<bool()> sectionShown(Driver& d, const char* name) {
  return [&d, name] {
    QQuickItem* s = shownSection(d);
    return s && s->objectName() == QLatin1String(name);
  };
}

// A click on a destination to the first frame of its section.
Sample go(Driver& d, const char* key, const char* view, int settleMs = 700) {
  QQuickItem* entry = destination(d, key);
  if (!entry) return Sample{};
  Sample s = d.measure([&] { d.click(entry); }, sectionShown(d, view));
  d.settle(settleMs);
  return s;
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

void figure(const char* name, double value) {
  std::printf("figure %s %.3f\n", name, value);
  std::fflush(stdout);
}

int runScreens(Driver& d, int rounds, int memoryRounds, int width) {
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
    go(d, "athkaar", "athkaarSectionView");
  }

  // Every other section and back to Athkaar, round after round.
  d.settle(1000);
  memory.push_back(residentMb());
  for (int round = 0; round < memoryRounds; ++round) {
    go(d, "read_quran", "quranScreen");
    go(d, "duas", "duasView");
    go(d, "prayer_times", "salahScreen");
    homeReturns.push_back(go(d, "athkaar", "athkaarSectionView"));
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

// The duas figures: see the file's comment.
int runDuasFrames(Driver& d, int rounds) {
  const QStringList words = {QStringLiteral("forg"), QStringLiteral("merc"), QStringLiteral("prot")};
  std::vector<double> openMs, openFrames, typingFrames, keyMs, frameMs, drawMs, swapMs;
  for (int round = 0; round < rounds; ++round) {
    QQuickItem* duas = destination(d, "duas");
    if (!duas) {
      std::fprintf(stderr, "No Duas destination found.\n");
      return 1;
    }
    const double clicked = nowMs();
    const Sample open = d.measure([&] { d.click(duas); }, [&d] { return duasListShown(d); });
    if (!open.ok) {
      std::fprintf(stderr, "The duas list never showed.\n");
      return 1;
    }
    openMs.push_back(open.wallMs);
    d.settle(1000);
    openFrames.push_back(static_cast<double>(framesBetween(clicked, nowMs()).size()));

    QQuickItem* search = d.item(QStringLiteral("duasSearch"));
    if (!search) {
      std::fprintf(stderr, "No duas search field found.\n");
      return 1;
    }
    d.click(search);
    d.settle(700);
    const double typing = nowMs();
    // Only the keys: whatever frames follow are the program's own.
    for (const QChar c : words.at(round % words.size())) {
      const QString before = duasCount(d);
      const double sent = nowMs();
      d.key(Qt::Key_A + (c.unicode() - 'a'), QString(c));
      const double ms = d.firstSwapAfter(sent);
      if (duasCount(d) != before && ms >= 0) keyMs.push_back(ms);
      d.settle(150);
    }
    d.settle(1000);
    const std::vector<Frame> drawn = framesBetween(typing, nowMs());
    typingFrames.push_back(static_cast<double>(drawn.size()));
    if (qEnvironmentVariableIsSet("KALTOR_BENCH_FRAME_LIST")) {
      for (const Frame& f : drawn)
        std::fprintf(stderr, "frame at %.0f ms: %.0f ms (render %.0f, swap %.0f)\n", f.at - typing, f.totalMs, f.renderMs,
                     f.swapMs);
    }
    frameMs.push_back(medianSpanMs(typing, nowMs()));
    drawMs.push_back(totalSpanMs(typing, nowMs()));
    for (const Frame& f : drawn) swapMs.push_back(f.swapMs);
    for (int i = 0; i < 4; ++i) {
      d.key(Qt::Key_Backspace, {});
      d.settle(150);
    }
    d.settle(700);
    go(d, "athkaar", "athkaarSectionView");
  }
  figure("duas_open_ms", median(openMs));
  figure("duas_open_frames", median(openFrames));
  figure("typing_frames", median(typingFrames));
  figure("typing_frame_ms", median(frameMs));
  figure("typing_draw_ms", median(drawMs));
  figure("typing_swap_ms", median(swapMs));
  figure("key_ms", median(keyMs));
  return 0;
}

// Opens the scene ("index", "surah2" or "juz30") in the Read Quran section
// and returns the item the wheel scrolls.
QQuickItem* openScrollScene(Driver& d, const QString& scene) {
  if (!go(d, "read_quran", "quranScreen", 1000).ok) return nullptr;
  if (scene == QLatin1String("index")) return d.item(QStringLiteral("surahIndex"));
  QQuickItem* screen = shownSection(d);
  auto* controller = screen ? screen->property("controller").value<QObject*>() : nullptr;
  if (!controller) return nullptr;
  // As a tap on its index row does; juz 30 begins with surah 78, and the
  // home folder is in juz mode for it.
  QMetaObject::invokeMethod(controller, "openSurah", Q_ARG(int, scene == QLatin1String("surah2") ? 2 : 78),
                            Q_ARG(int, 0));
  if (!d.waitFor([&d] { return d.item(QStringLiteral("pageFlickable")) != nullptr; })) return nullptr;
  d.settle(2000);
  return d.item(QStringLiteral("pageFlickable"));
}

int runScroll(Driver& d, const QString& scene, int rounds) {
  QQuickItem* flick = openScrollScene(d, scene);
  if (!flick) {
    std::fprintf(stderr, "Could not open %s.\n", qPrintable(scene));
    return 1;
  }
  constexpr int kNotches = 300;
  std::vector<double> fps, movedFps, frameMs, swapMs, busy;
  XTestInput xtest;
  if (xtest.usable()) {
    xtest.moveTo(d.window()->mapToGlobal(flick->mapToScene(QPointF(flick->width() / 2, flick->height() / 2))).toPoint());
    d.settle(200);
  }
  for (int round = 0; round < rounds; ++round) {
    int direction = -1;  // down the page
    int sent = 0;
    QEventLoop loop;
    QTimer notches;
    notches.setInterval(16);
    QObject::connect(&notches, &QTimer::timeout, &loop, [&] {
      // Turned round a screen before either end, so the page keeps moving.
      const qreal y = flick->property("contentY").toReal() - flick->property("originY").toReal();
      const qreal room = flick->property("contentHeight").toReal() - flick->height();
      if (direction < 0 && y > room - flick->height()) direction = 1;
      if (direction > 0 && y < flick->height()) direction = -1;
      if (xtest.usable())
        xtest.notch(direction);
      else
        d.wheel(flick, direction);
      if (++sent == kNotches) loop.quit();
    });
    // The frames that show the page somewhere new (a frame may also be drawn
    // for something else: a scroll bar, rows made after the move).
    int moved = 0;
    qreal lastY = flick->property("contentY").toReal();
    const auto sampling = QObject::connect(d.window(), &QQuickWindow::afterAnimating, flick, [&] {
      const qreal y = flick->property("contentY").toReal();
      if (y != lastY) ++moved;
      lastY = y;
    });
    const double start = nowMs();
    const double startCpu = guiThreadCpuMs();
    notches.start();
    loop.exec();
    notches.stop();
    const double end = nowMs();
    QObject::disconnect(sampling);
    const std::vector<Frame> drawn = framesBetween(start, end);
    fps.push_back(static_cast<double>(drawn.size()) / ((end - start) / 1000.0));
    movedFps.push_back(moved / ((end - start) / 1000.0));
    frameMs.push_back(medianSpanMs(start, end));
    busy.push_back((guiThreadCpuMs() - startCpu) / (end - start));
    for (const Frame& f : drawn) swapMs.push_back(f.swapMs);
    d.settle(1000);
  }
  figure("fps", median(fps));
  figure("moved_fps", median(movedFps));
  figure("frame_ms", median(frameMs));
  figure("swap_ms", median(swapMs));
  figure("gui_busy", median(busy));
  return 0;
}

int runMemory(Driver& d, int rounds) {
  struct Stop {
    const char* key;
    const char* view;
    const char* figure;
    std::vector<double> returns;
  };
  std::vector<Stop> stops = {{"read_quran", "quranScreen", "return_quran_ms", {}},
                             {"duas", "duasView", "return_duas_ms", {}},
                             {"prayer_times", "salahScreen", "return_prayer_ms", {}},
                             {"athkaar", "athkaarSectionView", "return_athkaar_ms", {}}};
  d.settle(1000);
  figure("home_rss_mb", residentMb());
  for (int round = 0; round < rounds; ++round) {
    for (Stop& stop : stops) {
      const Sample s = go(d, stop.key, stop.view, 1000);
      if (!s.ok) {
        std::fprintf(stderr, "The section %s never showed.\n", stop.key);
        return 1;
      }
      // The first visit makes the section's types: the later ones are returns.
      if (round > 0) stop.returns.push_back(s.wallMs);
      if (qEnvironmentVariableIsSet("KALTOR_BENCH_MEMORY_STEPS"))
        std::fprintf(stderr, "round %d, %s: RSS %.1f MB, anonymous %.1f MB\n", round, stop.key,
                     procMb("smaps_rollup", "Rss"), procMb("smaps_rollup", "Anonymous"));
    }
  }
  d.settle(1000);
  if (qEnvironmentVariableIsSet("KALTOR_BENCH_SMAPS")) {
    QFile in(QStringLiteral("/proc/self/smaps")), out(qEnvironmentVariable("KALTOR_BENCH_SMAPS"));
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) out.write(in.readAll());
  }
  figure("rss_mb", procMb("smaps_rollup", "Rss"));
  figure("pss_mb", procMb("smaps_rollup", "Pss"));
  figure("anon_mb", procMb("smaps_rollup", "Anonymous"));
  figure("peak_rss_mb", procMb("status", "VmHWM"));
  for (const Stop& stop : stops) figure(stop.figure, median(stop.returns));
  return 0;
}

int runStart(Driver& d) {
  d.settle(8000);
  figure("rss_mb", procMb("smaps_rollup", "Rss"));
  figure("pss_mb", procMb("smaps_rollup", "Pss"));
  figure("peak_rss_mb", procMb("status", "VmHWM"));
  return 0;
}

int runSurahOpen(Driver& d) {
  if (!go(d, "read_quran", "quranScreen", 1000).ok) return 1;
  QQuickItem* row = nullptr;
  QQuickItem* index = d.item(QStringLiteral("surahIndex"));
  if (index) {
    // The index row of surah 2: the delegate whose number is 2.
    QQuickItem* content = index->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* entry : content ? content->childItems() : QList<QQuickItem*>{}) {
      if (entry->property("number").toInt() == 2 && !entry->property("header").toBool()) row = entry;
    }
  }
  if (!row) {
    std::fprintf(stderr, "No index row of surah 2.\n");
    return 1;
  }
  const Sample open = d.measure([&] { d.click(row); }, [&d] {
    QQuickItem* verses = findType(d.item(QStringLiteral("pageFlickable")), "kaltor::VerseTextItem");
    return verses && verses->property("tilePaintCount").toInt() > 0;
  });
  if (!open.ok) {
    std::fprintf(stderr, "Surah 2 was never drawn.\n");
    return 1;
  }
  figure("open_ms", open.wallMs);
  figure("open_cpu_ms", open.cpuMs);
  return 0;
}

// The yardstick's content: the shipped files' text and the surahs (number,
// name from the file name, verses) of the program's assets.
void giveContent(QQmlContext* context, const QString& assets) {
  const auto text = [&](const char* name) {
    QFile file(assets + QStringLiteral("/json/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  context->setContextProperty(QStringLiteral("athkaarJson"), text("athkaar-morning.json"));
  context->setContextProperty(QStringLiteral("duasJson"), text("duas.json"));
  QVariantList surahs;
  QStringList files = QDir(assets + QStringLiteral("/txt")).entryList({QStringLiteral("*.txt")}, QDir::Files);
  files.sort();
  for (const QString& name : files) {
    QFile file(assets + QStringLiteral("/txt/") + name);
    const int verses = file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count('\n')) : 0;
    const QString base = name.chopped(4);
    surahs.append(QVariantMap{{QStringLiteral("number"), base.left(3).toInt()},
                              {QStringLiteral("name"), base.mid(4).replace(u'_', u' ')},
                              {QStringLiteral("verses"), verses}});
  }
  context->setContextProperty(QStringLiteral("surahs"), surahs);
}

void loadFonts(const QString& assets) {
  QDirIterator it(assets + QStringLiteral("/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf"),
                                                      QStringLiteral("*.woff2")});
  while (it.hasNext()) QFontDatabase::addApplicationFont(it.next());
}

}  // namespace

int main(int argc, char** argv) {
  kaltor_host::markMainEntered();
  guiThread = pthread_self();
  benchClock().start();
  bool homeOnly = false;
  bool anchor = false;
  bool guidesSeen = true;
  QString scenario;
  QString keptHome;
  int rounds = 3;
  int memoryRounds = 5;
  int width = 1280;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--home") == 0)
      homeOnly = true;
    else if (std::strcmp(argv[i], "--anchor") == 0)
      anchor = true;
    else if (std::strcmp(argv[i], "--guides-unseen") == 0)
      guidesSeen = false;
    else if (std::strcmp(argv[i], "--scenario") == 0 && i + 1 < argc)
      scenario = QString::fromLocal8Bit(argv[++i]);
    else if (std::strcmp(argv[i], "--keep-home") == 0 && i + 1 < argc)
      keptHome = QString::fromLocal8Bit(argv[++i]);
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
  const QString homeFolder = homeOnly && !qEnvironmentVariableIsEmpty("HOME") ? qEnvironmentVariable("HOME")
                             : !keptHome.isEmpty()                             ? keptHome
                                                                               : ownHome.path();
  prepareHome(homeFolder, guidesSeen,
              scenario == QLatin1String("juz30") ? QByteArray(R"("quran_reader_juz_mode": true)") : QByteArray());
  if (!scenario.isEmpty()) logFrames();

  // KALTOR_STARTUP_BIN_DIR names another build's bin folder whose
  // application library to measure (a build of an earlier commit, say).
  const std::string bin = qEnvironmentVariableIsEmpty("KALTOR_STARTUP_BIN_DIR")
                              ? std::string(KALTOR_BIN_DIR)
                              : qEnvironmentVariable("KALTOR_STARTUP_BIN_DIR").toStdString();
  const std::string assets = bin + "/data/app_assets";

  std::unique_ptr<QGuiApplication> anchorApp;
  std::unique_ptr<QQuickView> anchorView;
  UiViewControllerRef controller = nullptr;
  QQuickWindow* window = nullptr;
  if (anchor) {
    anchorApp = std::make_unique<QGuiApplication>(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The content as the program ships it.
    const QString content = QString::fromStdString(assets) + QStringLiteral("/assets");
    loadFonts(content);
    anchorView = std::make_unique<QQuickView>();
    anchorView->setTitle(QStringLiteral("Plain pages"));
    anchorView->setResizeMode(QQuickView::SizeRootObjectToView);
    anchorView->resize(width, 800);
    giveContent(anchorView->rootContext(), content);
    anchorView->setSource(QUrl(QStringLiteral("qrc:/plain_pages.qml")));
    if (anchorView->status() != QQuickView::Ready) return 1;
    window = anchorView.get();
  } else {
    const std::string icu = bin + "/data/icudtl.dat";
    const std::string library = bin + "/data/app.so";
    UiEngineProperties properties{};
    properties.struct_size = sizeof properties;
    properties.assets_path = assets.c_str();
    properties.icu_data_path = icu.c_str();
    properties.app_library_path = library.c_str();
    controller = UiViewControllerCreate(width, 800, &properties);
    if (!controller) return 1;
    UiEngineRef engine = UiViewControllerGetEngine(controller);
    UiViewRef view = UiViewControllerGetView(controller);
    for (const auto& plugin : kaltor_host::kNativePlugins) {
      if (!plugin.name) break;
      if (UiPluginRegistrarRef registrar = UiEngineGetPluginRegistrar(engine, plugin.name))
        plugin.registerWithRegistrar(registrar);
    }
    window = qobject_cast<QQuickWindow*>(static_cast<QWindow*>(UiViewGetNativeWindow(view)));
    if (!window) return 1;
    UiViewSetTitle(view, "Kaltor");
  }
  Driver driver(window);
  if (anchor) {
    anchorView->show();
  } else {
    UiViewShow(UiViewControllerGetView(controller));
    UiViewControllerForceRedraw(controller);
  }

  const Sample home = driver.measure(
      [] {},
      [&driver, anchor] {
        return anchor ? shownSection(driver) != nullptr : currentPageName(driver) == QLatin1String("mainScreen");
      },
      60000);
  if (!home.ok) {
    std::fprintf(stderr, "The home screen never showed.\n");
    return 1;
  }
  int status = 0;
  if (homeOnly) {
    std::fprintf(stderr, "startup: home after %.0f ms, GUI thread CPU %.0f ms\n", home.sinceStartMs, home.totalCpuMs);
    std::fflush(stderr);
  } else if (scenario.isEmpty()) {
    driver.settle(1500);
    status = runScreens(driver, rounds, memoryRounds, width);
  } else if (scenario == QLatin1String("start")) {
    status = runStart(driver);
  } else {
    driver.settle(1500);
    if (scenario == QLatin1String("duas"))
      status = runDuasFrames(driver, rounds);
    else if (scenario == QLatin1String("index") || scenario == QLatin1String("surah2") ||
             scenario == QLatin1String("juz30"))
      status = runScroll(driver, scenario, rounds);
    else if (scenario == QLatin1String("memory"))
      status = runMemory(driver, rounds);
    else if (scenario == QLatin1String("surah2-open"))
      status = runSurahOpen(driver);
    else {
      std::fprintf(stderr, "Unknown scenario %s.\n", qPrintable(scenario));
      status = 2;
    }
  }
  // Ends as the program does at a clean quit (what it keeps is written then).
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  QCoreApplication::exec();
  if (controller) UiViewControllerDestroy(controller);
  return status;
}
