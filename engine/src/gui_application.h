// The process-wide QGuiApplication that the engine runs on.
#pragma once

namespace ui {

// Returns once a QGuiApplication exists: the host's own or one the engine
// creates (and keeps for the life of the process). Sets the Material style
// before any QML engine loads the controls.
void ensureGuiApplication();

}  // namespace ui
