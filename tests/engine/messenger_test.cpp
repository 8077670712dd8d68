// Method channels: replies are always asynchronous, exactly once, and every
// way of not answering ends in "not implemented" rather than a silent wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "common_test_support.h"
#include "ui_channels.h"

namespace {

using Kind = ui::MethodResponse::Kind;

// Makes three non-blocking passes over the event queue, so that work posted during one pass, such
// as the reply of a handler that the loop itself started, still gets its turn. It does not wait
// for anything that needs time to pass.
void drain() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Counts the replies as well as keeping the last one, so that a test can tell a missing reply, a
// single one and a repeated one apart.
struct Recorder {
  int calls = 0;
  ui::MethodResponse last;
  // The returned callback holds a pointer to this object, so the Recorder must stay at the same
  // address and outlive any reply that can still be delivered.
  ui::ReplyCallback callback() {
    return [this](const ui::MethodResponse& r) {
      ++calls;
      last = r;
    };
  }
};

// GoogleTest builds a new fixture for each test, so handlers and reply counts do not carry over
// from one test or parameter to the next.
class MessengerTest : public ::testing::Test {
 protected:
  ui::Messenger messenger;
  Recorder recorder;
};

// One way for a handler to finish and the reply its caller must see. The value and the error code
// are compared for every kind, so a case that expects neither leaves them as {}.
struct AnswerCase {
  const char* name;
  std::function<void(const ui::MethodResult&)> answer;
  Kind kind;
  QVariant value;
  QString errorCode;
};

// GoogleTest finds this overload by argument type and prints the name where a failure message
// would otherwise dump the bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class MessengerAnswerTest : public MessengerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessengerAnswerTest, HandlerAnswerReachesCallerOnceAndOnlyAfterInvokeReturns) {
  const AnswerCase& c = GetParam();
  QString seenMethod;
  QVariant seenArguments;
  // The handler captures locals by reference. That holds because drain() runs it before the test
  // body ends.
  messenger.setHandler("test/channel",
                       [&](const QString& method, const QVariant& arguments, const ui::MethodResult& result) {
                         seenMethod = method;
                         seenArguments = arguments;
                         c.answer(result);
                       });
  const QVariantMap arguments{{"width", 640}, {"name", QString::fromUtf8("نافذة")}};
  messenger.invoke("test/channel", "doThing", arguments, recorder.callback());

  // This has to be checked before drain(). Afterwards the count is 1 whether the reply came inside
  // invoke or from the event loop.
  EXPECT_EQ(recorder.calls, 0) << "the reply must not arrive inside invoke";
  drain();
  EXPECT_EQ(seenMethod, "doThing");
  EXPECT_EQ(seenArguments, QVariant(arguments));
  ASSERT_EQ(recorder.calls, 1);
  EXPECT_EQ(recorder.last.kind, c.kind);
  EXPECT_EQ(recorder.last.value, c.value);
  EXPECT_EQ(recorder.last.errorCode, c.errorCode);
}

// The dropped case never touches its result and must end as NotImplemented, while the throwing one
// must come back as an Error with the code "exception". The names become part of the test names,
// so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessengerAnswerTest,
    ::testing::Values(
        AnswerCase{"success",
                   [](const ui::MethodResult& r) {
                     r.success(QVariantMap{{"ok", true}});
                   },
                   Kind::Success,
                   QVariantMap{{"ok", true}},
                   {}},
        AnswerCase{"successWithoutValue", [](const ui::MethodResult& r) { r.success(); }, Kind::Success, {}, {}},
        AnswerCase{"error",
                   [](const ui::MethodResult& r) { r.error("bad_args", "no width", 7); },
                   Kind::Error,
                   {},
                   "bad_args"},
        AnswerCase{
            "notImplemented", [](const ui::MethodResult& r) { r.notImplemented(); }, Kind::NotImplemented, {}, {}},
        AnswerCase{"dropped", [](const ui::MethodResult&) {}, Kind::NotImplemented, {}, {}},
        AnswerCase{"answeredTwiceFirstWins",
                   [](const ui::MethodResult& r) {
                     r.success(1);
                     // If this second answer were delivered too, the count would be 2 and the last
                     // reply an Error with the code "late", instead of one Success with the value
                     // 1.
                     r.error("late", "ignored");
                   },
                   Kind::Success,
                   1,
                   {}},
        AnswerCase{
            "throws", [](const ui::MethodResult&) { throw std::runtime_error("boom"); }, Kind::Error, {}, "exception"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(MessengerTest, UnknownAndRemovedChannelsAnswerNotImplementedLater) {
  messenger.setHandler("known", [](const QString&, const QVariant&, const ui::MethodResult& r) { r.success(); });
  // Setting an empty handler removes the channel, which makes "known" the once registered case
  // beside the one that never had a handler.
  messenger.setHandler("known", {});
  EXPECT_FALSE(messenger.hasHandler("known"));
  for (const char* channel : {"known", "never/registered"}) {
    Recorder r;
    messenger.invoke(channel, "anything", {}, r.callback());
    EXPECT_EQ(r.calls, 0) << channel;
    drain();
    ASSERT_EQ(r.calls, 1) << channel;
    EXPECT_EQ(r.last.kind, Kind::NotImplemented) << channel;
  }
}

TEST_F(MessengerTest, DeferredAnswerArrivesWhenGivenAndDroppedDeferredResultAnswers) {
  // Keeping a copy of the result holds the call open after the handler has returned.
  std::optional<ui::MethodResult> kept;
  messenger.setHandler("later", [&](const QString&, const QVariant&, const ui::MethodResult& r) { kept = r; });

  messenger.invoke("later", "a", {}, recorder.callback());
  drain();
  EXPECT_EQ(recorder.calls, 0);
  kept->success("done");
  // Answering from outside the handler must still queue the reply, so the count stays 0 until the
  // next drain().
  EXPECT_EQ(recorder.calls, 0);
  drain();
  ASSERT_EQ(recorder.calls, 1);
  EXPECT_EQ(recorder.last.value, QVariant("done"));

  Recorder second;
  messenger.invoke("later", "b", {}, second.callback());
  drain();
  EXPECT_EQ(second.calls, 0);
  // Letting go of the last copy is itself what triggers the reply here.
  kept.reset();  // the handler lets go without answering
  drain();
  ASSERT_EQ(second.calls, 1);
  EXPECT_EQ(second.last.kind, Kind::NotImplemented);
}

TEST_F(MessengerTest, DestroyedContextDropsTheReply) {
  struct Case {
    const char* name;
    bool answerBeforeDestroy;
  };
  // The context can vanish after the answer was queued or before it was given, and the reply must
  // be dropped in both orders.
  for (const Case c : {Case{"answerQueuedThenContextGone", true}, Case{"contextGoneThenAnswer", false}}) {
    std::optional<ui::MethodResult> kept;
    messenger.setHandler("ctx", [&](const QString&, const QVariant&, const ui::MethodResult& r) { kept = r; });
    Recorder r;
    auto context = std::make_unique<QObject>();
    messenger.invoke("ctx", "m", {}, r.callback(), context.get());
    drain();
    // Proves that the handler ran, so the zero count below comes from the lost context and not
    // from a call that never arrived.
    ASSERT_TRUE(kept) << c.name;
    if (c.answerBeforeDestroy) kept->success();
    context.reset();
    if (!c.answerBeforeDestroy) kept->success();
    // The result is released before draining, so that a reply caused by the release would be
    // counted as well.
    kept.reset();
    drain();
    EXPECT_EQ(r.calls, 0) << c.name;
  }
}

// The application may call while the engine starts, before the host has
// registered its plug-ins: the call reaches the handler registered by the
// time the event loop runs, and calls keep their order.
TEST_F(MessengerTest, CallMadeBeforeRegistrationReachesTheHandlerInOrder) {
  QStringList order;
  // Sized up front because each callback points at its element, and growing the vector later would
  // move the elements.
  std::vector<Recorder> recorders(3);
  for (int i = 0; i < 3; ++i) messenger.invoke("late/plugin", QString::number(i), {}, recorders[i].callback());
  messenger.setHandler("late/plugin", [&](const QString& method, const QVariant&, const ui::MethodResult& r) {
    order << method;
    r.success(method);
  });
  drain();
  EXPECT_EQ(order, QStringList({"0", "1", "2"}));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(recorders[i].calls, 1);
    EXPECT_EQ(recorders[i].last.kind, Kind::Success);
  }
}

// The counterpart of the destroyed context: passing a context that stays alive must not hold the
// reply back.
TEST_F(MessengerTest, LiveContextGetsTheReply) {
  messenger.setHandler("ctx", [](const QString&, const QVariant&, const ui::MethodResult& r) { r.success(5); });
  QObject context;
  messenger.invoke("ctx", "m", {}, recorder.callback(), &context);
  drain();
  ASSERT_EQ(recorder.calls, 1);
  EXPECT_EQ(recorder.last.value, QVariant(5));
}

// Uses no fixture, because the messenger has to die in the inner block while the Recorder outlives
// it to count a late reply.
TEST(MessengerLifetimeTest, ReplyQueuedOnDestroyedMessengerIsDropped) {
  Recorder r;
  {
    ui::Messenger messenger;
    messenger.setHandler("c", [](const QString&, const QVariant&, const ui::MethodResult& res) { res.success(); });
    messenger.invoke("c", "m", {}, r.callback());
  }
  drain();
  EXPECT_EQ(r.calls, 0);
}

}  // namespace
