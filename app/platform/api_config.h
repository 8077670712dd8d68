// Where the account service is: its origin, fixed when the program is built
// (KALTOR_ACCOUNT_ORIGIN, an https origin), and the API path under it.
#pragma once

#include <QString>
#include <QUrl>

namespace kaltor {

struct ApiConfig {
  static constexpr const char* kApiPath = "/kaltor/api/api/v1";
  // The environment variable that may point a run at a local service.
  static constexpr const char* kOriginVariable = "KALTOR_ACCOUNT_ORIGIN";

  QString origin;           // scheme, host and port; no trailing "/"
  bool overridden = false;  // the origin came from the environment

  QString baseUrl() const { return origin + QLatin1String(kApiPath); }
  // baseUrl() followed by `path` ("/login", "/app/version?platform=windows").
  QUrl endpoint(const QString& path) const { return QUrl(baseUrl() + path); }

  // The build's origin, unless the environment variable holds an http origin
  // on a loopback address (127.0.0.0/8, ::1, localhost), for tests and local
  // trials. Any other value there is refused with a log line.
  static ApiConfig fromBuildAndEnvironment();
  static ApiConfig resolve(const QString& buildOrigin, const QString& overrideOrigin);

  // "http://<loopback host>[:port]" and nothing more.
  static bool isLoopbackHttpOrigin(const QString& origin);
  // The origin this program was built with.
  static QString buildOrigin();
};

}  // namespace kaltor
