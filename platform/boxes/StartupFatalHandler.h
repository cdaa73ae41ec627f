// The end of a start-up that fails outright: a window that cannot be created, no display, no
// platform plugin. The program then says why ("Anwendungsfehler") and ends with exit code 1.
#pragma once

#include <string>

namespace varudov {

// Reports an error that stops the start-up on stderr, and in a box where a display exists,
// then ends the process with exit code 1.
[[noreturn]] void FatalStartupError(const std::string& utf8Text);

// Makes Qt's own fatal errors (no display, no platform plugin) end cleanly with exit code 1
// and a clear message instead of an abort. Call before constructing the application; other
// messages go on to the handler installed before.
void InstallStartupFatalHandler();

}  // namespace varudov
