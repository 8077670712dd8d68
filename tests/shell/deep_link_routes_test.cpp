/*
 * Checks how an incoming link becomes a location inside the application, and how much of a link
 * may appear in the log. A table pairs links with expected locations and drives one parameterized
 * test; a row without a location expects the link to be ignored. Other tests hand the result on to
 * Router::match, because only both steps together show how often a path is decoded. The log text
 * and the percent-encoding of single values are checked on their own. The tests share only
 * constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "shell/deep_link_routes.h"
#include "shell/router.h"

namespace kaltor {
namespace {

const QString kWebHost = QStringLiteral("accounts.kaltor.test");

struct LinkCase {
  const char* name;
  const char* link;
  const char* location;  // nullptr: ignored
};

// gtest finds this overload through the argument's namespace and prints a failing case by its
// name; otherwise it would print the struct's raw bytes.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class DeepLinkLocation : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DeepLinkLocation, MapsTheLink) {
  const auto location = deepLinkLocation(QUrl(QString::fromUtf8(GetParam().link)), kWebHost);
  if (GetParam().location == nullptr) {
    EXPECT_FALSE(location.has_value()) << location.value_or(QString()).toStdString();
  } else {
    // Has to stop the test on failure, since the next check dereferences the optional.
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->toStdString(), GetParam().location);
  }
}

const LinkCase kLinkCases[] = {
    {"Verify", "https://accounts.kaltor.test/email/verify?id=42&hash=abc",
     "/email-verification-success?userId=42&hash=abc"},
    {"VerifyWithoutHash", "https://accounts.kaltor.test/email/verify?id=42", nullptr},
    {"ResetEncodesTheAddress", "https://accounts.kaltor.test/password/reset?token=t0k&email=a%2Bb%40x.com",
     "/reset-password?token=t0k&email=a%2Bb%40x.com"},
    {"ResetPlusKeptLiteral", "https://x.test/password/reset?token=t&email=a+b@x.com",
     "/reset-password?token=t&email=a%2Bb%40x.com"},
    {"ResetBeatsDeletion", "https://x.test/password/reset/confirm-account-deletion?token=t&email=e",
     "/reset-password?token=t&email=e"},
    {"Deletion", "https://x.test/confirm-account-deletion?token=a%20b&email=me%40x.com",
     "/confirm-account-deletion?token=a%20b&email=me%40x.com"},
    {"DeletionWithoutEmail", "https://x.test/confirm-account-deletion?token=t", nullptr},
    {"SchemeDropsQuery", "kaltor:///settings?tab=1", "/settings"},
    {"SchemeEmptyPath", "kaltor://", "/athkaar"},
    {"SchemeRootPath", "kaltor:///", "/athkaar"},
    {"WebHostPrefix", "https://accounts.kaltor.test/kaltor/athkaar", "/athkaar"},
    {"WebHostPrefixAlone", "https://accounts.kaltor.test/kaltor", "/athkaar"},
    {"WebHostPrefixSlash", "https://accounts.kaltor.test/kaltor/", "/athkaar"},
    {"OtherHost", "https://elsewhere.test/kaltor/athkaar", nullptr},
    {"Unrelated", "https://accounts.kaltor.test/about", nullptr},
    // Values from a link never add query items or fragments to the location.
    {"AmpersandInId", "https://x.test/email/verify?id=1%26admin%3D1&hash=h",
     "/email-verification-success?userId=1%26admin%3D1&hash=h"},
    {"HashInToken", "https://x.test/password/reset?token=a%23b&email=e", "/reset-password?token=a%23b&email=e"},
    {"SpaceAndNonAscii", "https://x.test/email/verify?id=%D8%B9%20x&hash=h",
     "/email-verification-success?userId=%D8%B9%20x&hash=h"},
    // A query or fragment sent encoded inside the path never reaches the router.
    {"EncodedQueryInPath", "kaltor:///reset-password%3Ftoken%3Dstolen", nullptr},
    {"EncodedLowerCaseQueryInPath", "kaltor:///settings%3ftab%3d1", nullptr},
    {"EncodedFragmentInPath", "kaltor:///settings%23top", nullptr},
    {"EncodedQueryInWebPath", "https://accounts.kaltor.test/kaltor/reset-password%3Ftoken%3Dx", nullptr},
    {"EncodedQueryBeforeTheRules", "https://x.test/password/reset%3Fa?token=t&email=e", nullptr},
    // Decoded once: what was encoded twice stays encoded once for the router.
    {"DoubleEncodedQuery", "kaltor:///reset-password%253Ftoken%253Dx", "/reset-password%253Ftoken%253Dx"},
    {"NonAsciiPath", "kaltor:///%D8%B9", "/%D8%B9"},
    // Values that are not UTF-8 text are neither sent nor shown: the screen
    // says the link cannot be used.
    {"VerifyNotUtf8", "kaltor:///email/verify?id=%FF%FE&hash=%C3%28", "/email-verification-success?unusable=1"},
    {"VerifyHashNotUtf8", "https://x.test/email/verify?id=1&hash=%C3%28", "/email-verification-success?unusable=1"},
    {"ResetAddressNotUtf8", "kaltor:///password/reset?token=t&email=a%E9%40x.com", "/reset-password?unusable=1"},
    {"ResetTruncatedSequence", "kaltor:///password/reset?token=%E2%82&email=e", "/reset-password?unusable=1"},
    {"DeletionOverlongSlash", "kaltor:///confirm-account-deletion?token=%C0%AF&email=e",
     "/confirm-account-deletion?unusable=1"},
    {"DeletionSurrogate", "kaltor:///confirm-account-deletion?token=t&email=%ED%A0%80",
     "/confirm-account-deletion?unusable=1"},
    {"NotUtf8ButAValueMissing", "kaltor:///password/reset?token=%FF", nullptr},
    {"Utf8FourBytes", "kaltor:///password/reset?token=%F0%9F%98%80&email=e",
     "/reset-password?token=%F0%9F%98%80&email=e"},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Links, DeepLinkLocation, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text ends at the first ? or #, and one that is encoded inside the path counts too, so a
// token written into the path stays out of the log as well.
TEST(DeepLinkLog, NeverCarriesTheQuery) {
  const QUrl link(QStringLiteral("https://x.test/password/reset?token=secret&email=me%40x.com#frag"));
  EXPECT_EQ(deepLinkLogText(link), QStringLiteral("https://x.test/password/reset"));
  EXPECT_EQ(deepLinkLogText(QUrl(QStringLiteral("kaltor:///reset-password%3Ftoken%3Dsecret"))),
            QStringLiteral("kaltor:///reset-password"));
  EXPECT_EQ(deepLinkLogText(QUrl(QStringLiteral("kaltor:///settings%23secret"))), QStringLiteral("kaltor:///settings"));
}

// What the router makes of a location: the link's path, decoded once.
TEST(DeepLinkLocationInTheRouter, ThePathIsDecodedExactlyOnce) {
  const auto routed = [](const char* link) {
    const auto location = deepLinkLocation(QUrl(QString::fromUtf8(link)), kWebHost);
    return location ? Router::match(*location) : RoutePage{};
  };
  // One decoding turns %253F into %3F; a second would turn it into ? and start a query. The router
  // is therefore left with a literal %3F in the path, which matches no page, and no token
  // argument.
  const RoutePage twice = routed("kaltor:///reset-password%253Ftoken%253Dx");
  EXPECT_EQ(twice.route, Router::NotFound);
  EXPECT_TRUE(twice.args.isEmpty());
  EXPECT_EQ(routed("kaltor:///settings").route, Router::Settings);
  // %73 is the letter s, so this path matches only if it is decoded at least once.
  EXPECT_EQ(routed("kaltor:///%73ettings").route, Router::Settings);
}

// A space becomes %20 and a plus sign %2B, so the two cannot be confused when a query is read
// back. The % itself becomes %25, which keeps text that already looks encoded unchanged over a
// round trip.
TEST(EncodeUriComponent, KeepsOnlyTheUnreservedMarks) {
  EXPECT_EQ(encodeUriComponent(QStringLiteral("a-_.!~*'()z 09+@&#%/")),
            QStringLiteral("a-_.!~*'()z%2009%2B%40%26%23%25%2F"));
}

}  // namespace
}  // namespace kaltor
