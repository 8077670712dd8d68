#include <gtest/gtest.h>

#include "shell/deep_link_routes.h"

namespace kaltor {
namespace {

const QString kWebHost = QStringLiteral("accounts.kaltor.test");

struct LinkCase {
  const char* name;
  const char* link;
  const char* location;  // nullptr: ignored
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class DeepLinkLocation : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DeepLinkLocation, MapsTheLink) {
  const auto location = deepLinkLocation(QUrl(QString::fromUtf8(GetParam().link)), kWebHost);
  if (GetParam().location == nullptr) {
    EXPECT_FALSE(location.has_value()) << location.value_or(QString()).toStdString();
  } else {
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->toStdString(), GetParam().location);
  }
}

const LinkCase kCases[] = {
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
};

INSTANTIATE_TEST_SUITE_P(Links, DeepLinkLocation, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeepLinkLog, NeverCarriesTheQuery) {
  const QUrl link(QStringLiteral("https://x.test/password/reset?token=secret&email=me%40x.com#frag"));
  EXPECT_EQ(deepLinkLogText(link), QStringLiteral("https://x.test/password/reset"));
}

TEST(EncodeUriComponent, KeepsOnlyTheUnreservedMarks) {
  EXPECT_EQ(encodeUriComponent(QStringLiteral("a-_.!~*'()z 09+@&#%/")),
            QStringLiteral("a-_.!~*'()z%2009%2B%40%26%23%25%2F"));
}

}  // namespace
}  // namespace kaltor
