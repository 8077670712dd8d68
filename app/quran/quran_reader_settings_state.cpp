/*
 * Keeps the reader settings in memory in step with the store. Each change from the screens builds
 * a complete next value from settings_ and passes through save(), which writes first and replaces
 * settings_ only on success, then emits changed(). The colours are not stored here: they are
 * looked up from the preset id at each read, so they follow a new preset without further work.
 */
#include "quran/quran_reader_settings_state.h"

#include "quran/reader_color_presets.h"

namespace kaltor {

QuranReaderSettingsState::QuranReaderSettingsState(QObject* parent) : QObject(parent) {}

QuranReaderSettingsState::~QuranReaderSettingsState() = default;

void QuranReaderSettingsState::setStore(PreferenceStore* prefs, PreferenceUploadHook* upload) {
  // With null prefs no store remains: reload() returns early, settings_ keeps its last values and
  // changed() is not emitted.
  store_.reset();
  if (prefs) store_ = std::make_unique<QuranReaderSettingsStore>(*prefs, upload);
  reload();
}

void QuranReaderSettingsState::reload() {
  if (!store_) return;
  settings_ = store_->load();
  emit changed();
}

QVariantMap QuranReaderSettingsState::waqfSignColors() const { return waqfColorMapToVariant(settings_.waqfSignColors); }

QColor QuranReaderSettingsState::textColor() const {
  return ReaderColorPresets::byId(settings_.colorPresetId).textColor;
}
QColor QuranReaderSettingsState::backgroundColor() const {
  return ReaderColorPresets::byId(settings_.colorPresetId).backgroundColor;
}
QColor QuranReaderSettingsState::accentColor() const {
  return ReaderColorPresets::byId(settings_.colorPresetId).accentColor;
}
QColor QuranReaderSettingsState::markerColor() const {
  return ReaderColorPresets::byId(settings_.colorPresetId).markerColor;
}
QColor QuranReaderSettingsState::bookmarkColor() const {
  return ReaderColorPresets::byId(settings_.colorPresetId).bookmarkColor;
}

bool QuranReaderSettingsState::save(const QuranReaderSettings& next) {
  if (!store_) return false;
  if (!store_->save(next)) {
    emit notSaved(QuranReaderSettingsState::tr("Could not save the reader settings"));
    return false;
  }
  settings_ = next;
  emit changed();
  return true;
}

bool QuranReaderSettingsState::applyReaderSettings(const QString& fontId, double fontSize, const QString& presetId,
                                                   double speed, bool juzMode) {
  // Starting from the current settings keeps the waqf fields, which the arguments do not carry and
  // save() writes too.
  QuranReaderSettings next = settings_;
  next.fontId = fontId;
  next.fontSize = fontSize;
  next.colorPresetId = presetId;
  next.autoscrollSpeed = speed;
  next.juzMode = juzMode;
  return save(next);
}

bool QuranReaderSettingsState::applyWaqfSettings(bool enabled, const QVariantMap& colors) {
  return save(settings_.copyWith(std::nullopt, enabled, waqfColorMapFromVariant(colors)));
}

bool QuranReaderSettingsState::saveAutoscrollSpeed(double speed) {
  // Written as a negation so that NaN is refused as well; a test for speed <= 0 would let it
  // through.
  if (!(speed > 0)) return false;
  return save(settings_.copyWith(speed));
}

}  // namespace kaltor
