// Opens an address in the user's default external application.
#pragma once

#include <QUrl>

namespace kaltor {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Whether the system accepted the address.
  virtual bool open(const QUrl& url) = 0;
};

// The desktop's own handler (xdg-open on Linux, the shell on Windows).
class DesktopUrlOpener : public UrlOpener {
 public:
  bool open(const QUrl& url) override;
};

}  // namespace kaltor
