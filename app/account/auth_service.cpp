/*
 * Sends the account requests as JSON and reports each outcome through a callback. All of them but
 * logout go through request, which turns a missing or unreadable reply into a network error and
 * hands any other reply, with its status, to a reader. login, registerAccount and
 * confirmAccountDeletion bring their own readers; the rest share simple, which goes by the reply's
 * "success" member alone. The stored sign-in changes only in login, confirmAccountDeletion and
 * logout, and there the callback waits for the outcome of that change.
 */
#include "account/auth_service.h"

#include "account/stored_sign_in.h"
#include "account/local_account_data.h"
#include "platform/http_client.h"
#include "platform/json_guard.h"
#include "platform/log.h"

#include <algorithm>

namespace kaltor {

using Json = nlohmann::ordered_json;

namespace {

// Also leads the message when a reply cannot be read or the sign-in cannot be stored or cleared,
// not just when the connection fails.
const char kNetworkError[] = "Network error: ";

// The member `name`, or none when it is absent or null.
std::optional<Json> member(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::nullopt;
  // Returns a copy, so the result may outlive the reply it was read from.
  return *it;
}

// Strict on purpose of the type: an absent member, null, 1 or the text "true" all count as no
// success.
bool successIsTrue(const Json& object) {
  const auto it = object.find("success");
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

Json text(const QString& value) { return value.toStdString(); }

// A bearer token goes into a request header: only visible ASCII (no blank,
// no line break, no control character) can travel there unchanged.
bool isHeaderSafeToken(const std::string& token) {
  // Bytes of non-ASCII characters fail whether char is signed or not: they are either negative or
  // above 0x7e.
  return std::all_of(token.begin(), token.end(), [](char c) { return c >= 0x21 && c <= 0x7e; });
}

// The result of a failed sign-in or sign-up: the reply's message or the default, and its errors.
AuthResult failure(const Json& reply, const char* defaultMessage) {
  AuthResult r;
  // The message stays JSON and is passed on whatever its type, so a reader of AuthResult cannot
  // count on a text here.
  r.message = member(reply, "message").value_or(Json(defaultMessage));
  r.errors = member(reply, "errors");
  return r;
}

}  // namespace

AuthResult AuthResult::networkError(const QString& failure) {
  AuthResult r;
  r.message = (QString::fromLatin1(kNetworkError) + failure).toStdString();
  return r;
}

AuthService::AuthService(HttpClient& http, ApiConfig config, StoredSignIn& signIn, QObject* parent)
    : QObject(parent), http_(http), config_(std::move(config)), signIn_(signIn) {}

// A reader receives `done` and takes over the duty to call it: request calls it only on the paths
// where `read` is not reached, so a reader that returns without calling it leaves the caller
// waiting.
void AuthService::request(const QString& path, const Json& body, std::function<void(int, const Json&, Done)> read,
                          Done done) {
  const QByteArray bytes = QByteArray::fromStdString(body.dump());
  http_.post(config_.endpoint(path), HttpClient::jsonHeaders(), bytes, this,
             [read = std::move(read), done = std::move(done)](const HttpReply& reply) {
               if (!reply.ok) {
                 done(AuthResult::networkError(reply.error));
                 return;
               }
               QString error;
               std::optional<Json> parsed = parseJsonGuarded(reply.body.toStdString(), &error);
               // A reply that is not JSON, such as an HTML error page, ends here whatever its
               // status.
               if (!parsed) {
                 done(AuthResult::networkError(error));
                 return;
               }
               const Json& object = *parsed;
               // Readers look up members by name and so need an object. An array gives "Network
               // error: cannot read the members of a JSON array reply".
               if (!object.is_object()) {
                 done(AuthResult::networkError(QStringLiteral("cannot read the members of a JSON ") +
                                               object.type_name() + QStringLiteral(" reply")));
                 return;
               }
               // The status has not been judged yet: a 401 or 500 with a JSON object reaches the
               // reader, which can then show the message it holds.
               read(reply.status, object, done);
             });
}

void AuthService::login(const QString& email, const QString& password, Done done) {
  Json body = Json::object();
  body["email"] = text(email.trimmed());
  // Not trimmed, unlike the email: blanks can be part of a password.
  body["password"] = text(password);
  request(
      QStringLiteral("/login"), body,
      [this, email](int status, const Json& reply, Done done) {
        // Both have to agree; a 200 whose "success" is not true is a failed sign-in and shows the
        // reply's message.
        if (status != 200 || !successIsTrue(reply)) {
          done(failure(reply, "Login failed"));
          return;
        }
        const auto data = reply.find("data");
        if (data == reply.end() || !data->is_object()) {
          done(AuthResult::networkError(QStringLiteral("type error: \"data\" is not an object")));
          return;
        }
        // Token and user are both checked before anything is saved, so a malformed reply cannot
        // leave half a sign-in behind.
        const auto token = data->find("token");
        const auto user = data->find("user");
        if (token == data->end() || !token->is_string()) {
          done(AuthResult::networkError(QStringLiteral("type error: \"data.token\" is not a text")));
          return;
        }
        if (user == data->end() || !user->is_object()) {
          done(AuthResult::networkError(QStringLiteral("type error: \"data.user\" is not an object")));
          return;
        }
        if (!isHeaderSafeToken(token->get_ref<const std::string&>())) {
          // Never stored or sent: it would break the header it goes into.
          logWarning(QStringLiteral("AuthService.login: the token holds characters outside visible ASCII; refused"));
          AuthResult refused;
          refused.message = Json("Login failed");
          done(refused);
          return;
        }
        // Prepared now and captured by value, because saving ends in a callback that must not
        // depend on `reply`. It is delivered only if the save worked; otherwise the caller gets an
        // error although the server accepted the sign-in.
        AuthResult ok;
        ok.success = true;
        ok.message = member(reply, "message");
        ok.data = *data;
        signIn_.saveAuthData(QString::fromStdString(token->get<std::string>()), *user, email,
                             [ok, done](const StoredSignIn::Outcome& saved) {
                               done(saved.ok ? ok : AuthResult::networkError(saved.error));
                             });
      },
      std::move(done));
}

void AuthService::registerAccount(const QString& email, const QString& name, const QString& password, Done done) {
  Json body = Json::object();
  body["email"] = text(email.trimmed());
  body["password"] = text(password);
  // Filled from the same argument, so a mistyped password is not noticed here; comparing two
  // entries is up to the caller.
  body["password_confirmation"] = text(password);
  body["name"] = text(name.trimmed());
  request(
      QStringLiteral("/register"), body,
      [](int status, const Json& reply, Done done) {
        // Needs exactly 201: a 200 is a failure even with "success" true.
        if (status != 201 || !successIsTrue(reply)) {
          done(failure(reply, "Registration failed"));
          return;
        }
        // Nothing is stored, so signing up does not sign in on this device; that takes a login.
        AuthResult ok;
        ok.success = true;
        ok.message = member(reply, "message");
        ok.data = member(reply, "data");
        done(ok);
      },
      std::move(done));
}

// Leaves the status unused: a 422 and a 200 are treated alike, and the "success" member decides.
// `defaultMessage` is used only when the reply has no message, for a success as well as for a
// failure.
void AuthService::simple(const QString& path, const Json& body, const QString& defaultMessage, bool withErrors,
                         Done done) {
  request(
      path, body,
      [defaultMessage, withErrors](int, const Json& reply, Done done) {
        AuthResult r;
        r.success = successIsTrue(reply);
        r.message = member(reply, "message").value_or(text(defaultMessage));
        if (withErrors) r.errors = member(reply, "errors");
        done(r);
      },
      std::move(done));
}

void AuthService::forgotPassword(const QString& email, Done done) {
  Json body = Json::object();
  body["email"] = text(email.trimmed());
  // The default text is translated when the request is made, not when its reply arrives.
  simple(QStringLiteral("/forgot-password"), body, AuthService::tr("Failed to send reset email"), false,
         std::move(done));
}

void AuthService::resetPassword(const QString& email, const QString& password, const QString& token, Done done) {
  Json body = Json::object();
  body["email"] = text(email);
  body["token"] = text(token);
  body["password"] = text(password);
  body["password_confirmation"] = text(password);
  // The only call that asks for the reply's "errors", so its caller can show what was wrong with
  // single fields.
  simple(QStringLiteral("/reset-password"), body, AuthService::tr("Password reset failed"), true, std::move(done));
}

// The hash comes before the user id. Both are QStrings, so swapped arguments would compile.
void AuthService::verifyEmail(const QString& hash, const QString& userId, Done done) {
  Json body = Json::object();
  body["userId"] = text(userId);
  body["hash"] = text(hash);
  simple(QStringLiteral("/verify-email"), body, AuthService::tr("Verification failed"), false, std::move(done));
}

void AuthService::resendVerification(const QString& email, Done done) {
  Json body = Json::object();
  body["email"] = text(email);
  simple(QStringLiteral("/resend-verification"), body, AuthService::tr("Failed to resend verification"), false,
         std::move(done));
}

// Only asks for the email. The stored sign-in and the local values are left alone until
// confirmAccountDeletion succeeds.
void AuthService::requestAccountDeletion(const QString& email, Done done) {
  Json body = Json::object();
  body["email"] = text(email.trimmed());
  simple(QStringLiteral("/request-account-deletion"), body, AuthService::tr("Failed to send account deletion email"),
         false, std::move(done));
}

void AuthService::confirmAccountDeletion(const QString& email, const QString& token, Done done) {
  Json body = Json::object();
  body["email"] = text(email);
  body["token"] = text(token);
  request(
      QStringLiteral("/confirm-account-deletion"), body,
      [this, email](int, const Json& reply, Done done) {
        AuthResult r;
        r.success = successIsTrue(reply);
        r.message = member(reply, "message").value_or(Json(r.success ? "Account deleted" : "Deletion failed"));
        // A refused deletion leaves the sign-in and the waiting changes as they are.
        if (!r.success) {
          done(r);
          return;
        }
        // Changes waiting for that account have nowhere to go now; the local
        // values themselves stay.
        LocalAccountData(signIn_.prefs()).accountDeleted(email);
        // By now the account is gone on the server. A failure to clear the sign-in is still
        // reported as an error, so an unsuccessful result does not prove that the account exists.
        signIn_.clearAuthData([r, done](const StoredSignIn::Outcome& cleared) {
          done(cleared.ok ? r : AuthResult::networkError(cleared.error));
        });
      },
      std::move(done));
}

void AuthService::logout(std::function<void(const std::optional<QString>&)> done) {
  // Each path below ends in this step, so the device is signed out even when the server cannot be
  // told. `done` gets none when the sign-in was cleared, otherwise the error of clearing it; a
  // failed logout call is only logged.
  auto clear = [this, done] {
    signIn_.clearAuthData([done](const StoredSignIn::Outcome& cleared) {
      done(cleared.ok ? std::nullopt : std::optional<QString>(cleared.error));
    });
  };
  signIn_.getToken([this, clear](const StoredSignIn::TokenResult& stored) {
    if (!stored.ok) {
      logWarning(QStringLiteral("Logout API call failed: ") + stored.error);
      clear();
      return;
    }
    // Without a token there is no session to name to the server, so the request is left out.
    if (!stored.token) {
      clear();
      return;
    }
    http_.post(config_.endpoint(QStringLiteral("/logout")), HttpClient::authHeaders(*stored.token), std::nullopt, this,
               [clear](const HttpReply& reply) {
                 // Only a missing reply is logged. The status is not looked at: a 401 for an
                 // expired token clears the sign-in like a 200.
                 if (!reply.ok) logWarning(QStringLiteral("Logout API call failed: ") + reply.error);
                 clear();
               });
  });
}

}  // namespace kaltor
