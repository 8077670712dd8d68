// The first-visit athkaar guide in the real program's window: the window is
// grabbed once with the guide running and once with the guide already seen,
// and away from the card every pixel of the first is the second at 30 %.
// Started by a link to another page, the home page made behind the splash
// is never seen, and no guide shows over that page.
#include <gtest/gtest.h>

#include "real_program.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace kaltor {
namespace {

using test::RealProgram;

// Starts the program under `root` with the stored preferences `prefs` and
// grabs its window `delayMs` after the item named `shown` is first drawn in
// full (however long the start takes on a busy machine).
std::unique_ptr<RealProgram> grab(const QString& root, const QByteArray& prefs, const QString& shot,
                                  const QString& shown, int delayMs, const QString& size,
                                  const QStringList& arguments = {}) {
  const QString data = root + QStringLiteral("/home/.local/share/com.vestrin/Kaltor");
  EXPECT_TRUE(RealProgram::prepare(root));
  EXPECT_TRUE(QDir().mkpath(data));
  QFile file(data + QStringLiteral("/shared_preferences.json"));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(prefs);
  file.close();
  return std::make_unique<RealProgram>(
      root, arguments,
      QStringList{QStringLiteral("KALTOR_SCREENSHOT=") + shot,
                  QStringLiteral("KALTOR_SCREENSHOT_AFTER=") + shown,
                  QStringLiteral("KALTOR_SCREENSHOT_DELAY_MS=") + QString::number(delayMs),
                  QStringLiteral("KALTOR_WINDOW_SIZE=") + size});
}

struct GuideCase {
  const char* size;
  const char* theme;
};

class FirstVisitGuideWindow : public ::testing::TestWithParam<GuideCase> {};

TEST_P(FirstVisitGuideWindow, DimsEverythingButTheCardToSeventyPercentBlack) {
  const GuideCase c = GetParam();
  QTemporaryDir guided, seen;
  ASSERT_TRUE(guided.isValid() && seen.isValid());
  const QString theme = QStringLiteral("\"theme_mode\": \"%1\"").arg(QLatin1String(c.theme));
  const QString a = guided.filePath(QStringLiteral("guide.png"));
  const QString b = seen.filePath(QStringLiteral("plain.png"));
  // The guided window is grabbed once the guide has faded in (3 s after the
  // home shows), the plain one once the home's entrance is over.
  auto first = grab(guided.path(), QStringLiteral("{%1}").arg(theme).toUtf8(), a, QStringLiteral("tutorialSpotlight"),
                    500, QLatin1String(c.size));
  auto second = grab(seen.path(), QStringLiteral("{\"tutorial_seen_athkaar\": true, %1}").arg(theme).toUtf8(), b,
                     QStringLiteral("mainScreen"), 1500, QLatin1String(c.size));
  ASSERT_TRUE(first->finished(60000)) << first->err().toStdString();
  ASSERT_TRUE(second->finished(60000)) << second->err().toStdString();
  ASSERT_EQ(first->exitCode(), 0) << first->err().toStdString();
  ASSERT_EQ(second->exitCode(), 0) << second->err().toStdString();

  const QImage dimmed(a), plain(b);
  ASSERT_FALSE(dimmed.isNull());
  ASSERT_EQ(dimmed.size(), plain.size());
  const int w = dimmed.width(), h = dimmed.height();
  // The corners and the middles of the top and bottom edges: away from the
  // centred welcome card and from scroll bars that come and go.
  const QList<QPoint> points{{4, 4}, {w - 5, 4}, {4, h - 5}, {w - 5, h - 5}, {w / 2, 4}, {w / 2, h - 5}};
  for (const QPoint& p : points) {
    const QColor d = dimmed.pixelColor(p), o = plain.pixelColor(p);
    EXPECT_NEAR(d.red(), o.red() * 0.3, 3) << p.x() << "," << p.y();
    EXPECT_NEAR(d.green(), o.green() * 0.3, 3) << p.x() << "," << p.y();
    EXPECT_NEAR(d.blue(), o.blue() * 0.3, 3) << p.x() << "," << p.y();
  }
}

INSTANTIATE_TEST_SUITE_P(SizesAndThemes, FirstVisitGuideWindow,
                         ::testing::Values(GuideCase{"1280x800", "light"}, GuideCase{"360x780", "dark"}),
                         [](const auto& info) {
                           return std::string(info.param.theme) + "_" +
                                  std::string(info.param.size).substr(0, std::string(info.param.size).find('x'));
                         });

struct LinkCase {
  const char* link;
  const char* page;  // the object name of the page the link opens
};

class StartLinkWindow : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StartLinkWindow, NoGuideShowsOverThePageOfAStartLink) {
  QTemporaryDir fresh, seen;
  ASSERT_TRUE(fresh.isValid() && seen.isValid());
  const QString a = fresh.filePath(QStringLiteral("fresh.png"));
  const QString b = seen.filePath(QStringLiteral("seen.png"));
  const QStringList link{QString::fromLatin1(GetParam().link)};
  const QString page = QString::fromLatin1(GetParam().page);
  // Grabbed well past the 3 s first-visit wait and the guide's fade, counted
  // from the link's page being shown (the home behind the splash was made
  // before it).
  auto first =
      grab(fresh.path(), "{\"theme_mode\": \"light\"}", a, page, 4500, QStringLiteral("1280x800"), link);
  auto second = grab(seen.path(), "{\"tutorial_seen_athkaar\": true, \"theme_mode\": \"light\"}", b, page, 4500,
                     QStringLiteral("1280x800"), link);
  ASSERT_TRUE(first->finished(60000)) << first->err().toStdString();
  ASSERT_TRUE(second->finished(60000)) << second->err().toStdString();
  ASSERT_EQ(first->exitCode(), 0) << first->err().toStdString();
  ASSERT_EQ(second->exitCode(), 0) << second->err().toStdString();
  EXPECT_FALSE(first->routes().contains(QStringLiteral("/athkaar"))) << first->routes().join(' ').toStdString();

  const QImage shown(a), plain(b);
  ASSERT_FALSE(shown.isNull());
  ASSERT_EQ(shown.size(), plain.size());
  for (const QPoint& p : {QPoint(4, 4), QPoint(shown.width() - 5, shown.height() - 5), QPoint(shown.width() / 2, 4)}) {
    EXPECT_EQ(shown.pixelColor(p), plain.pixelColor(p)) << p.x() << "," << p.y() << ": dimmed by a guide";
  }
}

INSTANTIATE_TEST_SUITE_P(Links, StartLinkWindow,
                         ::testing::Values(LinkCase{"kaltor:///settings", "settingsScreen"},
                                           LinkCase{"kaltor:///password/reset?token=t&email=reader%40example.test",
                                                    "resetPasswordScreen"}),
                         [](const auto& info) { return info.index == 0 ? "settings" : "password_reset"; });

}  // namespace
}  // namespace kaltor
