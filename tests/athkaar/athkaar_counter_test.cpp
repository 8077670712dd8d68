// The repetition counter: the Enter sequence, taps, reset, labels and the
// triple completion pulse.
#include "athkaar/athkaar_counter.h"
#include "common_test_support.h"
#include "platform/haptics.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

// The enter value goes through countStep, tap through increment and reset through reset.
enum class Op { enter, tap, reset };

// The state expected right after op. Tap and reset rows fill in taken too, but just the enter
// branch compares it.
struct Step {
  Op op;
  bool taken;  // what countStep answered (Enter only)
  qint64 count;
  bool pending;
};

// One counter lives through all steps of a case, so a row's count builds on the rows before it.
// completions is the total of completed signals at the end.
struct SequenceCase {
  const char* name;
  qint64 repeat;
  std::vector<Step> steps;
  int completions;
};
// googletest finds this overload by argument lookup and prints the case name in its messages
// instead of the bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class AthkaarCounterSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(AthkaarCounterSequence, FollowsTheSteps) {
  const SequenceCase& c = GetParam();
  RecordingHaptics haptics;
  AthkaarCounter counter(c.repeat, &haptics);
  int completions = 0;
  QObject::connect(&counter, &AthkaarCounter::completed, [&] { ++completions; });
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    switch (step.op) {
      case Op::enter:
        EXPECT_EQ(counter.countStep(), step.taken) << "step " << i;
        break;
      case Op::tap:
        counter.increment();
        break;
      case Op::reset:
        counter.reset();
        break;
    }
    EXPECT_EQ(counter.count(), step.count) << "step " << i;
    EXPECT_EQ(counter.enterResetPending(), step.pending) << "step " << i;
  }
  EXPECT_EQ(completions, c.completions);
}

// In the first case three Enters count to 3, the fourth resets to 0 and sets pending, the fifth is
// refused and clears it, and the sixth counts to 1 again. In the second, a tap while pending
// counts to 1 but leaves the flag set, so the next Enter is still refused. After a plain reset
// pending is false, so Enter counts to 2 again and completed fires a second time. With repeat 1, 0
// or -2 Enter is refused from the start.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AthkaarCounterSequence,
    testing::Values(
        SequenceCase{"repeat3EnterFiveTimes",
                     3,
                     {{Op::enter, true, 1, false},
                      {Op::enter, true, 2, false},
                      {Op::enter, true, 3, false},
                      {Op::enter, true, 0, true},
                      {Op::enter, false, 0, false},
                      {Op::enter, true, 1, false}},
                     1},
        SequenceCase{"tapAfterEnterResetStillMovesOn",
                     3,
                     {{Op::tap, false, 1, false},
                      {Op::tap, false, 2, false},
                      {Op::tap, false, 3, false},
                      {Op::tap, false, 3, false},  // done: no further count
                      {Op::enter, true, 0, true},
                      {Op::tap, false, 1, true},
                      {Op::enter, false, 1, false}},
                     1},
        SequenceCase{"resetKeepsPendingAndCountsAgain",
                     2,
                     {{Op::enter, true, 1, false},
                      {Op::enter, true, 2, false},
                      {Op::reset, false, 0, false},
                      {Op::enter, true, 1, false},
                      {Op::enter, true, 2, false}},
                     2},
        SequenceCase{"repeat1NeverTakesEnter", 1, {{Op::enter, false, 0, false}, {Op::enter, false, 0, false}}, 0},
        SequenceCase{"repeat0NeverTakesEnter", 0, {{Op::enter, false, 0, false}, {Op::tap, false, 0, false}}, 0},
        SequenceCase{"negativeRepeatNeverCounts", -2, {{Op::enter, false, 0, false}, {Op::tap, false, 0, false}}, 0}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST(AthkaarCounter, Texts) {
  struct Case {
    qint64 repeat;
    const char* repeatText;
    bool bar;
  };
  // Of these values 1 alone takes the singular, and the bar starts at a repeat of 2.
  const Case cases[] = {{1, "Repeat 1 time", false},    {3, "Repeat 3 times", true}, {0, "Repeat 0 times", false},
                        {-2, "Repeat -2 times", false}, {2, "Repeat 2 times", true}, {100, "Repeat 100 times", true}};
  for (const Case& c : cases) {
    AthkaarCounter counter(c.repeat, nullptr);
    EXPECT_EQ(counter.repeatText(), QString::fromLatin1(c.repeatText));
    EXPECT_EQ(counter.hasCounterBar(), c.bar) << c.repeat;
  }
  AthkaarCounter counter(33, nullptr);
  EXPECT_EQ(counter.countText(), QStringLiteral("0 / 33"));
  counter.increment();
  EXPECT_EQ(counter.countText(), QStringLiteral("1 / 33"));
  EXPECT_FALSE(counter.done());
}

TEST(AthkaarCounter, CompletionGivesThreePulsesThatOutliveTheCard) {
  RecordingHaptics haptics;
  // Held by pointer so that the counter can be destroyed while two pulses are still due.
  auto counter = std::make_unique<AthkaarCounter>(2, &haptics);
  counter->increment();
  EXPECT_TRUE(haptics.pulses().isEmpty());
  counter->increment();
  EXPECT_EQ(haptics.pulses().size(), 1);  // the first one at once
  counter.reset();                        // the card goes away
  // qWaitFor runs the event loop, which lets the later pulses arrive after the counter is gone. It
  // returns once three are recorded; the guard is just the longest wait.
  EXPECT_TRUE(QTest::qWaitFor([&] { return haptics.pulses().size() == 3; }, test::kHangGuardMs));
  for (Haptics::Pulse pulse : haptics.pulses()) EXPECT_EQ(pulse, Haptics::Pulse::signal);
}

}  // namespace
}  // namespace kaltor
