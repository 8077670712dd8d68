/*
 * Prints the path of the router's current location on each stackChanged. The router is also the
 * connection's context, so the handler goes away with it.
 */
#include "shell/route_log_hook.h"

#include <QUrl>
#include <QtGlobal>

#include <cstdio>

#include "shell/router.h"

namespace kaltor {

bool installRouteLogIfRequested(Router* router) {
  if (!router || qEnvironmentVariable("KALTOR_TEST_ROUTE_LOG") != QLatin1String("1")) return false;
  QObject::connect(router, &Router::stackChanged, router, [router] {
    const QString path = QUrl(router->location()).path();
    std::fprintf(stderr, "route: %s\n", path.toUtf8().constData());
    std::fflush(stderr);
  });
  return true;
}

}  // namespace kaltor
