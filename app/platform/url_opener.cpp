/*
 * Passes the address to QDesktopServices and returns its verdict unchanged.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>

namespace kaltor {

bool DesktopUrlOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace kaltor
