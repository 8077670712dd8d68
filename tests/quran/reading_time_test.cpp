/*
 * Checks the arithmetic behind a reading-time display: turning seconds into short text, estimating
 * the time left from the scroll speed so far, and giving the position as a fraction. The tests are
 * independent of each other and pass plain values, so they need no page or event loop.
 */
#include "quran/reading_time.h"

#include <gtest/gtest.h>

namespace kaltor {
namespace {

TEST(ReadingTimeTest, FormatRemaining) {
  struct Case {
    qint64 seconds;
    const char* text;
  };
  // At most two units appear and the rest is cut, not rounded: 3725 s is 1 h 2 min 5 s and gives
  // "1h 2m". A zero lower unit stays, as in "1m 0s".
  const Case cases[] = {{3725, "1h 2m"}, {45, "45s"},       {125, "2m 5s"},  {0, "0s"},        {59, "59s"},
                        {60, "1m 0s"},   {3599, "59m 59s"}, {3600, "1h 0m"}, {36000, "10h 0m"}};
  for (const auto& c : cases) EXPECT_EQ(formatRemaining(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(ReadingTimeTest, EstimateGuards) {
  struct Case {
    const char* name;
    ReadingProgress p;
    std::optional<qint64> seconds;
  };
  // Base: 10 s to read 100 px; 900 px left -> 90 s.
  const ReadingProgress base{true, true, 100, 1000, 10000, 0};
  // Changes a copy of base, so each row differs from the 90 s case only in the fields it sets.
  auto with = [&](auto change) {
    ReadingProgress p = base;
    change(p);
    return p;
  };
  // The over-10-hours row takes 10000 s for 100 px, so 900 px would need 90000 s, or 25 h, and
  // gives no estimate.
  const Case cases[] = {
      {"normal", base, 90},
      {"not tracked", with([](auto& p) { p.tracked = false; }), std::nullopt},
      {"no position", with([](auto& p) { p.hasPosition = false; }), std::nullopt},
      {"no extent", with([](auto& p) { p.maxExtent = 0; }), std::nullopt},
      {"at the end", with([](auto& p) { p.offset = 1000; }), std::nullopt},
      {"under a pixel from the end", with([](auto& p) { p.offset = 999.4; }), std::nullopt},
      {"under half a second left", with([](auto& p) {
         // 9.95 s for 995 px is 0.01 s per px; the 5 px left need 0.05 s, too little for an
         // estimate.
         p.offset = 995;
         p.elapsedMs = 9950;
       }),
       std::nullopt},
      {"half a second left", with([](auto& p) {
         // 49.5 s for 990 px is 0.05 s per px; the 10 px left need exactly 0.5 s, which rounds up
         // to 1.
         p.offset = 990;
         p.startOffset = 0;
         p.elapsedMs = 49500;
       }),
       1},
      {"under 3 s", with([](auto& p) { p.elapsedMs = 2999; }), std::nullopt},
      {"exactly 3 s", with([](auto& p) { p.elapsedMs = 3000; }), 27},
      {"under 1 px", with([](auto& p) { p.startOffset = 99.5; }), std::nullopt},
      {"scrolled back up", with([](auto& p) { p.startOffset = 200; }), std::nullopt},
      {"over 10 hours", with([](auto& p) { p.elapsedMs = 10000000; }), std::nullopt},
      {"rounded", with([](auto& p) {
         // 7 s for 300 px with 700 px left is 16.33 s, rounded to 16.
         p.offset = 300;
         p.startOffset = 0;
         p.elapsedMs = 7000;
       }),
       16},
  };
  for (const auto& c : cases) EXPECT_EQ(estimateTimeRemaining(c.p), c.seconds) << c.name;
}

TEST(ReadingTimeTest, Progress) {
  // No position or a zero extent gives 0 instead of a division; other results are clamped to the
  // range 0 to 1.
  EXPECT_DOUBLE_EQ(readingProgress(false, 50, 100), 0);
  EXPECT_DOUBLE_EQ(readingProgress(true, 50, 0), 0);
  EXPECT_DOUBLE_EQ(readingProgress(true, 50, 100), 0.5);
  EXPECT_DOUBLE_EQ(readingProgress(true, 150, 100), 1);
  EXPECT_DOUBLE_EQ(readingProgress(true, -10, 100), 0);
}

}  // namespace
}  // namespace kaltor
