// Log, clipboard and haptics.
#include "platform/clipboard.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "test_support.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

TEST(Log, FailureLinesNameTheOperationAndGoToTheKaltorCategory) {
  // The capture is set up before the two calls so that their lines land in it.
  test::LogCapture log;
  logOperationError(QStringLiteral("DuaCollectionsService.addDua"), QStringLiteral("disk full"));
  logInfo(QStringLiteral("plain"));
  // The whole list is compared, so an extra line, a missing one or a swapped order fails as well.
  EXPECT_EQ(log.lines(), QStringList({"DuaCollectionsService.addDua error: disk full", "plain"}));
}

TEST(Clipboard, CopiesTheTextToTheSystemClipboard) {
  Clipboard clipboard;
  // The null QString stands for empty text: it has to replace "before" rather than be skipped.
  for (const QString& text : {QStringLiteral(u"اللَّهُمَّ\nO Allah"), QString()}) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    clipboard.copyText(text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
  }
}

TEST(Haptics, TapAndSignalAreTwoKindsAndTheDesktopIgnoresBoth) {
  RecordingHaptics recording;
  recording.tapPulse();
  recording.signalPulse();
  recording.tapPulse();
  EXPECT_EQ(recording.pulses(),
            QList<Haptics::Pulse>({Haptics::Pulse::tap, Haptics::Pulse::signal, Haptics::Pulse::tap}));

  // Nothing can be observed here; the test passes when both calls return.
  DesktopHaptics desktop;
  desktop.tapPulse();
  desktop.signalPulse();
}

}  // namespace
}  // namespace kaltor
