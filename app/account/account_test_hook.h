// A line-command driver of the sign-in state on standard input, for the
// end-to-end test that runs the real program against a local service. It
// only starts when KALTOR_ACCOUNT_TEST_HOOK=1 and the account origin is a
// loopback origin given through the environment, so a normal run, and any
// run against a real service, never has it; and app.so carries it only in a
// test tree (KALTOR_BUILD_TESTS; the plain tree of scripts/run has none).
//
//   login <email> <password>   -> "login true" / "login false <message>"
//   reader-font-size <size>    -> "saved true" / "saved false" (the reader settings saved as the reader does)
//   bookmark <surah> <verse>   -> "saved true" / "saved false" (a bookmark added as the reader does)
//   collection <name>          -> "saved true" / "saved false" (a collection made as My Collections does)
//   state                      -> "state <0|1>"
//   logout                     -> "logout done"
// and, whenever the sign-in state has something to tell the user, "notice <text>".
#pragma once

#include <QObject>

#include <functional>

namespace kaltor {

class AccountAuthNotifier;
struct ApiConfig;

namespace account_test_hook {

// Local edits made as the screens make them; each returns whether it was stored.
struct LocalEdits {
  std::function<bool(double)> readerFontSize;
  std::function<bool(int surah, int verse)> bookmark;
  std::function<bool(const QString& name)> collection;
};

// Installs the driver when the environment asks for it and `config` allows
// it; returns whether it did.
bool installIfRequested(const ApiConfig& config, AccountAuthNotifier* notifier, LocalEdits edits, QObject* parent);

}  // namespace account_test_hook
}  // namespace kaltor
