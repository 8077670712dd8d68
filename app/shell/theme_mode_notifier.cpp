/*
 * Keeps the theme mode in memory and in the preference store. load() must run before a mode can be
 * stored, because it alone obtains prefs_, which setMode() then writes through.
 */
#include "shell/theme_mode_notifier.h"
#include "platform/log.h"

#include "platform/preference_store.h"
#include "shell/engine_singleton.h"

#include <QDebug>
#include <QJSEngine>
#include <QQmlEngine>

namespace kaltor {

ThemeModeNotifier::ThemeModeNotifier(StoreProvider store, QObject* parent)
    : QObject(parent), storeProvider_(std::move(store)) {}

ThemeModeNotifier* ThemeModeNotifier::create(QQmlEngine* qml, QJSEngine*) {
  return engineSingleton<ThemeModeNotifier>(qml);
}

QString ThemeModeNotifier::modeText(Mode mode) {
  switch (mode) {
    case Light:
      return QStringLiteral("light");
    case Dark:
      return QStringLiteral("dark");
    // Shares the final return with any value outside the enum.
    case System:
      break;
  }
  return QStringLiteral("system");
}

ThemeModeNotifier::Mode ThemeModeNotifier::modeFromText(const QString& text) {
  if (text == QLatin1String("light")) return Light;
  if (text == QLatin1String("dark")) return Dark;
  // Unknown stored text falls back to System, just as "system" itself does.
  return System;
}

void ThemeModeNotifier::load() {
  prefs_ = storeProvider_ ? storeProvider_() : nullptr;
  if (!prefs_) return;
  const std::optional<QString> stored = prefs_->getString(QString::fromLatin1(kKey));
  if (!stored) return;
  mode_ = modeFromText(*stored);
  emit themeModeChanged();
}

bool ThemeModeNotifier::setMode(Mode mode) {
  // The mode changes and is announced before the write, so a failed write does not undo it.
  mode_ = mode;
  emit themeModeChanged();
  if (!prefs_) return false;
  if (!prefs_->setString(QString::fromLatin1(kKey), modeText(mode))) {
    qCWarning(lcShell) << "ThemeModeNotifier.setThemeMode: the theme mode was not stored";
    return false;
  }
  return true;
}

void ThemeModeNotifier::setThemeMode(Mode mode) {
  if (mode < System || mode > Dark) return;
  // Without a store the choice is kept silently; the message is only for a write that failed.
  if (!setMode(mode) && prefs_) emit notSaved(ThemeModeNotifier::tr("Could not save the theme"));
}

}  // namespace kaltor
