// Shared by the account tests: the in-memory credential store, a real
// preference file, log capture and waiting on the event loop.
#pragma once

#include "common_test_support.h"
#include "platform/credential_store.h"
#include "platform/preference_store.h"
#include "temp_prefs.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace kaltor::test {

// The protected storage in memory, answering on the event loop like the
// keyring does. Each operation can be made to fail; `operations` records
// "read <key>", "write <key>", "remove <key>" in order.
class MemoryCredentialStore final : public CredentialStore {
 public:
  void read(const QString& key, QObject* context, Done done) override {
    operations.append(QStringLiteral("read ") + key);
    Result r;
    if (failReads)
      r = {false, std::nullopt, QStringLiteral("the keyring is locked")};
    else if (entries.contains(key))
      r.value = entries.value(key);
    answer(context, std::move(done), r);
  }
  void write(const QString& key, const QString& value, QObject* context, Done done) override {
    operations.append(QStringLiteral("write ") + key);
    if (onWrite) onWrite(key);
    Result r;
    if (failWrites)
      r = {false, std::nullopt, QStringLiteral("the keyring refused the write")};
    else
      entries.insert(key, value);
    answer(context, std::move(done), r);
  }
  void remove(const QString& key, QObject* context, Done done) override {
    operations.append(QStringLiteral("remove ") + key);
    Result r;
    if (failRemoves)
      r = {false, std::nullopt, QStringLiteral("the keyring refused the removal")};
    else
      entries.remove(key);
    answer(context, std::move(done), r);
  }

  QMap<QString, QString> entries;
  QStringList operations;
  bool failReads = false;
  bool failWrites = false;
  bool failRemoves = false;
  std::function<void(const QString&)> onWrite;

 private:
  static void answer(QObject* context, Done done, Result r) {
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, [guarded, guard, done = std::move(done), r] {
      if (guarded && !guard) return;
      done(r);
    });
  }
};

// Collects every message of the "kaltor" logging category while it lives.
class LogCapture {
 public:
  LogCapture() {
    lines_().clear();
    previous_ = qInstallMessageHandler(&LogCapture::handler);
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  QStringList lines() const { return lines_(); }
  bool any(const QString& fragment) const {
    for (const QString& l : lines_()) {
      if (l.contains(fragment)) return true;
    }
    return false;
  }
  bool empty() const { return lines_().isEmpty(); }

 private:
  static QStringList& lines_() {
    static QStringList lines;
    return lines;
  }
  static void handler(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "kaltor") lines_().append(message);
  }
  QtMessageHandler previous_ = nullptr;
};

}  // namespace kaltor::test
