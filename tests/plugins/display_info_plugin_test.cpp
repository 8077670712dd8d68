// The display-info plug-in against the offscreen platform's screens, and the
// client's reading of its answer.
#include <QGuiApplication>
#include <QScreen>
#include <QVariantList>
#include <QVariantMap>

#include <ostream>

#include "platform/display_info.h"
#include "plugin_test_support.h"

namespace {

using plugin_test::await;

class DisplayInfoPluginTest : public plugin_test::EngineFixture {};

TEST_F(DisplayInfoPluginTest, ListsEveryScreenWithOnePrimary) {
  kaltor::DisplayInfo client(messenger);
  // The outer optional stays empty until the callback runs; the inner one is empty when the client
  // could not give a list.
  std::optional<std::optional<QList<kaltor::ScreenInfo>>> answer;
  client.getScreens([&](std::optional<QList<kaltor::ScreenInfo>> r) { answer = r; });
  ASSERT_TRUE(await(answer));
  ASSERT_TRUE(answer->has_value());
  const QList<kaltor::ScreenInfo>& screens = **answer;
  const QList<QScreen*> real = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), real.size());
  int primaries = 0;
  for (qsizetype i = 0; i < screens.size(); ++i) {
    // Screens are matched by index, so the answer must keep the order of
    // QGuiApplication::screens().
    EXPECT_EQ(screens[i].name, real[i]->name());
    EXPECT_EQ(screens[i].geometry, real[i]->geometry());
    EXPECT_EQ(screens[i].availableGeometry, real[i]->availableGeometry());
    EXPECT_DOUBLE_EQ(screens[i].scaleFactor, real[i]->devicePixelRatio());
    EXPECT_DOUBLE_EQ(screens[i].refreshRate, real[i]->refreshRate());
    EXPECT_EQ(screens[i].primary, real[i] == QGuiApplication::primaryScreen());
    primaries += screens[i].primary ? 1 : 0;
  }
  EXPECT_EQ(primaries, 1);
}

// A complete entry without the four available-area keys, which are optional; the cases below each
// spoil or extend a copy of it.
QVariantMap goodScreen() {
  return {{"name", "HDMI-1"},     {"x", 1920},       {"y", 0}, {"width", 2560}, {"height", 1440}, {"scaleFactor", 1.5},
          {"refreshRate", 59.95}, {"primary", false}};
}

// The area leaves a 32-pixel strip free at the top and ends at the screen's bottom edge (32 + 1408
// = 1440). `changes` is inserted last, so its values replace the ones set here.
QVariantMap withAvailableArea(const QVariantMap& changes = {}) {
  QVariantMap m = goodScreen();
  m.insert({{"availableX", 1920}, {"availableY", 32}, {"availableWidth", 2560}, {"availableHeight", 1408}});
  m.insert(changes);
  return m;
}

// `name` is also the suffix of the generated test's name, so it must be unique and hold only
// letters and digits.
struct ParseCase {
  const char* name;
  QVariant value;
  bool readable;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseScreensTest : public ::testing::TestWithParam<ParseCase> {};

// Gives a list of one screen with `key` set to `value`. An invalid QVariant, written `{}` in the
// cases, removes the key instead.
QVariantList withChange(const char* key, const QVariant& value) {
  QVariantMap m = goodScreen();
  if (value.isValid())
    m.insert(key, value);
  else
    m.remove(key);
  return {m};
}

// Checks only whether the list is accepted; the values read from it are compared in
// ParseScreensValues.
TEST_P(ParseScreensTest, ReadsWellFormedListsOnly) {
  const auto parsed = kaltor::DisplayInfo::parseScreens(GetParam().value);
  EXPECT_EQ(parsed.has_value(), GetParam().readable);
}

// An empty list is a valid answer, but one bad entry rejects the whole list, even beside a good
// one. Numbers sent as text are refused although QVariant could convert "2560". The available area
// is all or nothing: "good" has none of its keys and passes, while "availableAreaPartial" adds
// just the width and fails.
INSTANTIATE_TEST_SUITE_P(Answers, ParseScreensTest,
                         ::testing::Values(ParseCase{"good", QVariantList{goodScreen()}, true},
                                           ParseCase{"empty", QVariantList{}, true},
                                           ParseCase{"notAList", QVariant(goodScreen()), false},
                                           ParseCase{"entryNotAMap", QVariantList{goodScreen(), 5}, false},
                                           ParseCase{"nameMissing", withChange("name", {}), false},
                                           ParseCase{"widthIsText", withChange("width", "2560"), false},
                                           ParseCase{"negativeHeight", withChange("height", -1), false},
                                           ParseCase{"zeroScale", withChange("scaleFactor", 0), false},
                                           ParseCase{"primaryIsNumber", withChange("primary", 1), false},
                                           ParseCase{"availableAreaPartial", withChange("availableWidth", 2000), false},
                                           ParseCase{"availableAreaComplete", QVariantList{withAvailableArea()}, true},
                                           ParseCase{"availableWidthIsText",
                                                     QVariantList{withAvailableArea({{"availableWidth", "2000"}})},
                                                     false}),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(ParseScreensValues, KeepsEveryField) {
  const auto parsed = kaltor::DisplayInfo::parseScreens(QVariantList{goodScreen()});
  ASSERT_TRUE(parsed && parsed->size() == 1);
  // With no available area in the answer, the last field falls back to the full geometry.
  const kaltor::ScreenInfo expected{"HDMI-1", QRect(1920, 0, 2560, 1440), 1.5, 59.95,
                                    false,    QRect(1920, 0, 2560, 1440)};
  EXPECT_EQ(parsed->first(), expected);
  const auto withArea = kaltor::DisplayInfo::parseScreens(QVariantList{withAvailableArea()});
  ASSERT_TRUE(withArea && withArea->size() == 1);
  // When the area is sent it is used as it stands, so y is 32 and the height 1408 rather than 0
  // and 1440.
  EXPECT_EQ(withArea->first().availableGeometry, QRect(1920, 32, 2560, 1408));
}

}  // namespace
