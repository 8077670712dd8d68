// The reader settings as the Quran screens show them: the stored settings,
// the colours of their preset, and the three ways the screens change them
// (the settings sheet's "Apply", the waqf sheet, a picked speed). A change
// is taken only after it was saved.
#pragma once

#include "quran/quran_reader_settings.h"
#include "quran/quran_reader_settings_store.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QVariant>

#include <memory>

namespace kaltor {

class PreferenceStore;
class PreferenceUploadHook;

class QuranReaderSettingsState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by QuranScreenController")
  Q_PROPERTY(QString fontId READ fontId NOTIFY changed FINAL)
  Q_PROPERTY(double fontSize READ fontSize NOTIFY changed FINAL)
  Q_PROPERTY(QString colorPresetId READ colorPresetId NOTIFY changed FINAL)
  // 0 while no speed is stored.
  Q_PROPERTY(double autoscrollSpeed READ autoscrollSpeed NOTIFY changed FINAL)
  Q_PROPERTY(bool waqfColorsEnabled READ waqfColorsEnabled NOTIFY changed FINAL)
  // Sign -> ARGB number, the signs the user recoloured.
  Q_PROPERTY(QVariantMap waqfSignColors READ waqfSignColors NOTIFY changed FINAL)
  Q_PROPERTY(bool juzMode READ juzMode NOTIFY changed FINAL)
  Q_PROPERTY(QColor textColor READ textColor NOTIFY changed FINAL)
  Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY changed FINAL)
  Q_PROPERTY(QColor accentColor READ accentColor NOTIFY changed FINAL)
  Q_PROPERTY(QColor markerColor READ markerColor NOTIFY changed FINAL)
  Q_PROPERTY(QColor bookmarkColor READ bookmarkColor NOTIFY changed FINAL)

 public:
  explicit QuranReaderSettingsState(QObject* parent = nullptr);
  ~QuranReaderSettingsState() override;

  // Hands in the store's services (none: nothing is loaded or saved) and
  // loads the stored settings.
  void setStore(PreferenceStore* prefs, PreferenceUploadHook* upload);

  const QuranReaderSettings& settings() const { return settings_; }
  QString fontId() const { return settings_.fontId; }
  double fontSize() const { return settings_.fontSize; }
  QString colorPresetId() const { return settings_.colorPresetId; }
  double autoscrollSpeed() const { return settings_.autoscrollSpeed.value_or(0); }
  bool waqfColorsEnabled() const { return settings_.waqfColorsEnabled; }
  QVariantMap waqfSignColors() const;
  bool juzMode() const { return settings_.juzMode; }
  QColor textColor() const;
  QColor backgroundColor() const;
  QColor accentColor() const;
  QColor markerColor() const;
  QColor bookmarkColor() const;

  // "Apply" of the reader settings sheet: saves, then takes the settings.
  Q_INVOKABLE bool applyReaderSettings(const QString& fontId, double fontSize, const QString& presetId, double speed,
                                       bool juzMode);
  // Every change of the waqf sheet: saves, then takes the settings.
  Q_INVOKABLE bool applyWaqfSettings(bool enabled, const QVariantMap& colors);
  // A speed picked in the speed picker.
  Q_INVOKABLE bool saveAutoscrollSpeed(double speed);
  Q_INVOKABLE void reload();

 signals:
  void changed();
  // A change the user made could not be stored (the text says so).
  void notSaved(const QString& text);

 private:
  bool save(const QuranReaderSettings& next);

  std::unique_ptr<QuranReaderSettingsStore> store_;
  QuranReaderSettings settings_;
};

}  // namespace kaltor
