// The single instance behind the deep-links plug-in: start links from the
// command line, the lock that makes one start the instance, hand-over that
// counts only when the running instance answers and the start confirms in
// time, a frozen instance that never acts on a request its start gave up on,
// idle peers, the link length limit, stale sockets and locks, and long
// folder paths.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <cstring>
#include <future>
#include <mutex>
#include <vector>

#include "common_test_support.h"
#include "single_instance.h"

namespace kaltor_deep_links {
namespace {

using kaltor::test::waitUntil;

TEST(DeepLinkArguments, TakesTheFirstLinkOfOurSchemeOrWebHost) {
  const QString host = QStringLiteral("accounts.kaltor.test");
  const auto pick = [&](QStringList args) { return linkFromArguments(args, host).value_or(QStringLiteral("none")); };
  EXPECT_EQ(pick({QStringLiteral("--verbose"), QStringLiteral("kaltor:///settings")}),
            QStringLiteral("kaltor:///settings"));
  EXPECT_EQ(
      pick({QStringLiteral("https://accounts.kaltor.test/email/verify?id=1&hash=h"), QStringLiteral("kaltor:///x")}),
      QStringLiteral("https://accounts.kaltor.test/email/verify?id=1&hash=h"));
  EXPECT_EQ(pick({QStringLiteral("https://elsewhere.test/kaltor/athkaar")}), QStringLiteral("none"));
  EXPECT_EQ(pick({QStringLiteral("http://accounts.kaltor.test/kaltor")}), QStringLiteral("none"));
  EXPECT_EQ(pick({QStringLiteral("/home/user/file.txt"), QStringLiteral("")}), QStringLiteral("none"));
}

// A raw client of the socket, as an old or hostile program would be.
int rawConnect(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void sendRaw(int fd, const QByteArray& bytes) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += n;
  }
}

// True once the peer has closed `fd` (what is left to read is dropped).
bool closedByPeer(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  char buffer[256];
  const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  return n == 0 || (n > 0 && closedByPeer(fd));
}

// What a server took, from its thread.
class Taken {
 public:
  InstanceServer::Taken callback() {
    return [this](const Request& request) {
      const std::lock_guard<std::mutex> guard(mutex_);
      requests_.push_back(request);
    };
  }
  std::vector<Request> requests() const {
    const std::lock_guard<std::mutex> guard(mutex_);
    return requests_;
  }
  QStringList links() const {
    QStringList out;
    for (const Request& r : requests()) out << (r.linkTooLong ? QStringLiteral("<too long>") : r.link);
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  // A socket listening at `path` (as the lock holder makes it).
  int listening() {
    QString error;
    const int fd = listenAt(path, &error);
    EXPECT_GE(fd, 0) << error.toStdString();
    return fd;
  }
  QTemporaryDir folder;
  QString path = socketPath(folder.path());
  Taken taken;
};

TEST_F(SingleInstance, ALaterStartHandsItsLinkToTheRunningOneWhichTakesIt) {
  InstanceServer running(listening(), taken.callback());
  EXPECT_EQ(handOff(path, {QStringLiteral("kaltor:///settings"), false}, 10000), HandOff::delivered);
  EXPECT_EQ(handOff(path, {}, 10000), HandOff::delivered);
  ASSERT_TRUE(waitUntil([&] { return taken.requests().size() == 2; }));
  EXPECT_EQ(taken.links(), (QStringList{QStringLiteral("kaltor:///settings"), QString()}));

  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u) << "the socket is for this user only";
}

TEST_F(SingleInstance, NobodyRunningTakesNothing) {
  EXPECT_EQ(handOff(path, {QStringLiteral("kaltor:///"), false}, 300), HandOff::notRunning);
}

// A frozen instance: its socket takes connections in but nobody reads. The
// start gives up after its wait and says the link was not taken; when the
// instance thaws and reads the request, it answers, gets no confirmation and
// drops it. Requests confirmed in time are still taken.
TEST_F(SingleInstance, ARequestWhoseStartGaveUpIsNeverActedOnWhenTheInstanceThaws) {
  const int frozen = listening();
  EXPECT_EQ(handOff(path, {QStringLiteral("kaltor:///settings"), false}, 500), HandOff::noAnswer);
  // A start that stops between its request and the confirmation: the same.
  const int stopped = rawConnect(path);
  ASSERT_GE(stopped, 0);
  sendRaw(stopped, "Lkaltor:///athkaar\n");
  ::close(stopped);

  InstanceServer thawed(frozen, taken.callback());
  EXPECT_EQ(handOff(path, {QStringLiteral("kaltor:///login"), false}, 10000), HandOff::delivered);
  ASSERT_TRUE(waitUntil([&] { return !taken.requests().empty(); }));
  // The abandoned requests were read before the later one and dropped.
  EXPECT_EQ(taken.links(), QStringList{QStringLiteral("kaltor:///login")});
}

TEST_F(SingleInstance, ASocketLeftByACrashedProcessIsReplaced) {
  // A bound socket whose process is gone: the file stays, nobody listens.
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(handOff(path, {}, 300), HandOff::notRunning);

  InstanceServer running(listening(), taken.callback());
  EXPECT_EQ(handOff(path, {}, 10000), HandOff::delivered);
  EXPECT_TRUE(waitUntil([&] { return taken.requests().size() == 1; }));
}

// Links up to 64 KiB arrive whole; a longer one is refused, never cut: a
// start whose link is too long says so instead, and a peer that sends more
// anyway is told so and nothing is taken.
TEST_F(SingleInstance, LinksUpTo64KiBArriveWholeAndLongerOnesAreRefused) {
  InstanceServer running(listening(), taken.callback());
  const QString prefix = QStringLiteral("kaltor:///settings?pad=");
  const QString longest = prefix + QString(kMaxLinkBytes - prefix.size(), QLatin1Char('x'));
  ASSERT_EQ(longest.toUtf8().size(), kMaxLinkBytes);
  EXPECT_EQ(Request::forLink(longest), (Request{longest, false}));
  EXPECT_EQ(handOff(path, Request::forLink(longest), 10000), HandOff::delivered);

  const Request tooLong = Request::forLink(longest + QLatin1Char('x'));
  EXPECT_EQ(tooLong, (Request{QString(), true}));
  EXPECT_EQ(handOff(path, tooLong, 10000), HandOff::delivered);
  EXPECT_EQ(handOff(path, {longest + QLatin1Char('x'), false}, 1000), HandOff::refused);

  const int fd = rawConnect(path);
  ASSERT_GE(fd, 0);
  auto sending = std::async(std::launch::async, [&] { sendRaw(fd, "L" + longest.toUtf8() + "xy\n"); });
  QByteArray answer;
  ASSERT_TRUE(waitUntil([&] {
    char buffer[64];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) answer.append(buffer, n);
    return answer.endsWith('\n') || n == 0;
  }));
  sending.wait();
  ::close(fd);
  EXPECT_EQ(answer, "too long\n");
  ASSERT_TRUE(waitUntil([&] { return taken.requests().size() == 2; }));
  EXPECT_EQ(taken.links(), (QStringList{longest, QStringLiteral("<too long>")}));
}

// Connections that send nothing, or drip bytes without ever ending the
// request, are closed after the idle interval; the instance keeps answering.
TEST_F(SingleInstance, IdleAndDrippingConnectionsAreClosed) {
  InstanceServer running(listening(), taken.callback(), {300, 300});
  std::vector<int> idle;
  for (int i = 0; i < 50; ++i) {
    const int fd = rawConnect(path);
    ASSERT_GE(fd, 0);
    idle.push_back(fd);
  }
  const int dripping = rawConnect(path);
  ASSERT_GE(dripping, 0);
  QElapsedTimer drip;
  drip.start();
  EXPECT_TRUE(waitUntil(
      [&] {
        if (drip.elapsed() > 50) {
          ::send(dripping, "k", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
          drip.restart();
        }
        for (const int fd : idle)
          if (!closedByPeer(fd)) return false;
        return closedByPeer(dripping);
      },
      kaltor::test::kHangGuardMs));
  for (const int fd : idle) ::close(fd);
  ::close(dripping);
  EXPECT_EQ(handOff(path, {QStringLiteral("kaltor:///login"), false}, 10000), HandOff::delivered);
  EXPECT_TRUE(waitUntil([&] { return taken.requests().size() == 1; }));
}

// --- Becoming the instance.

class StartDecision : public SingleInstance {};

TEST_F(StartDecision, TheFirstStartRunsALaterOneHandsOverAndAFrozenOneIsNeverTakenForDelivery) {
  Start first = decideStart(folder.path(), {QStringLiteral("kaltor:///settings"), false});
  ASSERT_EQ(first.kind, Start::run) << first.message.toStdString();
  ASSERT_TRUE(first.lock);
  ASSERT_GE(first.listening, 0) << first.message.toStdString();

  // Listening but not answering (a frozen instance): a later start does not
  // run, does not claim delivery, and says so in the user's words.
  Start frozen = decideStart(folder.path(), {QStringLiteral("kaltor:///login"), false}, 1000);
  EXPECT_EQ(frozen.kind, Start::refused);
  EXPECT_FALSE(frozen.lock);
  EXPECT_EQ(frozen.message, QStringLiteral("Kaltor is already running but is not responding, so the link could "
                                           "not be opened. Close Kaltor and try again."));

  InstanceServer running(first.listening, taken.callback());
  const Start second = decideStart(folder.path(), {QStringLiteral("kaltor:///x"), false}, 10000);
  EXPECT_EQ(second.kind, Start::handedOver) << second.message.toStdString();
  EXPECT_FALSE(second.lock);
  ASSERT_TRUE(waitUntil([&] { return !taken.requests().empty(); }));
  // The frozen start's link, read once the instance runs, is not taken.
  EXPECT_EQ(taken.links(), QStringList{QStringLiteral("kaltor:///x")});
}

TEST_F(StartDecision, ALockLeftByAProcessThatIsGoneIsTakenOver) {
  {
    QFile lock(lockPath(folder.path()));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\nkaltor\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  }
  const Start start = decideStart(folder.path(), {}, 1000);
  EXPECT_EQ(start.kind, Start::run) << start.message.toStdString();
  if (start.listening >= 0) ::close(start.listening);
}

// The instance runs even when its socket cannot be made; a later start then
// does not become a second instance.
TEST_F(StartDecision, ASocketPathThatIsAFolderStillAllowsOnlyOneInstance) {
  ASSERT_TRUE(QDir().mkdir(socketPath(folder.path())));
  const Start first = decideStart(folder.path(), {}, 1000);
  ASSERT_EQ(first.kind, Start::run);
  EXPECT_LT(first.listening, 0);
  EXPECT_TRUE(first.message.contains(QStringLiteral("cannot listen"))) << first.message.toStdString();
  const Start second = decideStart(folder.path(), {QStringLiteral("kaltor:///settings"), false}, 500);
  EXPECT_EQ(second.kind, Start::refused);
  EXPECT_FALSE(second.message.isEmpty());
}

// A data folder not made yet is made for the owner alone; one whose path is
// longer than a socket address holds still works.
TEST_F(StartDecision, AMissingOrDeepDataFolderIsMadeAndUsed) {
  QString deep = folder.filePath(QStringLiteral("share"));
  while (deep.size() < 200) deep += QStringLiteral("/a-long-folder-name");
  const QString data = deep + QStringLiteral("/com.vestrin/Kaltor");
  Start first = decideStart(data, {}, 1000);
  ASSERT_EQ(first.kind, Start::run) << first.message.toStdString();
  ASSERT_GE(first.listening, 0) << first.message.toStdString();
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u);
  EXPECT_TRUE(QFile::exists(lockPath(data)));

  InstanceServer running(first.listening, taken.callback());
  const Start second = decideStart(data, {QStringLiteral("kaltor:///settings"), false}, 10000);
  EXPECT_EQ(second.kind, Start::handedOver) << second.message.toStdString();
  EXPECT_TRUE(waitUntil([&] { return taken.links() == QStringList{QStringLiteral("kaltor:///settings")}; }));
}

}  // namespace
}  // namespace kaltor_deep_links
