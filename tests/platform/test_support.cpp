/*
 * Creates test files, reads back their permission bits and records log lines by swapping Qt's
 * process-wide message handler. The recorder's state sits in two globals rather than in the
 * LogCapture object, so just one LogCapture may live at a time.
 */
#include "test_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kaltor::test {

namespace {

QStringList* capturedLines = nullptr;
QtMessageHandler previousHandler = nullptr;

// Matches by prefix, so a category such as "kaltor.x" counts too; every message still goes on to
// the earlier handler.
void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (capturedLines != nullptr && context.category != nullptr && QByteArray(context.category).startsWith("kaltor")) {
    capturedLines->append(message);
  }
  if (previousHandler != nullptr) {
    previousHandler(type, context, message);
  }
}

}  // namespace

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A failed ASSERT returns from this function only; the calling test carries on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

unsigned modeOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
    ADD_FAILURE() << "cannot stat " << path.toStdString();
    return 0;
  }
  // Drops the file type bits: 0100600 becomes 0600.
  return info.st_mode & 07777;
}

LogCapture::LogCapture() {
  capturedLines = new QStringList;
  previousHandler = qInstallMessageHandler(captureMessage);
}

LogCapture::~LogCapture() {
  // The handler goes back first, so no later message is routed to the deleted list.
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
  delete capturedLines;
  capturedLines = nullptr;
}

const QStringList& LogCapture::lines() const { return *capturedLines; }

bool LogCapture::any(const QString& fragment) const {
  for (const QString& line : *capturedLines) {
    if (line.contains(fragment)) {
      return true;
    }
  }
  return false;
}

}  // namespace kaltor::test
