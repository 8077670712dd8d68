// A real preference file in a temporary folder, for tests of what stores
// its state in the preferences, and an upload hook that counts the uploads
// the stores start.
#pragma once

#include "platform/preference_store.h"
#include "platform/preference_upload_hook.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kaltor::test {

class TempPrefs {
 public:
  TempPrefs() : path_(dir_.filePath(QStringLiteral("shared_preferences.json"))) {}
  // Writes the file's JSON text before the store opens it.
  void write(const QByteArray& json) {
    QFile f(path_);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(json);
  }
  PreferenceStore& open() {
    store_ = std::make_unique<PreferenceStore>(path_);
    return *store_;
  }
  // A store whose writes all fail: its folder is a plain file.
  PreferenceStore& openFailing() {
    const QString blocker = dir_.filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    f.close();
    store_ = std::make_unique<PreferenceStore>(blocker + QStringLiteral("/shared_preferences.json"));
    return *store_;
  }
  QByteArray fileText() const {
    QFile f(path_);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  const QString& path() const { return path_; }

 private:
  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<PreferenceStore> store_;
};

// A preference store on a real file. `failing` makes every write fail: the
// file's folder is a regular file (permission bits do not bind when the
// tests run as root).
class PrefsFile {
 public:
  explicit PrefsFile(bool failing = false) {
    QString path = dir_.filePath(QStringLiteral("shared_preferences.json"));
    if (failing) {
      QFile blocker(dir_.filePath(QStringLiteral("blocker")));
      blocker.open(QIODevice::WriteOnly);
      path = dir_.filePath(QStringLiteral("blocker/shared_preferences.json"));
    }
    store = std::make_unique<PreferenceStore>(path);
  }
  // A second store reading what the first wrote.
  std::unique_ptr<PreferenceStore> reopen() const {
    return std::make_unique<PreferenceStore>(dir_.filePath(QStringLiteral("shared_preferences.json")));
  }

  std::unique_ptr<PreferenceStore> store;

 private:
  QTemporaryDir dir_;
};

// Counts the uploads that the stores start.
class CountingUpload final : public PreferenceUploadHook {
 public:
  void localPreferencesSaved() override { ++calls; }
  int calls = 0;
};

}  // namespace kaltor::test
