// The single instance behind the deep-links plug-in: start links from the
// command line, hand-over to a running instance, stale sockets.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>

#include "common_test_support.h"
#include "single_instance.h"

namespace kaltor_deep_links {
namespace {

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

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    kaltor::test::ensureGuiApplication("deep_links_test");
    ASSERT_TRUE(folder.isValid());
  }
  QTemporaryDir folder;
  QString path = folder.filePath(QStringLiteral("kaltor.socket"));
};

TEST_F(SingleInstance, ALaterStartHandsItsLinkToTheRunningOne) {
  InstanceServer running;
  ASSERT_TRUE(running.listen(path));
  QSignalSpy received(&running, &InstanceServer::linkReceived);
  ASSERT_TRUE(handOff(path, QStringLiteral("kaltor:///settings")));
  ASSERT_TRUE(received.wait(5000));
  EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("kaltor:///settings"));

  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u) << "the socket is for this user only";
}

TEST_F(SingleInstance, NobodyRunningTakesNothing) { EXPECT_FALSE(handOff(path, QStringLiteral("kaltor:///"))); }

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
  EXPECT_FALSE(handOff(path, QString()));

  InstanceServer running;
  ASSERT_TRUE(running.listen(path));
  QSignalSpy received(&running, &InstanceServer::linkReceived);
  ASSERT_TRUE(handOff(path, QString()));
  ASSERT_TRUE(received.wait(5000));
  EXPECT_EQ(received.at(0).at(0).toString(), QString());
}

TEST_F(SingleInstance, ALiveInstanceIsNeverReplaced) {
  InstanceServer first;
  ASSERT_TRUE(first.listen(path));
  InstanceServer second;
  EXPECT_FALSE(second.listen(path));
  QSignalSpy received(&first, &InstanceServer::linkReceived);
  ASSERT_TRUE(handOff(path, QStringLiteral("kaltor:///athkaar")));
  EXPECT_TRUE(received.wait(5000));
}

}  // namespace
}  // namespace kaltor_deep_links
