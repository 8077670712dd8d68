// The deep-link client over a real method channel, and the service that
// routes its links: set up once, start link routed once, later links routed
// with go while the frame exists, log lines without the query.
#include "shell/deep_link_service.h"
#include "platform/deep_link_source.h"
#include "shell/auth_notifier.h"
#include "shell/router.h"
#include "ui_channels.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kaltor {
namespace {

// Collects what the application logs while it lives.
class LogCapture {
 public:
  // The list is static and outlives each capture, so lines left by an earlier test are cleared
  // first.
  LogCapture() {
    lines().clear();
    // Qt takes a plain function pointer here, so the lambda cannot capture this and reaches the
    // list through the static lines().
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { lines() << m; });
  }
  // The handler applies to the whole process; putting the former one back lets later tests log as
  // usual.
  ~LogCapture() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList l;
    return l;
  }
  bool has(const QString& prefix) const {
    for (const QString& l : lines())
      if (l.startsWith(prefix)) return true;
    return false;
  }

 private:
  QtMessageHandler previous_;
};

// The plug-in's side of the channel, scripted per test.
struct FakePlugin {
  // The handler keeps this, so the object must stay at its address, uncopied and unmoved, for as
  // long as calls can arrive.
  explicit FakePlugin(ui::Messenger& m) {
    m.setHandler(QStringLiteral("kaltor/deep_links"),
                 [this](const QString& method, const QVariant&, const ui::MethodResult& result) {
                   if (method == QLatin1String("getInitialLink")) {
                     ++initialCalls;
                     initial(result);
                   } else if (method == QLatin1String("nextLink")) {
                     ++pollCalls;
                     // The poll stays open until a test answers it. Answering the oldest one makes
                     // the client ask again, and that new request lands here.
                     waiting.append(result);
                   } else {
                     result.notImplemented();
                   }
                 });
  }
  // Called when the request arrives, so a test can replace it up to then. By default it answers
  // success without a value, which means no start link.
  std::function<void(const ui::MethodResult&)> initial = [](const ui::MethodResult& r) { r.success(); };
  QList<ui::MethodResult> waiting;
  int initialCalls = 0;
  int pollCalls = 0;

  // Needs a waiting poll, as takeFirst() must not be called on an empty list; tests spin first so
  // that the client has asked.
  void deliver(const QVariant& link) { waiting.takeFirst().success(link); }
};

class DeepLinkTest : public ::testing::Test {
 protected:
  DeepLinkTest() : plugin(messenger), source(&messenger), router(nullptr) {
    // Home has the location /athkaar, which is where a test finds the router if no link has moved
    // it.
    router.go(Router::Home);
  }
  // Handling one event may post another, such as the next poll after a delivered link, so the loop
  // is run several times. It handles what is pending and does not wait for time to pass.
  void spin() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  // The order of these members matters: the plug-in and the source take the messenger in their
  // constructors, so it is built before them and destroyed after them.
  ui::Messenger messenger;
  FakePlugin plugin;
  ChannelDeepLinkSource source;
  Router router;
};

// The callback must come for each answer. A value that is not text, here 42, is reported as an
// error and not as the absence of a link.
TEST_F(DeepLinkTest, SourceReadsTheStartLink) {
  struct Row {
    const char* name;
    std::function<void(const ui::MethodResult&)> answer;
    std::optional<QString> link;
    bool failed;
  };
  const Row rows[] = {
      {"none", [](const ui::MethodResult& r) { r.success(); }, std::nullopt, false},
      {"a link", [](const ui::MethodResult& r) { r.success(QStringLiteral("kaltor:///x")); }, "kaltor:///x", false},
      {"an error", [](const ui::MethodResult& r) { r.error("E", "broken"); }, std::nullopt, true},
      {"not a text", [](const ui::MethodResult& r) { r.success(42); }, std::nullopt, true},
  };
  for (const Row& row : rows) {
    plugin.initial = row.answer;
    bool called = false;
    std::optional<QString> link;
    QString error;
    source.initialLink(
        [&](const std::optional<QString>& l, const QString& e) {
          called = true;
          link = l;
          error = e;
        },
        nullptr);
    spin();
    // Checked before the rest, because the untouched initial values of link and error would
    // otherwise satisfy the row "none".
    ASSERT_TRUE(called) << row.name;
    EXPECT_EQ(link, row.link) << row.name;
    EXPECT_EQ(!error.isEmpty(), row.failed) << row.name;
  }
}

// The second startListening() must not open a second poll. After that the count is one poll at the
// start, one after a and one after b: three in all, with the last still waiting.
TEST_F(DeepLinkTest, SourcePollsAgainAfterEachLinkAndOnceOnly) {
  QSignalSpy links(&source, &DeepLinkSource::linkReceived);
  source.startListening();
  source.startListening();
  spin();
  ASSERT_EQ(plugin.pollCalls, 1);
  plugin.deliver(QStringLiteral("kaltor:///a"));
  spin();
  plugin.deliver(QStringLiteral("kaltor:///b"));
  spin();
  ASSERT_EQ(links.count(), 2);
  EXPECT_EQ(links.at(1).at(0).toString(), QStringLiteral("kaltor:///b"));
  EXPECT_EQ(plugin.pollCalls, 3);
  EXPECT_EQ(plugin.waiting.size(), 1);
}

// This messenger has no handler for the channel, so the poll fails. Asking again after such a
// failure would go on without end; the 20 passes give a repeated error the chance to show.
TEST_F(DeepLinkTest, SourceWithoutPluginReportsOneStreamErrorAndStops) {
  ui::Messenger bare;
  ChannelDeepLinkSource lonely(&bare);
  QSignalSpy errors(&lonely, &DeepLinkSource::streamError);
  lonely.startListening();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(errors.count(), 1);
}

TEST_F(DeepLinkTest, ServiceRoutesTheStartLinkOnceHoweverOftenItIsStarted) {
  LogCapture log;
  plugin.initial = [](const ui::MethodResult& r) {
    // The token holds an encoded &, which has to reach the location as %26; a bare & would split
    // it into two query items.
    r.success(QStringLiteral("https://kaltor.invalid/api/confirm-account-deletion?token=t%26x&email=a%40b.c"));
  };
  QObject frame;
  DeepLinkService service(&source, &router, QStringLiteral("kaltor.invalid"));
  QSignalSpy navigations(&router, &Router::navigated);
  service.start(&frame);
  spin();
  service.start(&frame);  // a rebuilt frame
  spin();
  EXPECT_EQ(plugin.initialCalls, 1);
  EXPECT_EQ(plugin.pollCalls, 1);
  ASSERT_EQ(navigations.count(), 1);
  // Replace and a depth of 1 belong together: the link takes the place of the home page and leaves
  // nothing to go back to.
  EXPECT_EQ(navigations.at(0).at(0).toInt(), Router::Replace);
  EXPECT_EQ(router.location(), QStringLiteral("/confirm-account-deletion?token=t%26x&email=a%40b.c"));
  EXPECT_EQ(router.depth(), 1);
  EXPECT_TRUE(log.has(QStringLiteral("Deep link received: https://kaltor.invalid/api/confirm-account-deletion")));
  // Goes through each captured line, since no other message may carry the query either.
  for (const QString& line : LogCapture::lines())
    EXPECT_FALSE(line.contains(QStringLiteral("token"))) << line.toStdString();
}

TEST_F(DeepLinkTest, ServiceRoutesLaterLinksWithGoWhileTheFrameExists) {
  auto frame = std::make_unique<QObject>();
  DeepLinkService service(&source, &router, QStringLiteral("kaltor.invalid"));
  service.start(frame.get());
  spin();
  // Puts a second page on the stack, so that the depth of 1 below shows the link cleared the stack
  // and was not pushed onto it.
  router.push(Router::Login);
  plugin.deliver(QStringLiteral("kaltor:///settings?x=1"));
  spin();
  EXPECT_EQ(router.location(), QStringLiteral("/settings"));
  EXPECT_EQ(router.depth(), 1);
  // A link matching no rule leaves the stack alone.
  plugin.deliver(QStringLiteral("https://elsewhere.example/kaltor/athkaar"));
  spin();
  EXPECT_EQ(router.location(), QStringLiteral("/settings"));

  // The source still polls after the frame is gone, so the link is delivered, but the service no
  // longer routes it.
  frame.reset();
  plugin.deliver(QStringLiteral("kaltor:///login"));
  spin();
  EXPECT_EQ(router.location(), QStringLiteral("/settings"));
}

// A link the plug-in refused as too long, at the start or later: the user
// is told each time and nothing is routed.
TEST_F(DeepLinkTest, ServiceTellsTheUserOfEachRefusedLink) {
  // A refusal arrives as a map with its reason under "refused", where a link would arrive as text.
  const QVariantMap refusal{{QStringLiteral("refused"), QStringLiteral("tooLong")}};
  plugin.initial = [refusal](const ui::MethodResult& r) { r.success(refusal); };
  QObject frame;
  DeepLinkService service(&source, &router, QStringLiteral("kaltor.invalid"));
  QSignalSpy notices(&service, &DeepLinkService::notice);
  QSignalSpy navigations(&router, &Router::navigated);
  service.start(&frame);
  spin();
  plugin.deliver(refusal);
  spin();
  ASSERT_EQ(notices.count(), 2);
  EXPECT_EQ(notices.at(1).at(0).toString(), QStringLiteral("This link is too long to open."));
  EXPECT_EQ(navigations.count(), 0);
  EXPECT_EQ(plugin.pollCalls, 2) << "it goes on listening";
}

TEST_F(DeepLinkTest, ServiceLogsFailuresAndStaysWhereItIs) {
  LogCapture log;
  plugin.initial = [](const ui::MethodResult& r) { r.error("E", "unreadable"); };
  QObject frame;
  DeepLinkService service(&source, &router, QStringLiteral("kaltor.invalid"));
  service.start(&frame);
  spin();
  EXPECT_TRUE(log.has(QStringLiteral("Error handling initial link: E: unreadable")));
  EXPECT_EQ(router.location(), QStringLiteral("/athkaar"));
  // takeFirst() relies on a poll being open here: the failed start link must not keep the service
  // from listening.
  plugin.waiting.takeFirst().error("E", "lost");
  spin();
  EXPECT_TRUE(log.has(QStringLiteral("Deep link error: E: lost")));
}

}  // namespace
}  // namespace kaltor
