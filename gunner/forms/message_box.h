// message_box.h - the modal message box with an OK button, as the default error handler and
// the game's own messages show it (ShowMessage, titled with the application's title, is in
// application.h).
//
//   Showing   - ShowMessageBox
//   Test seam - SetMessageBoxHook: record boxes instead of showing them
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Returns when the player has closed the box; events (timers, idle work) go on meanwhile. A box
// asked for while another is open is not stacked on it: its text has already reached standard
// error when it came from the error handler, and is otherwise dropped.
void ShowMessageBox(std::string_view title, std::string_view text);

// While a hook is set, boxes go to it and nothing is shown. Returns the hook it replaces.
using TMessageBoxHook = std::function<void(const std::string& title, const std::string& text)>;
TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);
