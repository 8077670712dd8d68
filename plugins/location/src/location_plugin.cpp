/*
 * Creates a LocationHandler that puts itself on the registrar's messenger; with no messenger,
 * nothing is created.
 */
#include "location_plugin.h"

#include "location_handler.h"
#include "ui_channels.h"

void LocationPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar) {
  ui::Messenger* messenger = ui::RegistrarMessenger(registrar);
  if (!messenger) return;
  // Lives as long as the messenger.
  new kaltor::LocationHandler(messenger, &kaltor::LocationHandler::createPlatformSource, messenger);
}
