// Fixtures of the duas tests: content built in memory, a recording
// clipboard and a capture of the debug log.
#pragma once

#include "duas/duas_content.h"
#include "platform/clipboard.h"

#include <QStringList>
#include <QtGlobal>

namespace kaltor::test {

inline Dua makeDua(qint64 id, const QString& title, QStringList categories, const QString& translation = {},
                   const QString& transliteration = {}, const QString& arabic = {}, const QString& source = {}) {
  Dua d;
  d.id = id;
  d.title = title;
  d.categories = std::move(categories);
  d.translation = translation;
  d.transliteration = transliteration;
  d.arabic = arabic;
  d.source = source;
  return d;
}

class RecordingClipboard final : public Clipboard {
 public:
  void copyText(const QString& text) override { copied.append(text); }
  QStringList copied;
};

// Collects the debug log while it lives.
class LogCapture {
 public:
  LogCapture() {
    lines().clear();
    previous_ = qInstallMessageHandler(&LogCapture::handle);
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList all;
    return all;
  }
  bool contains(const QString& text) const {
    for (const QString& line : lines()) {
      if (line.contains(text)) return true;
    }
    return false;
  }

 private:
  static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { lines().append(message); }
  QtMessageHandler previous_;
};

}  // namespace kaltor::test
