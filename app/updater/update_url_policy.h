// Which addresses the updater may download from or hand to the URL opener.
#pragma once

#include <QUrl>

namespace kaltor {

// https with a host; plain http only to a loopback address (local trials and tests).
bool isAllowedUpdateUrl(const QUrl& url);

}  // namespace kaltor
