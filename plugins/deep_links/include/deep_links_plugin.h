/* Deep-links plug-in: the link that started the program and the links that later
 * starts of the program hand over, on the channel "kaltor/deep_links":
 * "getInitialLink" answers the start link or null; "nextLink" answers when the
 * next link arrives (the application asks again after each answer).
 *
 * One instance per user: the first process listens on a local socket in the
 * user's runtime folder; a later start hands its link to it and exits. */
#ifndef KALTOR_DEEP_LINKS_PLUGIN_H_
#define KALTOR_DEEP_LINKS_PLUGIN_H_

#include "ui_engine.h"

#if defined(_WIN32)
#if defined(DEEP_LINKS_PLUGIN_BUILDING)
#define DEEP_LINKS_PLUGIN_EXPORT __declspec(dllexport)
#else
#define DEEP_LINKS_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define DEEP_LINKS_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#if defined(__cplusplus)
extern "C" {
#endif

/* Called by the host with its command line before the engine starts. Returns 1
 * when a running instance took over (the caller exits with 0), else 0; the
 * command line's link, if any, is then this process's start link. */
DEEP_LINKS_PLUGIN_EXPORT int DeepLinksPluginHandleCommandLine(int argc, const char* const* argv);

DEEP_LINKS_PLUGIN_EXPORT void DeepLinksPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);

#if defined(__cplusplus)
}
#endif

#endif /* KALTOR_DEEP_LINKS_PLUGIN_H_ */
