// form_types.h - the vocabulary every unit of the form pack shares: the common root object,
// colours, fonts, the event signatures and a pixel rectangle. Nothing here touches FLTK, so
// game code can include it freely.
//
// Index
//   1. TObject   - common root of every component; carries the designer's name
//   2. Colours   - TColor and the named system colours
//   3. TFont     - a font as a form design states it (face name, height, colour, weight)
//   4. Events    - std::function signatures of the pack's events
//   5. TRect     - a rectangle in pixels
#pragma once

#include <functional>
#include <string>

// -- 1. TObject ---------------------------------------------------------------------------------
// Components are identities, never values: they are neither copied nor moved.
class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  std::string Name;  // the designer's name ("Button1"); informative only
};

// -- 2. Colours ---------------------------------------------------------------------------------
// A colour is an index into the toolkit's colour map (see Fl_Color). The system colours follow
// the current scheme; form.cpp checks the numbers against the toolkit's own constants.
using TColor = unsigned int;
inline constexpr TColor clWindowText = 0;  // FL_FOREGROUND_COLOR
inline constexpr TColor clBtnFace = 49;    // FL_BACKGROUND_COLOR
inline constexpr TColor clBlack = 56;      // FL_BLACK
inline constexpr TColor clWhite = 255;     // FL_WHITE

// -- 3. TFont -----------------------------------------------------------------------------------
// Height follows the design convention: a negative height is the character (em) height in
// pixels, a positive one the cell height including the internal leading. Any sans face
// ("MS Sans Serif", "Arial", "Tahoma") is drawn with the toolkit's Helvetica slot, which the
// application maps to an Arial-metric face; "Courier..." and "...Mono" faces use the fixed
// slot, "Times..." and other serif faces the Times slot.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  bool Bold = false;

  bool operator==(const TFont&) const = default;
};

// -- 4. Events ----------------------------------------------------------------------------------
// Every handler receives the component that raised it. Handlers run on the user-interface
// thread; an exception escaping one goes to the application's error handler (application.h).
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// -- 5. TRect -----------------------------------------------------------------------------------
struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  bool operator==(const TRect&) const = default;
};
