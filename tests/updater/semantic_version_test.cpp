/*
 * Checks how version strings are parsed and ranked. Pairs in a table are compared in both
 * directions, so a comparison that gave the same sign whichever way round would fail. A second
 * table feeds the parser malformed strings, and it must return an empty result for them.
 */
#include <gtest/gtest.h>

#include "updater/semantic_version.h"

namespace kaltor {
namespace {

struct Order {
  const char* lower;
  const char* higher;
};

class VersionOrder : public ::testing::TestWithParam<Order> {};

TEST_P(VersionOrder, LowerRanksBelowHigher) {
  const auto a = SemanticVersion::parse(QString::fromUtf8(GetParam().lower));
  const auto b = SemanticVersion::parse(QString::fromUtf8(GetParam().higher));
  // Both results must hold a value before they are dereferenced below, so a parse failure has to
  // end the test here.
  ASSERT_TRUE(a && b);
  EXPECT_LT(compareVersions(*a, *b), 0);
  EXPECT_GT(compareVersions(*b, *a), 0);
}

// The precedence examples of semver 2.0, plus numeric rather than textual order.
INSTANTIATE_TEST_SUITE_P(Semver, VersionOrder,
                         ::testing::Values(Order{"1.3.3", "1.3.4"}, Order{"1.3.9", "1.3.10"}, Order{"1.9.0", "1.10.0"},
                                           Order{"1.99.99", "2.0.0"}, Order{"1.0.0-alpha", "1.0.0-alpha.1"},
                                           Order{"1.0.0-alpha.1", "1.0.0-alpha.beta"},
                                           Order{"1.0.0-alpha.beta", "1.0.0-beta"}, Order{"1.0.0-beta", "1.0.0-beta.2"},
                                           Order{"1.0.0-beta.2", "1.0.0-beta.11"}, Order{"1.0.0-beta.11", "1.0.0-rc.1"},
                                           Order{"1.0.0-rc.1", "1.0.0"}, Order{"1.3.3+20", "1.3.4+1"}));

// Text after the plus sign has no weight in the comparison but survives parsing: 1.3.3+20 equals
// 1.3.3+99.x, and its build is still "20".
TEST(SemanticVersion, BuildMetadataDoesNotCount) {
  const auto a = SemanticVersion::parse(QStringLiteral("1.3.3+20"));
  const auto b = SemanticVersion::parse(QStringLiteral("1.3.3+99.x"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(compareVersions(*a, *b), 0);
  EXPECT_EQ(a->build, QStringLiteral("20"));
}

class NotAVersion : public ::testing::TestWithParam<const char*> {};

TEST_P(NotAVersion, IsRefused) { EXPECT_FALSE(SemanticVersion::parse(QString::fromUtf8(GetParam()))); }

// The last entry covers overflow: 99999999999999999999 exceeds the largest unsigned 64-bit value,
// about 1.8e19, and has to be refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(Semver, NotAVersion,
                         ::testing::Values("", "1", "1.3", "1.3.3.4", "v1.3.3", "01.3.3", "1.03.3", "1.3.3-",
                                           "1.3.3-01", "1.3.3-a..b", "1.3.3+", "1.3.3+a_b", " 1.3.3", "1.3.x", "-1.3.3",
                                           "build", "99999999999999999999.0.0"));

}  // namespace
}  // namespace kaltor
