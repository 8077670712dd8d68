/*
 * Reads the desktop's dark mode and text scale once, when DesktopAppearance is constructed: from
 * the registry on Windows, or dark mode alone over D-Bus. Whatever can't be read counts as light
 * and unscaled.
 */
#include "shell/platform_appearance.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

#if defined(Q_OS_WIN)
#include <QSettings>
#elif defined(KALTOR_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace kaltor {

namespace {

#if defined(KALTOR_HAVE_DBUS) && !defined(Q_OS_WIN)
// org.freedesktop.appearance color-scheme: 0 no preference, 1 dark, 2 light.
bool portalPrefersDark() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage msg = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  msg << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  // Blocks the calling thread for up to 500 ms; a timeout or error reply counts as not dark.
  QDBusMessage reply = bus.call(msg, QDBus::Block, 500);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  QVariant v = reply.arguments().constFirst();
  // The portal wraps the value in one or two variants.
  for (int i = 0; i < 2 && v.canConvert<QDBusVariant>(); ++i) v = v.value<QDBusVariant>().variant();
  bool ok = false;
  const uint scheme = v.toUInt(&ok);
  return ok && scheme == 1;
}
#endif

}  // namespace

DesktopAppearance::DesktopAppearance() {
#if defined(Q_OS_WIN)
  QSettings personalize(
      QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
      QSettings::NativeFormat);
  const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
  // The value says whether apps are light, so 0 means dark; a missing value would also convert to
  // 0, hence isValid().
  dark_ = light.isValid() && light.toInt() == 0;
  QSettings accessibility(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Accessibility"),
                          QSettings::NativeFormat);
  bool ok = false;
  const int percent = accessibility.value(QStringLiteral("TextScaleFactor")).toInt(&ok);
  // A percentage: 150 gives 1.5, while missing, non-numeric or non-positive values give 1.0. It is
  // stored unclamped.
  scale_ = ok && percent > 0 ? percent / 100.0 : 1.0;
#elif defined(KALTOR_HAVE_DBUS)
  dark_ = portalPrefersDark();
#endif
}

double clampTextScale(double platformFactor) {
  // NaN must be caught here, since std::clamp would not bring it into range. Otherwise 1.5 becomes
  // 1.2 and 0.5 becomes 0.8.
  if (!std::isfinite(platformFactor) || platformFactor <= 0) return 1.0;
  return std::clamp(platformFactor, 0.8, 1.2);
}

}  // namespace kaltor
