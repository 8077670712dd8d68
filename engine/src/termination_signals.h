// SIGTERM and SIGINT end the program as a closed window does. The handler
// only writes a byte to a socket pair; a notifier reads it on the GUI thread
// and calls the taker's function there (the engine closes its views), so the
// event loop ends and the program leaves main() as after a window close:
// destructors run, files are saved, and the sanitizers' exit checks run.
#pragma once

namespace ui {

// From the first take to the matching last release the two signals call
// `onSignal` on the GUI thread (a QCoreApplication must exist); the release
// puts back what was there before. Unix only; elsewhere nothing happens.
void takeTerminationSignals(void (*onSignal)());
void releaseTerminationSignals();

}  // namespace ui
