# The native plug-ins, as pairs of folder name and registration prefix (the
# plug-in exports <prefix>PluginRegisterWithRegistrar), in the order every host
# registers them: deep links, location, display information, share, URL opener,
# window manager.
set(KALTOR_NATIVE_PLUGINS
  deep_links DeepLinks
  location Location
  display_info DisplayInfo
  share Share
  url_opener UrlOpener
  window_manager WindowManager)
