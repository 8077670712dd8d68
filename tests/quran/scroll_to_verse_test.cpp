/*
 * Drives the scroll-to-verse logic without a real page: a fake subclass answers its questions
 * about layout and records the jumps it asks for. The tests set the inputs, mark the page ready,
 * run the event loop and then compare the recorded jumps and the number of done signals. One run
 * ends in one done signal, whether or not it jumped, and only a reset starts another.
 */
#include "quran/scroll_to_verse.h"

#include "test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

namespace kaltor {
namespace {

// Scroll-to-verse over a scripted page: verse k's first line sits at
// 100 * k px in the content.
class FakeScroll : public ScrollToVerse {
 public:
  bool position = true;
  int presentAfterAttempts = 0;  // the paragraph appears after this many tries
  double extent = 10000;
  QList<double> jumps;

 protected:
  bool hasPosition() const override { return position; }
  // Depends on tries_, which the fake never advances itself; a test that wants a late paragraph
  // must copy attempts() into it.
  bool paragraphPresent() const override { return tries_ >= presentAfterAttempts; }
  std::optional<qreal> verseContentY(int position) const override {
    // No paragraph means no coordinate, so the two answers can't contradict each other. The
    // parameter position hides the field of that name here.
    if (!paragraphPresent()) return std::nullopt;
    return 100.0 * position;
  }
  qreal maxExtent() const override { return extent; }
  void jumpTo(qreal offset) override { jumps.append(offset); }

 public:
  mutable int tries_ = 0;
};

// Retries may queue further events, so one pass could stop too early. The passes don't wait for
// new events, so 40 of them stay quick.
void settle() {
  for (int i = 0; i < 40; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct Case {
  const char* name;
  bool hasTarget;
  int target;
  int verseCount;
  double extent;
  int presentAfter;
  QList<double> jumps;
};

TEST(ScrollToVerseTest, AttemptsAndClamps) {
  // Expected jumps lie 16 px above the verse: verse 200 is at 20000, giving 19984. With extent
  // 5000 that is cut to 5000. Targets outside 1 to verseCount give no jump.
  const Case cases[] = {
      {"verse 200", true, 200, 286, 100000, 0, {19984}},
      {"verse 1", true, 1, 286, 100000, 0, {84}},
      {"clamped at the end", true, 200, 286, 5000, 0, {5000}},
      {"target 0", true, 0, 286, 100000, 0, {}},
      {"beyond the count", true, 287, 286, 100000, 0, {}},
      {"no target", false, 0, 286, 100000, 0, {}},
      {"no verses", true, 1, 0, 100000, 0, {}},
      {"paragraph after three retries", true, 5, 10, 100000, 3, {484}},
      {"paragraph never there", true, 5, 10, 100000, 99, {}},
  };
  for (const auto& c : cases) {
    FakeScroll s;
    s.extent = c.extent;
    s.presentAfterAttempts = c.presentAfter;
    int done = 0;
    QObject::connect(&s, &ScrollToVerse::done, [&] { ++done; });
    // Keeps the fake's counter in step with the real one. With presentAfter 3 the paragraph shows
    // up once attempts() reaches 3, and verse 5 is then scrolled to 484.
    QObject::connect(&s, &ScrollToVerse::attemptsChanged, [&] { s.tries_ = s.attempts(); });
    s.setHasTarget(c.hasTarget);
    s.setTargetVerse(c.target);
    s.setVerseCount(c.verseCount);
    // Set last, so that the run starts with target and count already in place; both signals are
    // connected before it.
    s.setReady(true);
    settle();
    EXPECT_EQ(s.jumps, c.jumps) << c.name;
    EXPECT_EQ(done, 1) << c.name;
    EXPECT_LE(s.attempts(), ScrollToVerse::kMaxRetries) << c.name;
    // Later changes of the inputs do not scroll again.
    s.setVerseCount(c.verseCount + 1);
    // In the "target 0" row this makes the target 1, a valid verse, and still nothing may scroll.
    s.setTargetVerse(c.target + 1);
    settle();
    EXPECT_EQ(done, 1) << c.name;
    EXPECT_EQ(s.jumps, c.jumps) << c.name;
  }
}

// A scripted page aimed at verse 3 of 10 that counts its done signals.
struct AimedPage {
  FakeScroll scroll;
  int done = 0;

  AimedPage() {
    QObject::connect(&scroll, &ScrollToVerse::done, [this] { ++done; });
    scroll.setHasTarget(true);
    scroll.setTargetVerse(3);
    scroll.setVerseCount(10);
  }
};

TEST(ScrollToVerseTest, ResetTriesTheNewPage) {
  AimedPage page;
  FakeScroll& s = page.scroll;
  s.setReady(true);
  settle();
  // The new target alone starts nothing; reset() does, and ready needn't be set again. Verse 3
  // gave 284, verse 7 gives 684.
  s.setTargetVerse(7);
  s.reset();
  settle();
  EXPECT_EQ(page.done, 2);
  EXPECT_EQ(s.jumps, (QList<double>{284, 684}));
}

TEST(ScrollToVerseTest, NothingBeforeThePageIsReady) {
  AimedPage page;
  FakeScroll& s = page.scroll;
  settle();
  EXPECT_EQ(page.done, 0);
  EXPECT_TRUE(s.jumps.isEmpty());
}

}  // namespace
}  // namespace kaltor
