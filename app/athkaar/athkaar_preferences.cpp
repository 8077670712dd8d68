/*
 * Maps a few typed values to keys of a preference store it does not own. Without a store, loads
 * give none or the defaults and saves return false. The font alone involves the upload hook, and
 * its size is clamped on reading as well as on writing, so an out-of-range value already in the
 * store does no harm.
 */
#include "athkaar/athkaar_preferences.h"

#include "platform/preference_store.h"
#include "platform/preference_upload_hook.h"

#include <algorithm>
#include <cmath>

namespace kaltor {

double AthkaarPreferences::clampFontSize(double size) {
  // std::clamp must not be given a NaN. Infinities need no such care: plus infinity gives 42.
  if (std::isnan(size)) return kDefaultFontSize;
  return std::clamp(size, kMinFontSize, kMaxFontSize);
}

QString AthkaarPreferences::pageIndexKey(AthkaarType type) {
  // Each page is stored under the category's own key text, so changing that text would orphan the
  // page saved under the old one.
  return QString::fromLatin1(kPageIndexPrefix) + athkaarTypeKey(type);
}

std::optional<AthkaarType> AthkaarPreferences::loadSubType() const {
  if (!store_) return std::nullopt;
  const std::optional<QString> key = store_->getString(QString::fromLatin1(kSubTypeKey));
  if (!key) return std::nullopt;
  return athkaarTypeFromKey(*key);
}

bool AthkaarPreferences::saveSubType(AthkaarType type) {
  return store_ && store_->setString(QString::fromLatin1(kSubTypeKey), athkaarTypeKey(type));
}

std::optional<qint64> AthkaarPreferences::loadPageIndex(AthkaarType type) const {
  if (!store_) return std::nullopt;
  return store_->getInt(pageIndexKey(type));
}

bool AthkaarPreferences::savePageIndex(AthkaarType type, qint64 index) {
  return store_ && store_->setInt(pageIndexKey(type), index);
}

AthkaarFont AthkaarPreferences::loadFont() const {
  AthkaarFont font{QString::fromLatin1(kDefaultFontId), kDefaultFontSize};
  if (!store_) return font;
  // The id is passed on as stored, with no check that such a font exists.
  if (std::optional<QString> id = store_->getString(QString::fromLatin1(kFontIdKey))) font.id = *id;
  // A size is written as a double; an integer written by an older version is
  // read as well.
  if (const PreferenceStore::Json* size = store_->value(QString::fromLatin1(kFontSizeKey)); size && size->is_number()) {
    font.size = size->get<double>();
  }
  font.size = clampFontSize(font.size);
  return font;
}

bool AthkaarPreferences::saveFont(const QString& id, double size) {
  if (!store_) return false;
  // One write for both: a failure or a kill never leaves the new font with
  // the old size.
  if (!store_->setValues({{QString::fromLatin1(kFontIdKey), id.toStdString()},
                          {QString::fromLatin1(kFontSizeKey), clampFontSize(size)}})) {
    return false;
  }
  if (upload_) upload_->localPreferencesSaved();
  return true;
}

}  // namespace kaltor
