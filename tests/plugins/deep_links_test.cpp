// The single instance behind the deep-links plug-in: start links from the
// command line, the lock that makes one start the instance, hand-over that
// counts only when the running instance answers, frozen and idle peers, the
// link length limit and stale sockets and locks.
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
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>
#include <future>
#include <vector>

#include "common_test_support.h"
#include "real_program.h"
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

// True once the peer has closed `fd` (what is left to read is dropped).
bool closedByPeer(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  char buffer[256];
  const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  return n == 0 || (n > 0 && closedByPeer(fd));
}

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
  }
  // A hand-over from another thread while this one runs the server's events.
  HandOff handOffWhileServing(const QString& link, int timeoutMs = 10000) {
    auto pending = std::async(std::launch::async, [socket = path, link, timeoutMs] { return handOff(socket, link, timeoutMs); });
    EXPECT_TRUE(waitUntil([&] { return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return pending.get();
  }
  QTemporaryDir folder;
  QString path = folder.filePath(QStringLiteral("kaltor.socket"));
};

TEST_F(SingleInstance, ALaterStartHandsItsLinkToTheRunningOneWhichAnswers) {
  InstanceServer running;
  ASSERT_TRUE(running.listen(path));
  QSignalSpy received(&running, &InstanceServer::linkReceived);
  EXPECT_EQ(handOffWhileServing(QStringLiteral("kaltor:///settings")), HandOff::delivered);
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("kaltor:///settings"));

  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u) << "the socket is for this user only";
}

TEST_F(SingleInstance, NobodyRunningTakesNothing) { EXPECT_EQ(handOff(path, QStringLiteral("kaltor:///"), 300), HandOff::notRunning); }

// A listener that takes connections in but never reads (a frozen instance):
// the bytes sit in the kernel's buffer, which is no delivery.
TEST_F(SingleInstance, AListenerThatNeverAnswersHasNotTakenTheLink) {
  QString error;
  const int frozen = listenAt(path, &error);
  ASSERT_GE(frozen, 0) << error.toStdString();
  EXPECT_EQ(handOff(path, QStringLiteral("kaltor:///settings"), 1000), HandOff::noAnswer);
  ::close(frozen);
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
  EXPECT_EQ(handOff(path, QString(), 300), HandOff::notRunning);

  InstanceServer running;
  ASSERT_TRUE(running.listen(path));
  QSignalSpy received(&running, &InstanceServer::linkReceived);
  EXPECT_EQ(handOffWhileServing(QString()), HandOff::delivered);
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received.at(0).at(0).toString(), QString());
}

TEST_F(SingleInstance, ALiveInstanceIsNeverReplaced) {
  InstanceServer first;
  ASSERT_TRUE(first.listen(path));
  InstanceServer second;
  EXPECT_FALSE(second.listen(path));
  QSignalSpy received(&first, &InstanceServer::linkReceived);
  EXPECT_EQ(handOffWhileServing(QStringLiteral("kaltor:///athkaar")), HandOff::delivered);
  EXPECT_EQ(received.size(), 1);
}

// Links up to 64 KiB arrive whole; a longer one is refused, never cut.
TEST_F(SingleInstance, LinksUpTo64KiBArriveWholeAndLongerOnesAreRefused) {
  InstanceServer running;
  ASSERT_TRUE(running.listen(path));
  QSignalSpy received(&running, &InstanceServer::linkReceived);
  const QString prefix = QStringLiteral("kaltor:///settings?pad=");
  const QString longest = prefix + QString(kMaxLinkBytes - prefix.size(), QLatin1Char('x'));
  ASSERT_EQ(longest.toUtf8().size(), kMaxLinkBytes);
  EXPECT_EQ(handOffWhileServing(longest), HandOff::delivered);
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received.at(0).at(0).toString(), longest);

  EXPECT_EQ(handOff(path, longest + QLatin1Char('x'), 1000), HandOff::refused);
  // A peer that sends more anyway is told so and nothing is taken.
  const int fd = rawConnect(path);
  ASSERT_GE(fd, 0);
  const QByteArray tooLong = longest.toUtf8() + "xy\n";
  auto sending = std::async(std::launch::async, [&] {
    qsizetype sent = 0;
    while (sent < tooLong.size()) {
      const ssize_t n = ::send(fd, tooLong.constData() + sent, static_cast<size_t>(tooLong.size() - sent), MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += n;
    }
  });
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
  EXPECT_EQ(received.size(), 1);
}

// Connections that send nothing, or drip bytes without ever ending the link,
// are closed after the idle interval; the instance keeps answering.
TEST_F(SingleInstance, IdleAndDrippingConnectionsAreClosed) {
  InstanceServer running;
  running.setIdleTimeout(300);
  ASSERT_TRUE(running.listen(path));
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
  QSignalSpy received(&running, &InstanceServer::linkReceived);
  EXPECT_EQ(handOffWhileServing(QStringLiteral("kaltor:///login")), HandOff::delivered);
  EXPECT_EQ(received.size(), 1);
}

// --- Becoming the instance.

class StartDecision : public SingleInstance {};

TEST_F(StartDecision, TheFirstStartRunsALaterOneHandsOverAndAFrozenOneIsNeverTakenForDelivery) {
  Start first = decideStart(folder.path(), QStringLiteral("kaltor:///settings"));
  ASSERT_EQ(first.kind, Start::run) << first.message.toStdString();
  ASSERT_TRUE(first.lock);
  ASSERT_GE(first.listening, 0) << first.message.toStdString();

  // Listening but not yet answering (as while the instance starts up, or
  // when it is frozen): a later start does not run and does not claim delivery.
  Start frozen = decideStart(folder.path(), QStringLiteral("kaltor:///login"), 1000);
  EXPECT_EQ(frozen.kind, Start::refused);
  EXPECT_FALSE(frozen.lock);
  EXPECT_TRUE(frozen.message.contains(QStringLiteral("did not take the link"))) << frozen.message.toStdString();

  InstanceServer running;
  ASSERT_TRUE(running.adopt(first.listening));
  QSignalSpy received(&running, &InstanceServer::linkReceived);
  auto later = std::async(std::launch::async, [&] { return decideStart(folder.path(), QStringLiteral("kaltor:///x"), 10000); });
  ASSERT_TRUE(waitUntil([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  const Start second = later.get();
  EXPECT_EQ(second.kind, Start::handedOver) << second.message.toStdString();
  EXPECT_FALSE(second.lock);
  // The frozen start's link may still come in late, once the instance reads.
  QStringList links;
  for (const auto& args : received) links << args.at(0).toString();
  EXPECT_TRUE(links.contains(QStringLiteral("kaltor:///x"))) << links.join(' ').toStdString();
}

TEST_F(StartDecision, ALockLeftByAProcessThatIsGoneIsTakenOver) {
  {
    QFile lock(lockPath(folder.path()));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\nkaltor\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  }
  const Start start = decideStart(folder.path(), QString(), 1000);
  EXPECT_EQ(start.kind, Start::run) << start.message.toStdString();
  if (start.listening >= 0) ::close(start.listening);
}

// The instance runs even when its socket cannot be made; a later start then
// does not become a second instance.
TEST_F(StartDecision, ASocketPathThatIsAFolderStillAllowsOnlyOneInstance) {
  ASSERT_TRUE(QDir().mkdir(socketPath(folder.path())));
  const Start first = decideStart(folder.path(), QString(), 1000);
  ASSERT_EQ(first.kind, Start::run);
  EXPECT_LT(first.listening, 0);
  EXPECT_TRUE(first.message.contains(QStringLiteral("cannot listen"))) << first.message.toStdString();
  const Start second = decideStart(folder.path(), QStringLiteral("kaltor:///settings"), 500);
  EXPECT_EQ(second.kind, Start::refused);
  EXPECT_FALSE(second.message.isEmpty());
}

TEST_F(StartDecision, ARuntimeFolderOfAnotherUserOrOpenToOthersIsNotUsed) {
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray savedTemp = qgetenv("TMPDIR");
  // XDG_RUNTIME_DIR open to others, and the fallback there already, open to all.
  const QString open = kaltor::test::RealProgram::layOutUnusableRuntimeFolders(folder.path());
  ASSERT_FALSE(open.isEmpty());
  const QString fallback = folder.filePath(QStringLiteral("kaltor-runtime-%1").arg(::getuid()));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
  qputenv("TMPDIR", QFile::encodeName(folder.path()));
  EXPECT_EQ(runtimeFolder(), QString());
  ASSERT_EQ(::chmod(QFile::encodeName(fallback).constData(), 0700), 0);
  EXPECT_EQ(runtimeFolder(), fallback);
  qputenv("XDG_RUNTIME_DIR", savedRuntime);
  if (savedTemp.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", savedTemp);
}

}  // namespace
}  // namespace kaltor_deep_links
