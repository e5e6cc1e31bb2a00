// message_box.h - the modal message box with an OK button, as the default error handler and
// the game's own messages show it.
//
// Index
//   1. Showing   - ShowMessage (titled with the application's title), ShowMessageBox
//   2. Test seam - SetMessageBoxHook: record boxes instead of showing them
#pragma once

#include <functional>
#include <string>
#include <string_view>

// -- 1. Showing ---------------------------------------------------------------------------------
// Both return when the player has closed the box; events (timers, idle work) go on meanwhile.
// A box asked for while another is open is not stacked on it: its text has already reached
// standard error when it came from the error handler, and is otherwise dropped.
void ShowMessage(std::string_view text);
void ShowMessageBox(std::string_view title, std::string_view text);

// -- 2. Test seam -------------------------------------------------------------------------------
// While a hook is set, boxes go to it and nothing is shown. Returns the hook it replaces.
using TMessageBoxHook = std::function<void(const std::string& title, const std::string& text)>;
TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);
