// Helpers shared by the platform tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common_test_support.h"

namespace kaltor::test {

void writeBytes(const QString& path, const QByteArray& bytes);
// The permission bits of a file or folder, as in `ls -l` (e.g. 0600).
unsigned modeOf(const QString& path);

// Collects what is logged in the "kaltor" categories while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const QStringList& lines() const;
  bool any(const QString& fragment) const;
};

}  // namespace kaltor::test
