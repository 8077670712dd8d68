// The account screens' logic over a fake sign-in state: the field checks
// and what a screen reader is told of them, what each submit sends, the
// messages and where it goes, the busy flag,
// results that arrive after the screen closed, the resend countdown and the
// link screens that send their request once.
#include "account/account_actions.h"
#include "common_test_support.h"
#include "account/account_validators.h"
#include "account/email_request_controller.h"
#include "account/email_verification_controller.h"
#include "account/link_confirmation_controller.h"
#include "account/login_controller.h"
#include "account/reset_password_controller.h"
#include "account/signup_controller.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace kaltor {
namespace {

// Records each call; the test answers it when it wants.
class FakeActions : public AccountActions {
 public:
  struct Call {
    QString op;
    QStringList args;
    // The screen's callback, kept unrun so that a test can look at the busy state first, or
    // destroy the controller, before the result arrives.
    Result done;
  };
  QList<Call> calls;
  // Holds the text of the latest answer. A success clears it, and so does a failure given without
  // a message, so text from an earlier answer can't leak into the next.
  std::optional<QString> error;

  // Answers the oldest waiting call. The error is set before the callback runs because a screen
  // reads errorMessage() from inside it. The call leaves the list before its callback is invoked,
  // so an empty list afterwards also shows that the callback sent nothing new. At least one call
  // must be waiting, since takeFirst() needs a non-empty list.
  void answer(bool ok, std::optional<QString> message = std::nullopt) {
    error = ok ? std::nullopt : message;
    calls.takeFirst().done(ok);
  }
  void login(const QString& e, const QString& p, Result d) override { calls.append({"login", {e, p}, d}); }
  void registerAccount(const QString& e, const QString& n, const QString& p, Result d) override {
    calls.append({"register", {e, n, p}, d});
  }
  void forgotPassword(const QString& e, Result d) override { calls.append({"forgot", {e}, d}); }
  // Arguments are recorded in the order of this interface, here email, password, token, and the
  // tests compare whole lists, so swapped parameters would show up as a mismatch.
  void resetPassword(const QString& e, const QString& p, const QString& t, Result d) override {
    calls.append({"reset", {e, p, t}, d});
  }
  void verifyEmail(const QString& h, const QString& u, Result d) override { calls.append({"verify", {h, u}, d}); }
  void resendVerification(const QString& e, Result d) override { calls.append({"resend", {e}, d}); }
  void requestAccountDeletion(const QString& e, Result d) override { calls.append({"requestDeletion", {e}, d}); }
  void confirmAccountDeletion(const QString& e, const QString& t, Result d) override {
    calls.append({"confirmDeletion", {e, t}, d});
  }
  // A screen that takes a failure reads its text here.
  std::optional<QString> errorMessage() const override {
    ++errorReads;
    return error;
  }
  // Counts reads so that a test can tell whether a callback still acted on a failure. It is
  // mutable because errorMessage() is const.
  mutable int errorReads = 0;
};

// Gives one controller its own fake sign-in state and spies on the signals of its base class. The
// controller is default-constructed and connected to the fake before a test can submit. A fresh
// Screen starts with no calls and no recorded signals, which is why table tests build one for each
// row.
template <typename Controller>
struct Screen {
  Screen() {
    c = std::make_unique<Controller>();
    c->setActions(&actions);
    messages = std::make_unique<QSignalSpy>(c.get(), &AccountScreenController::message);
    gone = std::make_unique<QSignalSpy>(c.get(), &AccountScreenController::goTo);
    spoken = std::make_unique<QSignalSpy>(c.get(), &AccountScreenController::spoken);
  }
  QString lastSpoken() const { return spoken->isEmpty() ? QString() : spoken->last().at(0).toString(); }
  QString lastMessage() const { return messages->isEmpty() ? QString() : messages->last().at(0).toString(); }
  // The message signal carries its text at index 0 and its tone at index 1. With no message yet
  // this gives -1 instead of reading an empty list.
  int lastTone() const { return messages->isEmpty() ? -1 : messages->last().at(1).toInt(); }
  // Declared before the controller so that it is destroyed after it: members go in reverse order,
  // and the controller was given a raw pointer to this object.
  FakeActions actions;
  std::unique_ptr<Controller> c;
  std::unique_ptr<QSignalSpy> messages;
  std::unique_ptr<QSignalSpy> gone;
  std::unique_ptr<QSignalSpy> spoken;
};

TEST(AccountValidatorsTest, Email) {
  const struct {
    const char* text;
    const char* error;
  } rows[] = {
      {"", "Please enter your email"},
      {"a@b.com", ""},
      {"first.last-x_1@mail.example.co", ""},
      {"a@b-c.d-e.info", ""},
      {"a@b.museum", "Please enter a valid email"},  // last label of five
      {"a@b.c", "Please enter a valid email"},
      {" a@b.com", "Please enter a valid email"},
      {"a@b.com ", "Please enter a valid email"},
      {"a@b.com\n", "Please enter a valid email"},
      {"a@b", "Please enter a valid email"},
      {"a+b@c.com", "Please enter a valid email"},
      {"é@b.com", "Please enter a valid email"},  // word characters are ASCII
      {"a@b.COM", ""},
      {"a@@b.com", "Please enter a valid email"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed text names the row that
  // failed. Both sides go through fromUtf8 because one row holds a letter outside ASCII.
  for (const auto& row : rows)
    EXPECT_EQ(validateEmailField(QString::fromUtf8(row.text)), QString::fromUtf8(row.error)) << row.text;
}

// Checks two password rules side by side. Signing in asks for length alone, so "abcdef" passes
// there, while a new password needs eight characters and then the three character classes. Length
// is checked first: "Abcdef1" holds all three classes but has seven characters, so it gets the
// length message.
TEST(AccountValidatorsTest, Passwords) {
  const QString empty = QStringLiteral("Please enter your password");
  const struct {
    const char* text;
    const char* signIn;
    const char* fresh;
  } rows[] = {
      {"", "Please enter your password", "Please enter your password"},
      {"abcde", "Password must be at least 6 characters", "Password must be at least 8 characters"},
      {"abcdef", "", "Password must be at least 8 characters"},
      {"Abcdef1", "", "Password must be at least 8 characters"},  // seven, whatever it holds
      {"abcdefg1", "", "Password must contain uppercase, lowercase, and number"},
      {"Abcdefg1", "", ""},
      {"ABCDEFG1", "", "Password must contain uppercase, lowercase, and number"},
      {"Abcdefgh", "", "Password must contain uppercase, lowercase, and number"},
      {"Äbcdefg1", "", "Password must contain uppercase, lowercase, and number"},  // A-Z only
      {"abc\nDEF1", "", ""},                                                       // anywhere in the text
  };
  for (const auto& row : rows) {
    EXPECT_EQ(validateSignInPassword(QString::fromUtf8(row.text)), QString::fromUtf8(row.signIn)) << row.text;
    EXPECT_EQ(validateNewPassword(QString::fromUtf8(row.text), empty), QString::fromUtf8(row.fresh)) << row.text;
  }
  const QString confirmEmpty = QStringLiteral("Please confirm your password");
  // An empty confirmation gets the caller's text and not the mismatch message, although it differs
  // from the password too. The comparison is exact: a trailing space or a different case counts as
  // a mismatch.
  EXPECT_EQ(validatePasswordConfirmation("", "Abcdefg1", confirmEmpty), confirmEmpty);
  EXPECT_EQ(validatePasswordConfirmation("Abcdefg1 ", "Abcdefg1", confirmEmpty), "Passwords do not match");
  EXPECT_EQ(validatePasswordConfirmation("abcdefg1", "Abcdefg1", confirmEmpty), "Passwords do not match");
  EXPECT_EQ(validatePasswordConfirmation("Abcdefg1", "Abcdefg1", confirmEmpty), "");
  EXPECT_EQ(validateFullName(""), "Please enter your full name");
  EXPECT_EQ(validateFullName("A"), "Name must be at least 2 characters");
  // Length is counted without trimming, so two spaces meet the minimum of two characters. The
  // signup test below relies on this to get a blank name past the check.
  EXPECT_EQ(validateFullName("  "), "");
}

TEST(LoginControllerTest, InvalidFieldsSendNothing) {
  Screen<LoginController> s;
  // Both fields are wrong here, and both errors must be set by one submit: the check does not stop
  // at the first bad field.
  EXPECT_FALSE(s.c->submit("a@b.com ", "abcde"));
  EXPECT_EQ(s.c->emailError(), "Please enter a valid email");
  EXPECT_EQ(s.c->passwordError(), "Password must be at least 6 characters");
  EXPECT_TRUE(s.actions.calls.isEmpty());
  // Said every time, in the fields' order.
  EXPECT_FALSE(s.c->submit("", "abcde"));
  ASSERT_EQ(s.spoken->size(), 2);
  // The two errors are joined with a full stop and a space, with none added at the end.
  EXPECT_EQ(s.lastSpoken(), "Please enter your email. Password must be at least 6 characters");
}

TEST(LoginControllerTest, SignsInWithTheAddressAsCheckedAndGoesHome) {
  Screen<LoginController> s;
  ASSERT_TRUE(s.c->submit("a@b.com", " pass word "));
  ASSERT_EQ(s.actions.calls.size(), 1);
  // The password's outer and inner spaces must arrive unchanged, since trimming them would send a
  // different password.
  EXPECT_EQ(s.actions.calls[0].args, (QStringList{"a@b.com", " pass word "}));
  EXPECT_TRUE(s.c->isLoading());
  EXPECT_FALSE(s.c->submit("a@b.com", " pass word "));  // busy: a second press sends nothing
  EXPECT_EQ(s.actions.calls.size(), 1);
  s.actions.answer(true);
  EXPECT_FALSE(s.c->isLoading());
  ASSERT_EQ(s.gone->size(), 1);
  EXPECT_EQ(s.gone->at(0).at(0).value<Router::Route>(), Router::Home);
  EXPECT_TRUE(s.messages->isEmpty());
  // A successful sign-in is neither shown nor spoken; the change of screen is its whole outcome.
  EXPECT_TRUE(s.spoken->isEmpty());
}

TEST(LoginControllerTest, FailureShowsTheServiceTextOrTheDefaultInRed) {
  const struct {
    std::optional<QString> error;
    QString shown;
  } rows[] = {{QStringLiteral("Invalid credentials"), "Invalid credentials"},
              {QStringLiteral("Network error: timed out"), "Network error: timed out"},
              {std::nullopt, "Login failed"}};
  for (const auto& row : rows) {
    Screen<LoginController> s;
    ASSERT_TRUE(s.c->submit("a@b.com", "secret1"));
    s.actions.answer(false, row.error);
    EXPECT_EQ(s.lastMessage(), row.shown);
    EXPECT_EQ(s.lastTone(), AccountScreenController::Failure);
    EXPECT_TRUE(s.gone->isEmpty());
    // A failure must also clear the busy flag, as submit refuses while it is set and the user
    // could not try again.
    EXPECT_FALSE(s.c->isLoading());
  }
}

// An open screen reads a failure's text; a closed one takes nothing from
// the answer, and reaches no one.
TEST(LoginControllerTest, AResultAfterTheScreenClosedIsDropped) {
  Screen<LoginController> open;
  ASSERT_TRUE(open.c->submit("a@b.com", "secret1"));
  open.actions.answer(false, QStringLiteral("Invalid credentials"));
  // This first half is the control: one read on an open screen proves that the counter works, so
  // the zero further down means something.
  EXPECT_EQ(open.actions.errorReads, 1);

  Screen<LoginController> s;
  ASSERT_TRUE(s.c->submit("a@b.com", "secret1"));
  // Confirms that reset() really destroyed the controller. If something else kept it alive, the
  // late answer would reach a living object and the test would prove nothing.
  QSignalSpy destroyed(s.c.get(), &QObject::destroyed);
  s.c.reset();
  ASSERT_EQ(destroyed.size(), 1);
  // Runs the callback that the fake still holds, after its controller is gone. It has to notice
  // this before touching the controller or asking for the error text.
  s.actions.answer(false, QStringLiteral("Invalid credentials"));
  EXPECT_EQ(s.actions.errorReads, 0);
  EXPECT_TRUE(s.actions.calls.isEmpty());
}

TEST(SignupControllerTest, FieldsFirstThenTheTermsBox) {
  Screen<SignupController> s;
  EXPECT_FALSE(s.c->submit("Al", "a@b.com", "abcdefg1", "abcdefg1", false));
  EXPECT_EQ(s.c->passwordError(), "Password must contain uppercase, lowercase, and number");
  EXPECT_EQ(s.lastSpoken(), "Password must contain uppercase, lowercase, and number");
  EXPECT_TRUE(s.messages->isEmpty());  // no terms message while a field fails
  EXPECT_FALSE(s.c->submit("Al", "a@b.com", "Abcdefg1", "Abcdefg1", false));
  EXPECT_EQ(s.lastMessage(), "Please agree to the Terms and Conditions");  // said as it shows
  EXPECT_EQ(s.lastTone(), AccountScreenController::ThemeError);
  // The count stays at one from the first submit: the terms text goes out through the message
  // signal alone, so it is not announced twice.
  EXPECT_EQ(s.spoken->size(), 1);
  EXPECT_TRUE(s.actions.calls.isEmpty());
}

TEST(SignupControllerTest, RegistersTrimmedAndGoesToVerificationWithTheAddress) {
  Screen<SignupController> s;
  ASSERT_TRUE(s.c->submit("  ", "a@b.com", "Abcdefg1", "Abcdefg1", true));
  ASSERT_EQ(s.actions.calls.size(), 1);
  // The call's order is email, name, password, unlike submit, which takes the name first. The name
  // was trimmed after the check, so two spaces passed as two characters and are sent as an empty
  // string.
  EXPECT_EQ(s.actions.calls[0].args, (QStringList{"a@b.com", "", "Abcdefg1"}));
  s.actions.answer(true);
  ASSERT_EQ(s.gone->size(), 1);
  EXPECT_EQ(s.gone->at(0).at(0).value<Router::Route>(), Router::EmailVerification);
  EXPECT_EQ(s.gone->at(0).at(1).toMap().value("email").toString(), "a@b.com");
  // The next screen gets the name as typed, with its spaces, and not the trimmed value that was
  // sent.
  EXPECT_EQ(s.gone->at(0).at(1).toMap().value("name").toString(), "  ");

  Screen<SignupController> f;
  ASSERT_TRUE(f.c->submit("Al", "a@b.com", "Abcdefg1", "Abcdefg1", true));
  f.actions.answer(false);
  EXPECT_EQ(f.lastMessage(), "Registration failed");
  EXPECT_EQ(f.lastTone(), AccountScreenController::ThemeError);
}

TEST(EmailRequestControllerTest, SentViewNamesTheAddressAndMessagesByKind) {
  const struct {
    EmailRequestController::Kind kind;
    const char* op;
    const char* sent;
    const char* fallback;  // "" : no message without a failure text
  } rows[] = {
      {EmailRequestController::PasswordReset, "forgot", "Password reset email sent! Check your inbox.",
       "Failed to send reset email"},
      {EmailRequestController::AccountDeletion, "requestDeletion",
       "If an account exists with this email, you will receive a deletion link.", ""},
  };
  for (const auto& row : rows) {
    Screen<EmailRequestController> s;
    s.c->setKind(row.kind);
    EXPECT_FALSE(s.c->submit("a@b.com "));
    EXPECT_EQ(s.c->emailError(), "Please enter a valid email");
    EXPECT_EQ(s.lastSpoken(), "Please enter a valid email");
    ASSERT_TRUE(s.c->submit("a@b.com"));
    EXPECT_EQ(s.actions.calls[0].op, row.op);
    s.actions.answer(false);
    EXPECT_FALSE(s.c->emailSent());
    // Tests the first character of the fallback: 'F' for the password reset expects one message,
    // while the terminator of the empty text for account deletion expects none.
    EXPECT_EQ(s.messages->size(), row.fallback[0] ? 1 : 0) << row.op;
    if (row.fallback[0]) {
      EXPECT_EQ(s.lastMessage(), row.fallback);
    }
    // The same controller must accept a new submit after a failure. answer() has already removed
    // the first call, so the next one is at the front again.
    ASSERT_TRUE(s.c->submit("a@b.com"));
    s.actions.answer(true);
    EXPECT_TRUE(s.c->emailSent());
    EXPECT_EQ(s.c->sentEmail(), "a@b.com");
    EXPECT_EQ(s.lastMessage(), row.sent);
    EXPECT_EQ(s.lastTone(), AccountScreenController::Success);
  }
}

TEST(ResetPasswordControllerTest, FormAfterTheLinkCheckThenResetWithTheLinkValues) {
  Screen<ResetPasswordController> s;
  // The field check refuses this address because of its plus sign, yet the reset must send it:
  // values from the link don't go through validateEmailField. The empty token is likewise passed
  // on as it is.
  s.c->setProperty("email", "a+b@c.com");
  s.c->setProperty("token", "");
  EXPECT_TRUE(s.c->isValidating());
  EXPECT_FALSE(s.c->submit("Abcdefg1", "Abcdefg1"));  // no form yet
  s.c->start(0);
  // Waits on the flag, so the test does not depend on whether start() finishes the link check
  // before it returns.
  ASSERT_TRUE(test::waitUntil([&] { return !s.c->isValidating(); }));
  EXPECT_TRUE(s.c->isValidLink());
  EXPECT_FALSE(s.c->submit("Abcdefg1", "abcdefg1"));
  EXPECT_EQ(s.c->confirmError(), "Passwords do not match");
  EXPECT_EQ(s.lastSpoken(), "Passwords do not match");
  QSignalSpy done(s.c.get(), &ResetPasswordController::succeeded);
  ASSERT_TRUE(s.c->submit("Abcdefg1", "Abcdefg1"));
  EXPECT_EQ(s.actions.calls[0].args, (QStringList{"a+b@c.com", "Abcdefg1", ""}));
  s.actions.answer(false, QStringLiteral("Invalid token"));
  EXPECT_EQ(s.lastMessage(), "Invalid token");
  EXPECT_EQ(done.size(), 0);
  // A refused reset leaves the form usable, so a second submit goes out, and succeeded is emitted
  // for the successful answer only.
  ASSERT_TRUE(s.c->submit("Abcdefg1", "Abcdefg1"));
  s.actions.answer(true);
  EXPECT_EQ(done.size(), 1);
}

// A link whose values were not text: the check ends on the unusable-link
// view, and nothing can be sent.
TEST(ResetPasswordControllerTest, AnUnusableLinkShowsNoFormAndSendsNothing) {
  Screen<ResetPasswordController> s;
  s.c->setProperty("linkUsable", false);
  s.c->start(0);
  ASSERT_TRUE(test::waitUntil([&] { return !s.c->isValidating(); }));
  EXPECT_FALSE(s.c->isValidLink());
  // The two passwords are valid and equal, so the refusal can come only from the link.
  EXPECT_FALSE(s.c->submit("Abcdefg1", "Abcdefg1"));
  EXPECT_TRUE(s.actions.calls.isEmpty());
}

TEST(EmailVerificationControllerTest, ResendOnlyAfterTheCountdownAndAgainAfterEachResend) {
  FakeActions actions;
  // Built directly because Screen default-constructs its controller and this one takes arguments.
  // The fake is declared first so that it outlives the controller.
  EmailVerificationController c(nullptr, 2);
  c.setActions(&actions);
  c.setProperty("email", "a@b.com");
  // The countdown is already at its full 60 after construction, so the first resend has to wait as
  // well.
  EXPECT_EQ(c.resendCountdown(), 60);
  EXPECT_FALSE(c.resend());
  ASSERT_TRUE(test::waitUntil([&] { return c.canResend(); }));
  EXPECT_EQ(c.resendCountdown(), 0);
  ASSERT_TRUE(c.resend());
  EXPECT_FALSE(c.canResend());
  EXPECT_FALSE(c.resend());  // a second press while resending
  ASSERT_EQ(actions.calls.size(), 1);
  EXPECT_EQ(actions.calls[0].args, QStringList{"a@b.com"});
  QSignalSpy messages(&c, &AccountScreenController::message);
  actions.answer(false);
  // The countdown restarts on a failed resend too, not just on a successful one; the final wait
  // checks that it runs down again.
  EXPECT_EQ(c.resendCountdown(), 60);
  EXPECT_FALSE(c.canResend());
  EXPECT_EQ(messages.last().at(0).toString(), "Failed to resend verification email");
  ASSERT_TRUE(test::waitUntil([&] { return c.canResend(); }));
}

TEST(LinkConfirmationControllerTest, SendsOnceHoweverOftenItIsStarted) {
  const struct {
    LinkConfirmationController::Kind kind;
    const char* op;
    // Expected arguments in call order: hash then user id for verification, email then token for
    // deletion. The & and # have a special meaning in URLs and must arrive here unaltered.
    QStringList sent;
  } rows[] = {
      {LinkConfirmationController::EmailVerification, "verify", {"h&1", "42"}},
      {LinkConfirmationController::AccountDeletion, "confirmDeletion", {"a@b.com", "t#1"}},
  };
  for (const auto& row : rows) {
    Screen<LinkConfirmationController> s;
    s.c->setKind(row.kind);
    if (row.kind == LinkConfirmationController::EmailVerification) {
      s.c->setProperty("userId", "42");
      s.c->setProperty("hash", "h&1");
    } else {
      s.c->setProperty("email", "a@b.com");
      s.c->setProperty("token", "t#1");
    }
    s.c->start();
    s.c->start();  // a rebuild
    ASSERT_EQ(s.actions.calls.size(), 1) << row.op;
    EXPECT_EQ(s.actions.calls[0].op, row.op);
    EXPECT_EQ(s.actions.calls[0].args, row.sent);
    EXPECT_TRUE(s.c->isWaiting());
    s.actions.answer(false, QStringLiteral("Expired"));
    EXPECT_FALSE(s.c->isWaiting());
    EXPECT_FALSE(s.c->succeeded());
    EXPECT_EQ(s.c->failureMessage(), "Expired");
    // The first request has been answered by now, so this shows that the limit is one request per
    // controller, not one at a time: a failed link is not retried by starting again.
    s.c->start();
    EXPECT_TRUE(s.actions.calls.isEmpty());
  }
}

TEST(LinkConfirmationControllerTest, VerificationSendsEmptyValuesButDeletionRefusesAnIncompleteLink) {
  // No kind is set, and the failure text below shows that verification is the default.
  Screen<LinkConfirmationController> v;
  v.c->start();
  ASSERT_EQ(v.actions.calls.size(), 1);
  EXPECT_EQ(v.actions.calls[0].args, (QStringList{"", ""}));
  v.actions.answer(false);
  EXPECT_EQ(v.c->failureMessage(), "Email verification failed");

  Screen<LinkConfirmationController> d;
  d.c->setKind(LinkConfirmationController::AccountDeletion);
  // The token is left out, so deletion must stop waiting with its own message and without a call,
  // where verification above sent its empty values.
  d.c->setProperty("email", "a@b.com");
  d.c->start();
  ASSERT_TRUE(test::waitUntil([&] { return !d.c->isWaiting(); }));
  EXPECT_TRUE(d.actions.calls.isEmpty());
  EXPECT_EQ(d.c->failureMessage(), "Invalid link. Please use the link from your account deletion email.");
}

TEST(LinkConfirmationControllerTest, AnUnusableLinkSendsNothingAndSaysSo) {
  const struct {
    LinkConfirmationController::Kind kind;
    const char* said;
  } rows[] = {
      {LinkConfirmationController::EmailVerification,
       "This verification link is invalid or has expired. Please request a new one."},
      {LinkConfirmationController::AccountDeletion,
       "This account deletion link is invalid or has expired. Please request a new one."},
  };
  for (const auto& row : rows) {
    Screen<LinkConfirmationController> s;
    s.c->setKind(row.kind);
    // This flag outranks the values: verification would send even empty ones, as the test above
    // shows, but with the link marked unusable it sends nothing.
    s.c->setProperty("linkUsable", false);
    s.c->start();
    ASSERT_TRUE(test::waitUntil([&] { return !s.c->isWaiting(); })) << row.said;
    EXPECT_TRUE(s.actions.calls.isEmpty());
    EXPECT_FALSE(s.c->succeeded());
    EXPECT_EQ(s.c->failureMessage(), QString::fromLatin1(row.said));
  }
}

TEST(LinkConfirmationControllerTest, AResultAfterTheScreenClosedChangesNothing) {
  Screen<LinkConfirmationController> s;
  s.c->setKind(LinkConfirmationController::AccountDeletion);
  s.c->setProperty("email", "a@b.com");
  s.c->setProperty("token", "t");
  s.c->start();
  ASSERT_EQ(s.actions.calls.size(), 1);
  // Destroys the controller while its deletion request is still waiting; the answer that follows
  // then runs a callback whose screen no longer exists.
  s.c.reset();
  s.actions.answer(false, QStringLiteral("Link expired"));
  EXPECT_EQ(s.actions.errorReads, 0) << "a closed screen reads no failure text";
  EXPECT_TRUE(s.actions.calls.isEmpty());
}

}  // namespace
}  // namespace kaltor
