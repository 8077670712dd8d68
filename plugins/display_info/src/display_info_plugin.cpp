#include "display_info_plugin.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantList>
#include <QVariantMap>

#include "channels/display_info_channel.h"
#include "ui_channels.h"

namespace {

QVariantMap describe(const QScreen* screen, const QScreen* primary) {
  const QRect g = screen->geometry();
  const QRect a = screen->availableGeometry();
  return {
      {QStringLiteral("name"), screen->name()},
      {QStringLiteral("x"), g.x()},
      {QStringLiteral("y"), g.y()},
      {QStringLiteral("width"), g.width()},
      {QStringLiteral("height"), g.height()},
      {QStringLiteral("availableX"), a.x()},
      {QStringLiteral("availableY"), a.y()},
      {QStringLiteral("availableWidth"), a.width()},
      {QStringLiteral("availableHeight"), a.height()},
      {QStringLiteral("scaleFactor"), screen->devicePixelRatio()},
      {QStringLiteral("refreshRate"), screen->refreshRate()},
      {QStringLiteral("primary"), screen == primary},
  };
}

}  // namespace

void DisplayInfoPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar) {
  ui::Messenger* messenger = ui::RegistrarMessenger(registrar);
  if (!messenger) return;
  messenger->setHandler(ui::channels::display_info::kName,
                        [](const QString& method, const QVariant&, const ui::MethodResult& result) {
                          if (method != QLatin1String("getScreens")) {
                            result.notImplemented();
                            return;
                          }
                          const QScreen* primary = QGuiApplication::primaryScreen();
                          QVariantList screens;
                          for (const QScreen* screen : QGuiApplication::screens())
                            screens.append(describe(screen, primary));
                          result.success(screens);
                        });
}
