// The installed application's version from its product version text.
#pragma once

#include <QString>

#include <optional>

namespace kaltor {

// "1.3.3+20" gives "1.3.3"; a text without "+" is used whole; none gives "".
QString versionFromProductVersion(const std::optional<QString>& productVersion);

// The product version this build carries (the KALTOR_VERSION build setting).
std::optional<QString> buildProductVersion();

}  // namespace kaltor
