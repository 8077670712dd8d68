// The app-wide theme mode (system, light, dark) kept under `theme_mode`.
// It starts as system; load() reads the stored mode and announces it;
// setThemeMode() announces the new mode and writes it through.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class PreferenceStore;

class ThemeModeNotifier : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(Mode themeMode READ themeMode NOTIFY themeModeChanged FINAL)
 public:
  enum Mode { System, Light, Dark };
  Q_ENUM(Mode)

  static constexpr const char* kKey = "theme_mode";

  using StoreProvider = std::function<PreferenceStore*()>;
  // `store` obtains the preference store; it may give none (a failing store).
  explicit ThemeModeNotifier(StoreProvider store, QObject* parent = nullptr);

  static ThemeModeNotifier* create(QQmlEngine* qml, QJSEngine* js);

  Mode themeMode() const { return mode_; }

  // Reads the stored mode. Nothing stored: stays system, nothing announced.
  void load();
  // Sets and announces the mode; stores it once the store has been obtained.
  // Returns whether it was stored.
  bool setMode(Mode mode);
  // Out-of-range values (from QML) are ignored.
  Q_INVOKABLE void setThemeMode(kaltor::ThemeModeNotifier::Mode mode);

  static QString modeText(Mode mode);
  static Mode modeFromText(const QString& text);

 signals:
  void themeModeChanged();
  // A mode the user chose could not be stored (it holds for this run).
  void notSaved(const QString& text);

 private:
  StoreProvider storeProvider_;
  PreferenceStore* prefs_ = nullptr;
  Mode mode_ = System;
};

}  // namespace kaltor
