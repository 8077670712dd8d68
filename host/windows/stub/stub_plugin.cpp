// A stand-in plug-in library: its registration function logs the call and the
// name of the registrar it was handed. Built once per plug-in with
// KALTOR_PLUGIN_LIBRARY and KALTOR_PLUGIN_FUNCTION set.
#include "stub_engine_extras.h"
#include "stub_log.h"

#define KALTOR_TEXT(x) #x
#define KALTOR_STRINGIFY(x) KALTOR_TEXT(x)

extern "C" __declspec(dllexport) void KALTOR_PLUGIN_FUNCTION(UiPluginRegistrarRef registrar) {
  kaltor::stub::Log(std::string("plugin library=") + KALTOR_PLUGIN_LIBRARY +
                    " function=" KALTOR_STRINGIFY(KALTOR_PLUGIN_FUNCTION) " registrar=" +
                    (registrar ? UiStubRegistrarName(registrar) : "(null)"));
}
