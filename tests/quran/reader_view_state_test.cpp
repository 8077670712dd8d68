/*
 * These tests check the reader's view state without a window: when the top bar hides, how often
 * outputs are refreshed, the time left, and the current verse and juz. A subclass supplies the
 * scroll position, the paragraphs and the clock from plain fields. A test sets those fields and
 * then calls a scroll or refresh method; the outputs follow from that call, not from the
 * assignment. The verse lookup is also tested alone, through a static function that takes all its
 * input as arguments.
 */
#include "quran/quran_reader_view_state.h"

#include "test_app.h"

#include <gtest/gtest.h>

namespace kaltor {
namespace {

// The view state over a scripted page and clock.
class FakeViewState : public QuranReaderViewState {
 public:
  FakeViewState() {
    // The clock reads nowMs at each call, so a test moves time on by assigning the field.
    setClock([this] { return nowMs; });
  }
  // The values are, in order: whether there is a position, the offset, the largest offset and the
  // view's height.
  Scroll page;
  QList<Paragraph> paras;
  qint64 nowMs = 1000;

 protected:
  Scroll scroll() const override { return page; }
  QList<Paragraph> paragraphs() const override { return paras; }
};

TEST(ReaderViewStateTest, ChromeHidingOnNarrowWindows) {
  struct Step {
    double pixels;
    bool hidden;
  };
  // Sub-pixel moves (offset rounding) change nothing; slow moves add up.
  const QList<Step> steps{{50, false},   {90, true},   {120, true},    {119, false},   {200, true},  {200, true},
                          {15, false},   {81, true},   {20, false},    {21, false},    {300, true},  {299.6, true},
                          {300.4, true}, {100, false}, {100.5, false}, {100.9, false}, {101.2, true}};
  FakeViewState s;
  s.setNarrow(true);
  for (const auto& step : steps) {
    s.onScrollNotification(step.pixels);
    EXPECT_EQ(s.chromeHidden(), step.hidden) << step.pixels;
  }
  // Wide windows never hide the bar.
  FakeViewState wide;
  wide.onScrollNotification(500);
  wide.onScrollNotification(900);
  EXPECT_FALSE(wide.chromeHidden());
  // A stop of autoscroll shows it again.
  s.page = {true, 300.9, 5000, 600};
  s.onScrollNotification(300.0);
  s.onScrollNotification(300.9);  // under a pixel: not taken as the last offset
  ASSERT_TRUE(s.chromeHidden());
  // Showing the bar must also take the page's offset, 300.9, as the last one. Measured from the
  // older 300.0, the next call at 301.0 would be a full pixel down and hide the bar again.
  s.showChrome();
  EXPECT_FALSE(s.chromeHidden());
  s.onScrollNotification(301.0);  // the view rounding its offset as the bar returns
  EXPECT_FALSE(s.chromeHidden());
}

TEST(ReaderViewStateTest, ThrottleWithOneTrailingRefresh) {
  FakeViewState s;
  s.page = {true, 0, 1000, 600};
  s.onScroll();  // first: refresh at once
  EXPECT_EQ(s.refreshCount(), 1);
  EXPECT_TRUE(s.readingTracked());
  struct Step {
    qint64 at;
    int refreshes;
    bool trailing;
  };
  // The refresh at 1000 blocks others for 85 ms: 1084 is still too early, and 1085 refreshes and
  // clears the pending one. The call at 1100 falls inside the next 85 ms and leaves one pending
  // again.
  const Step steps[] = {{1010, 1, true}, {1050, 1, true}, {1084, 1, true}, {1085, 2, false}, {1100, 2, true}};
  for (const auto& step : steps) {
    s.nowMs = step.at;
    s.page.offset = static_cast<double>(step.at - 1000);
    s.onScroll();
    EXPECT_EQ(s.refreshCount(), step.refreshes) << step.at;
    EXPECT_EQ(s.trailingPending(), step.trailing) << step.at;
  }
  // The burst ends: the trailing refresh brings the outputs up to date.
  s.nowMs = 1170;
  s.page.offset = 500;
  s.trailingRefresh();
  EXPECT_EQ(s.refreshCount(), 3);
  EXPECT_FALSE(s.trailingPending());
  EXPECT_DOUBLE_EQ(s.progress(), 0.5);
  // Fast scrolling over one second refreshes at most about twelve times.
  FakeViewState fast;
  fast.page = {true, 0, 10000, 600};
  // With a scroll every 4 ms, the first one at least 85 ms after a refresh comes at 88 ms.
  // Refreshes thus fall at 0, 88, up to 968, twelve in all.
  for (int ms = 0; ms <= 1000; ms += 4) {
    fast.nowMs = 5000 + ms;
    fast.page.offset = ms;
    fast.onScroll();
  }
  EXPECT_LE(fast.refreshCount(), 12);
  EXPECT_GE(fast.refreshCount(), 11);
}

TEST(ReaderViewStateTest, ReadingStartIsTakenOnceAtTheFirstScrollWithContent) {
  FakeViewState s;
  s.page = {true, 0, 0, 600};  // nothing to scroll yet
  s.onScroll();
  EXPECT_FALSE(s.readingTracked());
  s.nowMs = 2000;
  // Tracking must start from this offset and time. Counted from offset 0, the speed would be 28
  // px/s and the time left about 31 s.
  s.page = {true, 40, 1000, 600};
  s.onScroll();
  EXPECT_TRUE(s.readingTracked());
  s.nowMs = 7000;  // 5 s for 100 px; 860 px left -> 43 s
  s.page.offset = 140;
  s.refresh();
  EXPECT_EQ(s.remainingText(), QStringLiteral("43s"));
}

QuranReaderViewState::Paragraph para(double top, double height, int surah, int offset, int count) {
  QuranReaderViewState::Paragraph p;
  p.top = top;
  p.height = height;
  p.surahNumber = surah;
  p.verseNumberOffset = offset;
  p.verseCount = count;
  // One verse per 100 px.
  p.verseAtY = [count](double y) { return std::min(count, static_cast<int>(y / 100) + 1); };
  return p;
}

// The current verse is the one at the middle of the view. At offset 350 with height 400 the middle
// is 550, which is 250 into a paragraph starting at 300, so verse 3. Without paragraphs it is
// estimated from the middle's share of the whole page. With no verses, position or extent it is
// verse 1.
TEST(ReaderViewStateTest, CurrentVerse) {
  using Scroll = QuranReaderViewState::Scroll;
  struct Case {
    const char* name;
    Scroll scroll;
    int verseCount;
    QList<QuranReaderViewState::Paragraph> paragraphs;
    int surah, verse;
  };
  const QList<QuranReaderViewState::Paragraph> surahPage{para(300, 1000, 2, 0, 10)};
  // The first section ends at 1000 and the second starts at 1200; a middle in the gap still counts
  // as the last verse of the first.
  const QList<QuranReaderViewState::Paragraph> juzPage{para(300, 700, 1, 0, 7), para(1200, 1410, 2, 0, 141)};
  const Case cases[] = {
      {"no verses", {true, 0, 1000, 600}, 0, surahPage, 2, 1},
      {"no position", {false, 0, 1000, 600}, 10, surahPage, 2, 1},
      {"no extent", {true, 0, 0, 600}, 10, surahPage, 2, 1},
      {"middle above the paragraph", {true, 0, 2000, 400}, 10, surahPage, 2, 1},
      {"middle in verse 3", {true, 350, 2000, 400}, 10, surahPage, 2, 3},
      {"middle below the paragraph", {true, 1200, 2000, 400}, 10, surahPage, 2, 10},
      {"fallback at the top", {true, 0, 1400, 600}, 10, {}, 2, 2},  // ceil(300/2000*10)
      {"fallback at the end", {true, 1400, 1400, 600}, 10, {}, 2, 9},
      {"juz: first section", {true, 100, 3000, 600}, 148, juzPage, 1, 2},
      {"juz: gap before the second section", {true, 800, 3000, 400}, 148, juzPage, 1, 7},
      {"juz: second section", {true, 1300, 3000, 600}, 148, juzPage, 2, 5},
  };
  for (const auto& c : cases) {
    const auto got = QuranReaderViewState::currentVerseOf(c.scroll, 2, c.verseCount, c.paragraphs);
    EXPECT_EQ(got.surah, c.surah) << c.name;
    EXPECT_EQ(got.verse, c.verse) << c.name;
  }
}

TEST(ReaderViewStateTest, JuzLineFollowsTheCurrentVerseOnASurahPage) {
  FakeViewState s;
  s.setSurahNumber(2);
  s.setVerseCount(286);
  s.resetJuz();
  EXPECT_EQ(s.currentJuz(), 1);
  s.paras = {para(0, 28600, 2, 0, 286)};
  s.page = {true, 20000 - 300, 30000, 600};  // middle at verse 201
  s.refresh();
  EXPECT_EQ(s.currentVerse(), 201);
  EXPECT_EQ(s.currentJuz(), 2);
  s.setJuzPage(true);  // a juz page keeps its line
  // The middle is now at 25300, verse 254, which belongs to juz 3. The verse follows the scroll,
  // but the juz stays 2 because of the flag set above.
  s.page.offset = 25300 - 300;
  s.refresh();
  EXPECT_EQ(s.currentVerse(), 254);
  EXPECT_EQ(s.currentJuz(), 2);
}

}  // namespace
}  // namespace kaltor
