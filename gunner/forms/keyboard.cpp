// keyboard.cpp - the key state the game asks for: mouse buttons as of the last mouse event,
// keys from the window system's live keyboard (keyboard_x11.cpp, keyboard_win32.cpp).
#include "forms/keyboard.h"

#include <FL/Fl.H>

#include "forms/native_wm.h"

bool IsKeyDown(int virtualKey) {
  switch (virtualKey) {
    case VK_LBUTTON: return Fl::event_button1() != 0;
    case VK_RBUTTON: return Fl::event_button3() != 0;
    case VK_MBUTTON: return Fl::event_button2() != 0;
    default: return forms_native::KeyHeld(virtualKey);
  }
}

int VirtualKeyOf(char character) {
  if (character >= 'a' && character <= 'z') return character - 'a' + 'A';
  if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'))
    return character;
  switch (character) {
    case ' ': return VK_SPACE;
    case '\r': return VK_RETURN;
    case 27: return VK_ESCAPE;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    default: return -1;
  }
}
