// The account service's client for the account itself: sign-in, sign-up,
// password reset, e-mail verification, account deletion and sign-out, and
// the stored sign-in. Every request operation hands back a result and never
// throws; a failed request (no reply, the time limit, a body that is not a
// JSON object, a member of the wrong type, a failed store write) is
// {success: false, message: "Network error: <failure>"}. Passwords go into
// the request body and nowhere else: they are never stored, logged or kept.
#pragma once

#include "platform/api_config.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace kaltor {

class HttpClient;
class StoredSignIn;

// What a request operation hands back. `message`, `data` and `errors` are
// the reply's members as it holds them (a message need not be a text).
struct AuthResult {
  bool success = false;
  std::optional<nlohmann::ordered_json> message;
  std::optional<nlohmann::ordered_json> data;
  std::optional<nlohmann::ordered_json> errors;

  static AuthResult networkError(const QString& failure);
};

class AuthService : public QObject {
  Q_OBJECT
 public:
  using Done = std::function<void(const AuthResult&)>;

  AuthService(HttpClient& http, ApiConfig config, StoredSignIn& signIn, QObject* parent = nullptr);

  const ApiConfig& config() const { return config_; }
  StoredSignIn& storedSignIn() { return signIn_; }

  // POST /login; on success the token and the user are stored before `done`.
  void login(const QString& email, const QString& password, Done done);
  // POST /register ("register" itself is a C++ keyword).
  void registerAccount(const QString& email, const QString& name, const QString& password, Done done);
  void forgotPassword(const QString& email, Done done);
  void resetPassword(const QString& email, const QString& password, const QString& token, Done done);
  void verifyEmail(const QString& hash, const QString& userId, Done done);
  void resendVerification(const QString& email, Done done);
  void requestAccountDeletion(const QString& email, Done done);
  // On success the stored sign-in is removed before `done`.
  void confirmAccountDeletion(const QString& email, const QString& token, Done done);

  // Sends POST /logout when a token is stored (its reply is not read; a
  // failure is logged "Logout API call failed: ..."), then always removes the
  // stored sign-in. `done` gets the removal's failure text, or none.
  void logout(std::function<void(const std::optional<QString>& error)> done);

 private:
  // Posts `body` with the JSON headers; `read` builds the result from the
  // reply's status and object (it runs only for a JSON object).
  void request(const QString& path, const nlohmann::ordered_json& body,
               std::function<void(int status, const nlohmann::ordered_json& reply, Done done)> read, Done done);
  // Operations whose success is "success" true whatever the status.
  void simple(const QString& path, const nlohmann::ordered_json& body, const QString& defaultMessage, bool withErrors,
              Done done);

  HttpClient& http_;
  ApiConfig config_;
  StoredSignIn& signIn_;
};

}  // namespace kaltor
