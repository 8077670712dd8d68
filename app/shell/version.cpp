/*
 * Cuts a product version at its first "+" and supplies the build's own product version, or none
 * when the macro is undefined.
 */
#include "shell/version.h"

namespace kaltor {

QString versionFromProductVersion(const std::optional<QString>& productVersion) {
  if (!productVersion) return QString();
  const qsizetype plus = productVersion->indexOf(QLatin1Char('+'));
  return plus < 0 ? *productVersion : productVersion->left(plus);
}

std::optional<QString> buildProductVersion() {
#ifdef KALTOR_VERSION
  return QStringLiteral(KALTOR_VERSION);
#else
  return std::nullopt;
#endif
}

}  // namespace kaltor
