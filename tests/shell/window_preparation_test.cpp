// The window's start state through the window-manager channel, with a real
// messenger and a scripted plug-in handler.
#include "shell/window_preparation.h"

#include "common_test_support.h"
#include "platform/window_manager.h"
#include "ui_channels.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

// Each row starts a scripted window in one state, runs the preparation against it and compares the
// whole ordered list of channel calls with the expected one. The handler both records the calls
// and plays the window, so a query's answer depends on the commands that came before it. Queries
// are in the list too, which means an extra, missing or reordered question fails the row just as a
// wrong command does.
TEST(WindowPreparationTest, LeavesSpecialStatesSizesCentresThenShows) {
  struct Row {
    const char* name;
    bool fullScreen, maximized, minimized;
    QStringList calls;
  };
  const QStringList head = {"ensureInitialized", "waitUntilReadyToShow", "isFullScreen"};
  const Row rows[] = {
      {"normal", false, false, false,
       head + QStringList{"isMaximized", "isMinimized", "setSize 1280x800", "center", "isMinimized", "show", "focus"}},
      {"maximized", false, true, false,
       head + QStringList{"isMaximized", "unmaximize", "isMinimized", "setSize 1280x800", "center", "isMinimized",
                          "show", "focus"}},
      {"full screen", true, false, false,
       head + QStringList{"setFullScreen false", "isMaximized", "isMinimized", "setSize 1280x800", "center",
                          "isMinimized", "show", "focus"}},
      {"minimized", false, false, true,
       head + QStringList{"isMaximized", "isMinimized", "restore", "setSize 1280x800", "center", "isMinimized", "show",
                          "focus"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ui::Messenger messenger;
    QStringList calls;
    // Working copies of the row's flags, changed by the commands. In the "minimized" row the first
    // isMinimized answers true, restore clears the flag, and the second isMinimized answers false.
    bool full = r.fullScreen, maximized = r.maximized, minimized = r.minimized;
    messenger.setHandler(
        "kaltor/window_manager", [&](const QString& method, const QVariant& args, const ui::MethodResult& result) {
          QString entry = method;
          if (method == "setSize") {
            const QVariantMap m = args.toMap();
            // A width or height missing from the map reads as 0, so it shows up as a mismatch such
            // as "setSize 0x800".
            entry += QStringLiteral(" %1x%2").arg(m.value("width").toInt()).arg(m.value("height").toInt());
          } else if (method == "setFullScreen") {
            // Takes the flag under either key, or from a bare argument: a plain bool gives an
            // empty map, so both lookups fall through to `args` itself.
            const bool v = args.toMap().value("isFullScreen", args.toMap().value("fullScreen", args)).toBool();
            entry += v ? " true" : " false";
            full = v;
          }
          calls << entry;
          if (method == "isFullScreen") return result.success(full);
          if (method == "isMaximized") return result.success(maximized);
          if (method == "isMinimized") return result.success(minimized);
          if (method == "unmaximize") maximized = false;
          if (method == "restore") minimized = false;
          result.success();
        });
    WindowManager manager(&messenger);
    WindowPreparation preparation(&manager);
    bool prepared = false, shown = false;
    preparation.run([&] { prepared = true; }, [&] { shown = true; });
    EXPECT_FALSE(prepared);  // replies always come later
    // A timeout here ends the whole test, so the remaining rows do not run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, test::kHangGuardMs));
    EXPECT_TRUE(prepared);
    EXPECT_EQ(calls, r.calls);
    EXPECT_FALSE(full || maximized || minimized);
  }
}

TEST(WindowPreparationTest, ADestroyedPreparationIsDroppedAndAMissingPluginStillEnds) {
  ui::Messenger messenger;  // no handler: every call answers "not implemented"
  WindowManager manager(&messenger);
  // Declared outside the inner block because the dropped preparation's callback refers to it and
  // must have a valid target if it runs late.
  bool droppedShown = false, shown = false;
  {
    auto* preparation = new WindowPreparation(&manager);
    preparation->run({}, [&] { droppedShown = true; });
    // Deleted before the event loop turns again, while replies to its run can still be pending.
    delete preparation;
  }
  // The replies to a later preparation come after those to the dropped one.
  WindowPreparation preparation(&manager);
  preparation.run({}, [&] { shown = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, test::kHangGuardMs));
  // Gives a late callback of the dropped preparation its chance to run before the flag is checked.
  test::drainEvents();
  EXPECT_FALSE(droppedShown);
}

}  // namespace
}  // namespace kaltor
