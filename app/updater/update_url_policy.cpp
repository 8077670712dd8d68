/*
 * Decides by scheme and host alone whether an update address may be used, without any name lookup.
 */
#include "updater/update_url_policy.h"

#include <QHostAddress>

namespace kaltor {

bool isAllowedUpdateUrl(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = url.host().toLower();
  if (host == QLatin1String("localhost")) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace kaltor
