// The window-manager plug-in on a real offscreen window, through the typed
// client the application uses.
#include <QScreen>
#include <QVariantMap>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/window_manager.h"
#include "plugin_test_support.h"

namespace {

using plugin_test::await;
using Kind = ui::MethodResponse::Kind;

// The fixture drives a real window through the typed client and checks what the client reports, in
// places against the QWindow itself. Its helpers turn callback replies into return values by
// running events until an optional is filled. State tests take their commands as member pointers,
// while malformed arguments and unknown methods go through the raw channel call, where the
// response kind and error code are visible. The last two tests need no engine: they give the
// client a messenger of their own, with no handler or with one that answers nonsense.
class WindowManagerPluginTest : public plugin_test::EngineFixture {
 protected:
  // The base SetUp has to run first, because messenger is null until the engine exists.
  void SetUp() override {
    EngineFixture::SetUp();
    client.emplace(messenger);
  }

  // False covers both a reply that never came and one that reported failure, so callers need a
  // single check.
  bool done(void (kaltor::WindowManager::*command)(kaltor::WindowManager::Done, QObject*)) {
    std::optional<bool> ok;
    ((*client).*command)([&](bool r) { ok = r; }, nullptr);
    return await(ok) && *ok;
  }
  std::optional<bool> ask(void (kaltor::WindowManager::*query)(kaltor::WindowManager::BoolReply, QObject*)) {
    // The outer optional says that a reply arrived, the inner one is the reply. With one level, an
    // answer of nullopt would look like no answer and await would run to its deadline.
    std::optional<std::optional<bool>> answer;
    ((*client).*query)([&](std::optional<bool> r) { answer = r; }, nullptr);
    return await(answer) ? *answer : std::nullopt;
  }
  std::optional<QSize> size() {
    std::optional<std::optional<QSize>> answer;
    client->getSize([&](std::optional<QSize> r) { answer = r; });
    return await(answer) ? *answer : std::nullopt;
  }
  std::optional<QRect> bounds() {
    std::optional<std::optional<QRect>> answer;
    client->getBounds([&](std::optional<QRect> r) { answer = r; });
    return await(answer) ? *answer : std::nullopt;
  }

  // Optional because the client needs the messenger, which is known only in SetUp, after the
  // fixture is constructed.
  std::optional<kaltor::WindowManager> client;
};

TEST_F(WindowManagerPluginTest, SizeAndBoundsRoundTripInLogicalPixels) {
  // Each size is read back through the client and from the QWindow, so matching errors in the
  // setter and getter cannot cancel out. 1 x 1 is the smallest size with an area; zero is among
  // the refused arguments below.
  for (const QSize wanted : {QSize(640, 480), QSize(1280, 800), QSize(1, 1), QSize(1500, 1000)}) {
    std::optional<bool> ok;
    client->setSize(wanted, [&](bool r) { ok = r; });
    ASSERT_TRUE(await(ok));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(size(), wanted);
    EXPECT_EQ(window->size(), wanted);
  }
  // Positions well inside the screen: a window system may move a frame that
  // would leave it.
  for (const QRect wanted : {QRect(10, 20, 800, 600), QRect(100, 50, 1024, 768), QRect(300, 30, 300, 200)}) {
    std::optional<bool> ok;
    client->setBounds(wanted, [&](bool r) { ok = r; });
    ASSERT_TRUE(await(ok));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(bounds(), wanted);
  }
}

TEST_F(WindowManagerPluginTest, CenterPutsTheWindowInTheMiddleOfItsScreen) {
  std::optional<bool> ok;
  // Starts near the corner, so that center has to move the window for the test to pass.
  client->setBounds(QRect(3, 4, 800, 600), [&](bool r) { ok = r; });
  ASSERT_TRUE(await(ok));
  ASSERT_TRUE(done(&kaltor::WindowManager::center));
  const QRect available = window->screen()->availableGeometry();
  const auto b = bounds();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->size(), QSize(800, 600));
  // QRect::center() rounds to whole pixels, so a centred window can be one off. On a width of 1367
  // the screen's centre is 683, while an 800 wide window placed at (1367 - 800) / 2 = 283 has its
  // centre at 682.
  EXPECT_LE(std::abs(b->center().x() - available.center().x()), 1);
  EXPECT_LE(std::abs(b->center().y() - available.center().y()), 1);
}

// One window state as the command that enters it, the query that reports it and the command that
// leaves it, so that one test body serves each state.
struct StateCase {
  const char* name;
  void (kaltor::WindowManager::*enter)(kaltor::WindowManager::Done, QObject*);
  void (kaltor::WindowManager::*query)(kaltor::WindowManager::BoolReply, QObject*);
  void (kaltor::WindowManager::*leave)(kaltor::WindowManager::Done, QObject*);
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface rather than TestWithParam, since the fixture already derives from Test and a
// second Test base would be ambiguous.
class WindowStateTest : public WindowManagerPluginTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(WindowStateTest, EntersAndLeavesTheState) {
  const StateCase& c = GetParam();
  // An empty optional does not equal false, so a lost or failed answer fails here too. Starting
  // from false also shows that the later true comes from the enter command.
  EXPECT_EQ(ask(c.query), false);
  ASSERT_TRUE(done(c.enter));
  EXPECT_EQ(ask(c.query), true);
  ASSERT_TRUE(done(c.leave));
  EXPECT_EQ(ask(c.query), false);
  // Stricter than the query: no other state may be left behind either.
  EXPECT_EQ(window->windowStates(), Qt::WindowNoState);
}

INSTANTIATE_TEST_SUITE_P(
    States, WindowStateTest,
    ::testing::Values(StateCase{"maximized", &kaltor::WindowManager::maximize, &kaltor::WindowManager::isMaximized,
                                &kaltor::WindowManager::unmaximize},
                      StateCase{"minimized", &kaltor::WindowManager::minimize, &kaltor::WindowManager::isMinimized,
                                &kaltor::WindowManager::restore}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

// Not a StateCase, because setFullScreen takes the wanted state as an argument and does not fit
// the member pointer types there.
TEST_F(WindowManagerPluginTest, FullScreenIsEnteredAndLeft) {
  EXPECT_EQ(ask(&kaltor::WindowManager::isFullScreen), false);
  for (const bool on : {true, false}) {
    std::optional<bool> ok;
    client->setFullScreen(on, [&](bool r) { ok = r; });
    ASSERT_TRUE(await(ok));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(ask(&kaltor::WindowManager::isFullScreen), on);
  }
  EXPECT_EQ(window->windowStates(), Qt::WindowNoState);
}

// The base SetUp has already shown the window, so the visibility check means that none of these
// commands hid it.
TEST_F(WindowManagerPluginTest, PlainCommandsSucceed) {
  for (auto command : {&kaltor::WindowManager::ensureInitialized, &kaltor::WindowManager::waitUntilReadyToShow,
                       &kaltor::WindowManager::show, &kaltor::WindowManager::focus})
    EXPECT_TRUE(done(command));
  EXPECT_TRUE(window->isVisible());
}

struct BadArgsCase {
  const char* name;
  const char* method;
  QVariant arguments;
};

void PrintTo(const BadArgsCase& c, std::ostream* os) { *os << c.name; }

// Built on the engine fixture directly: the typed client is not needed, as the arguments are sent
// raw.
class WindowManagerBadArgsTest : public plugin_test::EngineFixture,
                                 public ::testing::WithParamInterface<BadArgsCase> {};

TEST_P(WindowManagerBadArgsTest, AnswersBadArgsAndLeavesTheWindowAlone) {
  // Taken before the call, so that a handler which changes the window first and refuses afterwards
  // is caught.
  const QRect before = window->geometry();
  const Qt::WindowStates states = window->windowStates();
  const ui::MethodResponse r = call("kaltor/window_manager", GetParam().method, GetParam().arguments);
  EXPECT_EQ(r.kind, Kind::Error);
  EXPECT_EQ(r.errorCode, "bad_args");
  EXPECT_EQ(window->geometry(), before);
  EXPECT_EQ(window->windowStates(), states);
}

// Each ordered comparison with NaN is false, so a range check that only asks whether a value is
// too small or too large would let it pass.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Several values would survive a QVariant conversion: the text "640" becomes 640, true becomes 1
// and the number 1 becomes true. These cases therefore demand a check of the type itself. 1e12 is
// beyond the range of int.
INSTANTIATE_TEST_SUITE_P(
    BadArgs, WindowManagerBadArgsTest,
    ::testing::Values(
        BadArgsCase{"sizeMissing", "setSize", QVariant()},
        BadArgsCase{"sizeNotAMap", "setSize", QVariantList{640, 480}},
        BadArgsCase{"sizeWidthIsText", "setSize", QVariantMap{{"width", "640"}, {"height", 480}}},
        BadArgsCase{"sizeHeightMissing", "setSize", QVariantMap{{"width", 640}}},
        BadArgsCase{"sizeZero", "setSize", QVariantMap{{"width", 0}, {"height", 480}}},
        BadArgsCase{"sizeNegative", "setSize", QVariantMap{{"width", 640}, {"height", -1}}},
        BadArgsCase{"sizeNaN", "setSize", QVariantMap{{"width", kNaN}, {"height", 480}}},
        BadArgsCase{"sizeHuge", "setSize", QVariantMap{{"width", 1e12}, {"height", 480}}},
        BadArgsCase{"boundsWithoutX", "setBounds", QVariantMap{{"y", 0}, {"width", 640}, {"height", 480}}},
        BadArgsCase{"boundsXIsBool", "setBounds", QVariantMap{{"x", true}, {"y", 0}, {"width", 640}, {"height", 480}}},
        BadArgsCase{"fullScreenText", "setFullScreen", QVariant("yes")},
        BadArgsCase{"fullScreenNumber", "setFullScreen", QVariant(1)}),
    [](const ::testing::TestParamInfo<BadArgsCase>& info) { return info.param.name; });

// Both channels have a registered plug-in, so NotImplemented concerns the method and not a missing
// handler.
TEST_F(WindowManagerPluginTest, UnknownMethodAnswersNotImplemented) {
  EXPECT_EQ(call("kaltor/window_manager", "setAlwaysOnTop", true).kind, Kind::NotImplemented);
  EXPECT_EQ(call("kaltor/display_info", "getCursorScreenPoint").kind, Kind::NotImplemented);
}

// With no handler on the messenger, each callback must still run, or the caller would wait for
// ever. A command reports false and a query nullopt.
TEST(WindowManagerClientTest, WithoutThePluginEveryAnswerIsAFailure) {
  ui::Messenger bare;
  kaltor::WindowManager client(&bare);
  std::optional<bool> done;
  std::optional<std::optional<bool>> state;
  std::optional<std::optional<QSize>> size;
  std::optional<std::optional<QRect>> bounds;
  client.maximize([&](bool ok) { done = ok; });
  client.isMaximized([&](std::optional<bool> r) { state = r; });
  client.getSize([&](std::optional<QSize> r) { size = r; });
  client.getBounds([&](std::optional<QRect> r) { bounds = r; });
  ASSERT_TRUE(await(done) && await(state) && await(size) && await(bounds));
  EXPECT_FALSE(*done);
  EXPECT_FALSE(state->has_value());
  EXPECT_FALSE(size->has_value());
  EXPECT_FALSE(bounds->has_value());
}

// The handler reports success each time, so the client can notice the problem only by checking the
// value: text for a bool, text for a width, and bounds without y.
TEST(WindowManagerClientTest, UnreadableAnswersAreFailures) {
  ui::Messenger messenger;
  // A plug-in that answers with the wrong shapes.
  messenger.setHandler("kaltor/window_manager", [](const QString& method, const QVariant&, const ui::MethodResult& r) {
    if (method == "isMaximized")
      r.success("true");
    else if (method == "getSize")
      r.success(QVariantMap{{"width", "800"}, {"height", 600}});
    else
      r.success(QVariantMap{{"x", 1}, {"width", 800}, {"height", 600}});
  });
  kaltor::WindowManager client(&messenger);
  std::optional<std::optional<bool>> state;
  std::optional<std::optional<QSize>> size;
  std::optional<std::optional<QRect>> bounds;
  client.isMaximized([&](std::optional<bool> r) { state = r; });
  client.getSize([&](std::optional<QSize> r) { size = r; });
  client.getBounds([&](std::optional<QRect> r) { bounds = r; });
  ASSERT_TRUE(await(state) && await(size) && await(bounds));
  // The outer optionals were checked above; these lines look at the inner ones, where nullopt
  // marks an unreadable answer.
  EXPECT_FALSE(state->has_value());
  EXPECT_FALSE(size->has_value());
  EXPECT_FALSE(bounds->has_value());
}

}  // namespace
