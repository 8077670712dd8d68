// View-controller creation against a real application library (the fixture)
// on the offscreen platform: start-up failures, the entry point's context,
// registrars, next-frame callbacks and the event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common_test_support.h"
#include "ui_channels.h"
#include "ui_engine.h"

namespace {

template <class Predicate>
bool waitFor(Predicate done) {
  return kaltor::test::waitUntil(done);
}

// Engine properties whose strings live as long as the object.
struct Properties {
  std::string library = KALTOR_FIXTURE_APP;
  std::string assets = "data/app_assets";
  std::string entry;
  // Kept apart from entry because a std::string cannot be null, and a null and an empty entry
  // point are separate inputs to test.
  bool entryIsNull = true;
  std::vector<std::string> arguments;

  // Fills the C struct with pointers into this object. The result is valid only while the object
  // lives and its strings and arguments stay unchanged, and another call rebuilds the argv that an
  // earlier result points to.
  UiEngineProperties get() {
    argv.clear();
    for (const auto& a : arguments) argv.push_back(a.c_str());
    UiEngineProperties p{};
    p.struct_size = sizeof p;
    p.assets_path = assets.c_str();
    p.icu_data_path = "data/icudtl.dat";
    p.app_library_path = library.c_str();
    p.entrypoint = entryIsNull ? nullptr : entry.c_str();
    p.entrypoint_argc = static_cast<int>(argv.size());
    // Without arguments the engine gets a null argv with a count of 0, not whatever data() gives
    // for an empty vector.
    p.entrypoint_argv = argv.empty() ? nullptr : argv.data();
    return p;
  }

 private:
  // Backs entrypoint_argv. As a local of get() it would be gone by the time the caller used the
  // struct.
  std::vector<const char*> argv;
};

struct ControllerDeleter {
  void operator()(UiViewController_* c) const { UiViewControllerDestroy(c); }
};
using Controller = std::unique_ptr<UiViewController_, ControllerDeleter>;

// Takes the properties by reference so that the strings behind the struct outlive the call. A
// failed creation gives an empty Controller, which is why the tests assert it before use.
Controller create(Properties& properties, int width = 400, int height = 300) {
  const UiEngineProperties p = properties.get();
  return Controller(UiViewControllerCreate(width, height, &p));
}

// On this platform the native window handle is a QWindow. It is borrowed from the controller and
// must not be used after the controller is gone. It is also the view on which the fixture records
// its properties.
QWindow* windowOf(const Controller& c) {
  return static_cast<QWindow*>(UiViewGetNativeWindow(UiViewControllerGetView(c.get())));
}

class ViewControllerTest : public ::testing::Test {
 protected:
};

// One start-up failure. An empty entry keeps the entry point null, and reason is a fragment that
// must appear in the error output.
struct FailureCase {
  const char* name;
  std::string library;  // "<fixture>", "<text>" or a path
  std::string entry;
  std::vector<std::string> arguments;
  int width;
  const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CreateFailureTest : public ViewControllerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CreateFailureTest, ReturnsNullAndSaysWhy) {
  const FailureCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Properties properties;
  // This file exists, so creation gets past the "does not exist" failure and stops at loading the
  // library.
  if (c.library == "<text>") {
    const QString path = dir.filePath("app.so");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared library\n");
    // Closing writes the buffered text out before the engine opens the file by its path.
    file.close();
    properties.library = path.toStdString();
  } else if (c.library != "<fixture>") {
    properties.library = c.library;
  }
  if (!c.entry.empty()) {
    properties.entry = c.entry;
    properties.entryIsNull = false;
  }
  properties.arguments = c.arguments;

  ::testing::internal::CaptureStderr();
  // The struct points into properties, so both stay in scope until creation has returned.
  const UiEngineProperties p = properties.get();
  UiViewControllerRef controller = UiViewControllerCreate(c.width, 300, &p);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(controller, nullptr);
  // Does nothing for the expected null, but releases the controller if creation succeeds against
  // expectation.
  UiViewControllerDestroy(controller);
  // The general message alone would also match a failure for the wrong reason, so the specific
  // fragment is checked after it.
  EXPECT_NE(err.find("Failed to create view controller."), std::string::npos) << err;
  EXPECT_NE(err.find(c.reason), std::string::npos) << err;
}

// Each case spoils one input of a setup that otherwise works. The "returned 3" case relies on the
// fixture returning 3 for --fail-entry, and the last one passes a width of 0 with the fixed height
// of 300.
INSTANTIATE_TEST_SUITE_P(
    Failures, CreateFailureTest,
    ::testing::Values(FailureCase{"missingAbsolute", "/nonexistent/kaltor/data/app.so", "", {}, 400, "does not exist"},
                      FailureCase{"missingRelative", "data/no_such_app.so", "", {}, 400, "does not exist"},
                      FailureCase{"notALibrary", "<text>", "", {}, 400, "cannot be loaded"},
                      FailureCase{
                          "missingEntryPoint", "<fixture>", "no_such_entry_point", {}, 400, "has no entry point"},
                      FailureCase{"entryPointFails", "<fixture>", "", {"--fail-entry"}, 400, "returned 3"},
                      FailureCase{"emptySize", "<fixture>", "", {}, 0, "not positive"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(ViewControllerTest, MissingPropertiesFailCleanly) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(UiViewControllerCreate(100, 100, nullptr), nullptr);
  UiEngineProperties tooSmall{};
  // Four bytes cannot hold the struct, so creation must refuse it by its size. The other fields
  // are zero as well.
  tooSmall.struct_size = 4;
  EXPECT_EQ(UiViewControllerCreate(100, 100, &tooSmall), nullptr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Failed to create view controller."), std::string::npos);
  // NULL everywhere is harmless.
  EXPECT_EQ(UiViewControllerGetEngine(nullptr), nullptr);
  EXPECT_EQ(UiViewControllerGetView(nullptr), nullptr);
  UiViewControllerForceRedraw(nullptr);
  UiViewControllerDestroy(nullptr);
  UiEngineSetNextFrameCallback(nullptr, nullptr, nullptr);
  UiEngineReloadSystemFonts(nullptr);
  EXPECT_EQ(UiViewGetNativeWindow(nullptr), nullptr);
  // A null engine gives 1, which differs from the 0 of a loop that ended because its window
  // closed.
  EXPECT_EQ(UiEngineRunEventLoop(nullptr), 1);
}

TEST_F(ViewControllerTest, EntryPointGetsArgumentsInOrderAssetsPathAndMaterialStyle) {
  struct EntryCase {
    const char* name;
    bool isNull;
    std::string entry;
  };
  // A null name, an empty one and the default name spelled out must all lead to the same entry
  // point.
  for (const EntryCase& e : {EntryCase{"null", true, ""}, EntryCase{"empty", false, ""},
                             EntryCase{"explicit", false, UI_APP_DEFAULT_ENTRY_POINT}}) {
    Properties properties;
    properties.entryIsNull = e.isNull;
    properties.entry = e.entry;
    // Covers order, UTF-8 beyond ASCII, embedded spaces and an empty argument. The empty one must
    // keep its place, so that "last one" is still the fifth.
    properties.arguments = {"first", "ünïcödé", "سلام عليكم", "", "last one"};
    Controller controller = create(properties);
    ASSERT_TRUE(controller) << e.name;
    QWindow* window = windowOf(controller);
    ASSERT_NE(window, nullptr);
    const QStringList expected{"first", QString::fromUtf8("ünïcödé"), QString::fromUtf8("سلام عليكم"), "", "last one"};
    EXPECT_EQ(window->property("fixtureArguments").toStringList(), expected) << e.name;
    EXPECT_EQ(window->property("fixtureStyle").toString(), "Material");
    // The relative assets path must arrive resolved against the application's directory, not the
    // working directory.
    EXPECT_EQ(window->property("fixtureAssetsPath").toString(),
              QDir(QCoreApplication::applicationDirPath()).filePath("data/app_assets"));
  }
}

TEST_F(ViewControllerTest, ViewSizeIsInDevicePixels) {
  Properties properties;
  Controller controller = create(properties, 640, 480);
  ASSERT_TRUE(controller);
  QWindow* window = windowOf(controller);
  const qreal ratio = window->devicePixelRatio();
  // The requested size is divided by the pixel ratio: 640x480 gives a window size of 320x240 at
  // ratio 2 and stays 640x480 at ratio 1.
  EXPECT_EQ(window->size(), QSize(qRound(640 / ratio), qRound(480 / ratio)));
  EXPECT_FALSE(window->isVisible()) << "the host decides when to show";
}

TEST_F(ViewControllerTest, RegistrarsExistOnlyForRunningEngines) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(UiEngineGetPluginRegistrar(nullptr, "window_manager"), nullptr);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot get plugin registrar on an engine that isn't running; call Run first."),
            std::string::npos);

  Properties properties;
  Controller controller = create(properties);
  ASSERT_TRUE(controller);
  UiEngineRef engine = UiViewControllerGetEngine(controller.get());
  UiPluginRegistrarRef a = UiEngineGetPluginRegistrar(engine, "window_manager");
  UiPluginRegistrarRef b = UiEngineGetPluginRegistrar(engine, "display_info");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // Asking again under the same name must return the same registrar, not a new one.
  EXPECT_EQ(UiEngineGetPluginRegistrar(engine, "window_manager"), a);
  EXPECT_EQ(ui::RegistrarPluginName(a), "window_manager");
  EXPECT_EQ(ui::RegistrarWindow(a), windowOf(controller));
  EXPECT_NE(ui::RegistrarMessenger(a), nullptr);
  // Registrars differ by plug-in but share one messenger, so the handlers of all plug-ins sit
  // where the application's calls arrive.
  EXPECT_EQ(ui::RegistrarMessenger(a), ui::RegistrarMessenger(b));

  // Ends the engine while its handle is kept, so the next lookup covers an engine that has
  // stopped, not a null one.
  controller.reset();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(UiEngineGetPluginRegistrar(engine, "window_manager"), nullptr);
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("call Run first."), std::string::npos);
}

TEST_F(ViewControllerTest, NextFrameCallbackFiresOnceAndALaterOneReplacesIt) {
  Properties properties;
  Controller controller = create(properties);
  ASSERT_TRUE(controller);
  UiEngineRef engine = UiViewControllerGetEngine(controller.get());
  struct Count {
    int calls = 0;
    // Static, to fit the C callback type. The counter comes back through the user-data pointer.
    static void hit(void* self) { ++static_cast<Count*>(self)->calls; }
  } replaced, first, second;

  // Both callbacks are set before the window is shown, so no frame can use up the first one before
  // the second replaces it.
  UiEngineSetNextFrameCallback(engine, &Count::hit, &replaced);
  UiEngineSetNextFrameCallback(engine, &Count::hit, &first);
  UiViewShow(UiViewControllerGetView(controller.get()));
  ASSERT_TRUE(waitFor([&] { return first.calls > 0; }));

  // Another frame is needed for the next callback; the first stays spent.
  UiEngineSetNextFrameCallback(engine, &Count::hit, &second);
  // The scene does not change by itself, so a redraw is forced to get the frame that the second
  // callback waits for.
  UiViewControllerForceRedraw(controller.get());
  ASSERT_TRUE(waitFor([&] { return second.calls > 0; }));
  UiViewControllerForceRedraw(controller.get());
  // Gives spent callbacks a chance to fire again after the extra redraw. The passes are limited to
  // 20 ms each, because there is no event to wait for when nothing should happen.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(replaced.calls, 0);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
}

TEST_F(ViewControllerTest, EventLoopEndsWhenTheWindowCloses) {
  Properties properties;
  // Makes the fixture close its own window after the first frame, which is what lets the event
  // loop below return.
  properties.arguments = {"--close-after-first-frame"};
  Controller controller = create(properties);
  ASSERT_TRUE(controller);
  UiViewRef view = UiViewControllerGetView(controller.get());
  UiViewSetTitle(view, "Kaltor");
  EXPECT_EQ(windowOf(controller)->title(), "Kaltor");
  // The window must be shown before the loop starts, since the fixture closes it only once a frame
  // has been drawn.
  UiViewShow(view);
  EXPECT_EQ(UiEngineRunEventLoop(UiViewControllerGetEngine(controller.get())), 0);
  EXPECT_FALSE(windowOf(controller)->isVisible());
}

TEST_F(ViewControllerTest, DpiFollowsTheScreenScaleAndNoWindowMessagesAreClaimed) {
  QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_NE(primary, nullptr);
  // The scale is relative to 96 dpi: a ratio of 1 gives 96, 1.5 gives 144 and 2 gives 192. A null
  // monitor stands for the primary screen.
  const auto expected = static_cast<unsigned>(std::lround(96 * primary->devicePixelRatio()));
  EXPECT_EQ(UiEngineGetDpiForMonitor(nullptr), expected);
  for (QScreen* screen : QGuiApplication::screens())
    EXPECT_EQ(UiEngineGetDpiForMonitor(screen), static_cast<unsigned>(std::lround(96 * screen->devicePixelRatio())));

  Properties properties;
  Controller controller = create(properties);
  ASSERT_TRUE(controller);
  // An arbitrary starting value that shows whether an unclaimed message leaves the caller's result
  // alone.
  intptr_t result = 42;
  for (unsigned message : {0x0002u /*destroy*/, 0x0005u /*size*/, 0x001Du /*font change*/})
    EXPECT_FALSE(
        UiViewControllerHandleTopLevelWindowProc(controller.get(), windowOf(controller), message, 0, 0, &result));
  EXPECT_EQ(result, 42);

  // A font-list reload keeps the view drawing.
  UiEngineRef engine = UiViewControllerGetEngine(controller.get());
  UiEngineReloadSystemFonts(engine);
  int frames = 0;
  // The lambda captures nothing, so it converts to a plain function pointer, and the counter
  // travels as user data.
  UiEngineSetNextFrameCallback(
      engine, [](void* n) { ++*static_cast<int*>(n); }, &frames);
  UiViewShow(UiViewControllerGetView(controller.get()));
  EXPECT_TRUE(waitFor([&] { return frames == 1; }));
}

}  // namespace
