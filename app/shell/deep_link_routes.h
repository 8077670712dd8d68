// Where an incoming link leads: the account e-mails' verification, reset and
// deletion links, links on the account service's web pages under "/kaltor",
// and links in the application's own "kaltor" scheme.
#pragma once

#include "shell/router.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace kaltor {

// Where links that lead nowhere in particular go.
inline constexpr const char* kDeepLinkFallbackLocation = Router::kHome;

// The router location for `link`, or none when the link is to be ignored.
// `webHost` is the account service's web host, compared exactly with the
// link's host. Every value taken from the link is percent-encoded as a URI
// component, so no value can add query items or a fragment to the location.
// The link's path is decoded once: one that holds "?" or "#" once decoded
// (sent as %3F or %23) is ignored, and the path is handed on encoded, so the
// router's decoding gives back the same path and decodes nothing twice.
// A verification, reset or deletion link whose values are not UTF-8 text
// leads to its screen's view of an unusable link, with no values.
std::optional<QString> deepLinkLocation(const QUrl& link, const QString& webHost);

// Percent-encoding of the UTF-8 bytes of `value`, except ASCII letters, digits
// and - _ . ! ~ * ' ( ).
QString encodeUriComponent(const QString& value);

// What may be logged of a link: scheme, host and path, never its query, also
// not one sent encoded inside the path.
QString deepLinkLogText(const QUrl& link);

}  // namespace kaltor
