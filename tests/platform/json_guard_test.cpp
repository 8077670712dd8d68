// The nesting guard of JSON text from outside: brackets inside strings do
// not count, and a text just past the limit is refused before it is parsed.
#include "platform/json_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace kaltor {
namespace {

std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonGuard, CountsOnlyTheStructureOutsideStrings) {
  struct Row {
    std::string text;
    int depth;  // the deepest nesting
  };
  const Row rows[] = {
      {"1", 0},
      {"{}", 1},
      {R"({"a":[1,{"b":[]}]})", 4},
      {R"({"a":"[[[[{{{{"})", 1},
      {R"({"a":"\"[[[","b":[]})", 2},
      {R"(["\\",[]])", 2},
      {nested(64), 64},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.substr(0, 40));
    EXPECT_FALSE(jsonNestsDeeperThan(r.text, r.depth));
    EXPECT_EQ(jsonNestsDeeperThan(r.text, r.depth - 1), r.depth > 0);
  }
}

TEST(JsonGuard, ParsesWithinTheLimitAndRefusesBeyondIt) {
  QString error;
  const auto within = parseJsonGuarded(nested(kMaxJsonDepth), &error);
  ASSERT_TRUE(within) << error.toStdString();
  EXPECT_EQ(within->dump().size(), static_cast<std::size_t>(2 * kMaxJsonDepth));

  EXPECT_FALSE(parseJsonGuarded(nested(kMaxJsonDepth + 1), &error));
  EXPECT_EQ(error, QStringLiteral("the JSON text nests more than 64 levels deep"));
  // 100,000 levels: refused at once, nothing recurses.
  EXPECT_FALSE(parseJsonGuarded(nested(100000), &error));

  EXPECT_FALSE(parseJsonGuarded("{\"a\":", &error));
  EXPECT_TRUE(error.contains(QStringLiteral("parse error"))) << error.toStdString();
  EXPECT_TRUE(parseJsonGuarded("null", nullptr)->is_null());
}

}  // namespace
}  // namespace kaltor
