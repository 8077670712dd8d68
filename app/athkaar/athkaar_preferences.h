// The athkaar values kept in the preference store: the chosen category, the
// last page of each category and the Arabic font of the cards.
#pragma once

#include "content/athkaar_type.h"
#include "platform/account_synced_keys.h"

#include <QString>

#include <optional>

namespace kaltor {

class PreferenceStore;
class PreferenceUploadHook;

struct AthkaarFont {
  QString id;
  double size = 0;
};

class AthkaarPreferences {
 public:
  static constexpr const char* kSubTypeKey = "athkaar_combined_sub_type";
  static constexpr const char* kPageIndexPrefix = "athkaar_page_index_";
  // The font and size are synced with the account.
  static constexpr const char* kFontIdKey = AccountSyncedKeys::kAthkaarFontId;
  static constexpr const char* kFontSizeKey = AccountSyncedKeys::kAthkaarFontSize;
  static constexpr const char* kDefaultFontId = "me_quran";
  static constexpr double kDefaultFontSize = 26;
  static constexpr double kMinFontSize = 16;
  static constexpr double kMaxFontSize = 42;

  // Either may be none: without a store nothing is read or written; without a
  // hook nothing is uploaded.
  AthkaarPreferences(PreferenceStore* store, PreferenceUploadHook* upload) : store_(store), upload_(upload) {}

  // The stored category; none when absent or not a known key.
  std::optional<AthkaarType> loadSubType() const;
  bool saveSubType(AthkaarType type);

  // The stored page of a category as it is (unclamped); none when absent.
  std::optional<qint64> loadPageIndex(AthkaarType type) const;
  bool savePageIndex(AthkaarType type, qint64 index);

  // The stored font with its defaults, the size clamped into 16..42.
  AthkaarFont loadFont() const;
  // Writes both values (the size clamped) in one write of the store and, when
  // it succeeded, tells the upload hook. Returns false when the write failed
  // (then neither value changed).
  bool saveFont(const QString& id, double size);

  static double clampFontSize(double size);
  static QString pageIndexKey(AthkaarType type);

 private:
  PreferenceStore* store_;
  PreferenceUploadHook* upload_;
};

}  // namespace kaltor
