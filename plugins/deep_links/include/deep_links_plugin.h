/* Deep-links plug-in: the link that started the program and the links that later
 * starts of the program hand over, on the channel "kaltor/deep_links":
 * "getInitialLink" answers the start link or null; "nextLink" answers when the
 * next link arrives (the application asks again after each answer).
 *
 * One instance per data folder: the first process takes a lock in the
 * application's data folder and listens on a local socket there; a later start
 * hands its link (up to 64 KiB) to it and exits once the running one has taken
 * it. */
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

/* Called by the host with its command line before the engine starts. Returns
 * 0 when this process is the instance (the command line's link, if any, is its
 * start link); 1 when a running instance took the link over (the caller exits
 * with 0); -1 when this process must not start, because a running instance
 * did not take the link in time or none can be ruled out (the reason is on
 * standard error and in DeepLinksPluginRefusal; the caller tells the user and
 * exits with 1). KALTOR_HANDOFF_TIMEOUT_MS sets how long a hand-over waits for
 * the running instance (default 3 s). */
DEEP_LINKS_PLUGIN_EXPORT int DeepLinksPluginHandleCommandLine(int argc, const char* const* argv);

/* Why this start may not run, for the user (UTF-8); empty unless
 * DeepLinksPluginHandleCommandLine returned -1. */
DEEP_LINKS_PLUGIN_EXPORT const char* DeepLinksPluginRefusal(void);

DEEP_LINKS_PLUGIN_EXPORT void DeepLinksPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);

#if defined(__cplusplus)
}
#endif

#endif /* KALTOR_DEEP_LINKS_PLUGIN_H_ */
