// Shared helpers of the reader tests.
#pragma once

#include "common_test_support.h"
#include "platform/preference_store.h"
#include "platform/preference_upload_hook.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace kaltor::test {

// The application object of the tests that need fonts or Qt Quick.
inline QGuiApplication& app() { return guiApplication(); }

// Counts the uploads that the stores start.
class CountingUpload final : public PreferenceUploadHook {
 public:
  void localPreferencesSaved() override { ++count; }
  int count = 0;
};

// A real preference file in a temporary folder.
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

 private:
  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<PreferenceStore> store_;
};

inline QString fixturesDir() { return QStringLiteral(KALTOR_FIXTURES_DIR "/quran"); }
inline QString sourceDir() { return QStringLiteral(KALTOR_SOURCE_DIR); }
inline bool realAssetsPresent() { return QFile::exists(sourceDir() + QStringLiteral("/assets/txt/114_an_naas.txt")); }

}  // namespace kaltor::test
