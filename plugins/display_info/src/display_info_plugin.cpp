/*
 * Builds a fresh list of maps, one per screen Qt currently knows, for each getScreens call, so no
 * screen data is kept between calls.
 */
#include "display_info_plugin.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantList>
#include <QVariantMap>

#include "channels/display_info_channel.h"
#include "ui_channels.h"

namespace {

namespace di = ui::channels::display_info;

QVariantMap describe(const QScreen* screen, const QScreen* primary) {
  const QRect g = screen->geometry();
  // The full geometry less what the system reserves, where the platform reports it: with a 40
  // pixel panel on top, a 1920x1080 screen at 0,0 gives y 40 and height 1040.
  const QRect a = screen->availableGeometry();
  return {
      {di::kScreenName, screen->name()},
      {di::kX, g.x()},
      {di::kY, g.y()},
      {di::kWidth, g.width()},
      {di::kHeight, g.height()},
      {di::kAvailableX, a.x()},
      {di::kAvailableY, a.y()},
      {di::kAvailableWidth, a.width()},
      {di::kAvailableHeight, a.height()},
      {di::kScaleFactor, screen->devicePixelRatio()},
      {di::kRefreshRate, screen->refreshRate()},
      {di::kPrimary, screen == primary},
  };
}

}  // namespace

void DisplayInfoPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar) {
  ui::Messenger* messenger = ui::RegistrarMessenger(registrar);
  if (!messenger) return;
  messenger->setHandler(di::kName,
                        [](const QString& method, const QVariant&, const ui::MethodResult& result) {
                          if (method != di::kGetScreens) {
                            result.notImplemented();
                            return;
                          }
                          // Read once per call, so every entry is compared with the same pointer
                          // and at most one is marked primary; a null primary matches no screen.
                          const QScreen* primary = QGuiApplication::primaryScreen();
                          QVariantList screens;
                          for (const QScreen* screen : QGuiApplication::screens())
                            screens.append(describe(screen, primary));
                          result.success(screens);
                        });
}
