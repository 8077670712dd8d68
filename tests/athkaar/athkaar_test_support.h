// Shared fixtures of the athkaar tests: a real preference file in a temporary
// folder, a recording upload hook and content built in memory.
#pragma once

#include "athkaar/athkaar_content.h"
#include "platform/preference_store.h"
#include "platform/preference_upload_hook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kaltor::test {

class CountingUpload final : public PreferenceUploadHook {
 public:
  void localPreferencesSaved() override { ++calls; }
  int calls = 0;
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

// Content with items of these repeat values (texts "item0", "item1", ...).
inline AthkaarContentPtr contentWithRepeats(std::initializer_list<qint64> repeats, QStringList surahs = {}) {
  auto content = std::make_shared<AthkaarContent>();
  qint64 order = 0;
  for (qint64 repeat : repeats) {
    content->items.append(AthkaarItem{QStringLiteral("item%1").arg(order), repeat, order, QString()});
    ++order;
  }
  content->surahs = std::move(surahs);
  return content;
}

}  // namespace kaltor::test
