// message_box.cpp - the modal OK box (FLTK's alert) and its test seam.
#include "forms/message_box.h"

#include <FL/fl_ask.H>

#include <utility>

namespace {

TMessageBoxHook& Hook() {
  static TMessageBoxHook hook;
  return hook;
}

bool g_box_open = false;

}  // namespace

TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook) {
  TMessageBoxHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

void ShowMessageBox(std::string_view title, std::string_view text) {
  const std::string caption(title);
  const std::string message(text);
  if (Hook()) {
    TMessageBoxHook hook = Hook();
    hook(caption, message);
    return;
  }
  // FLTK's alert runs one box at a time and returns at once when asked for a second.
  if (g_box_open) return;
  g_box_open = true;
  const char* const saved_button = fl_close;
  fl_close = "OK";
  fl_message_title(caption.c_str());
  fl_alert("%s", message.c_str());
  fl_close = saved_button;
  g_box_open = false;
}
