// unit2.h - TForm2, the settings dialog "Settings for Tolvane v0.01": texture quality, which
// parts of the world are drawn, smoke options and mouse options, and the Start and Exit
// buttons. The game reads the controls directly (once at Start, and the smoke density at every
// launch), so the dialog lives, hidden, for the whole game.
//
// Index
//   1. Construction - the design (unit2.cpp): every control with its place, caption, default
//   2. Controls     - top level, the "Screen", "Perfomance" and "Controls" pages
//   3. Handlers     - Button1Click (Start), Button2Click (Exit)
//   4. Link         - the game form that Start builds and shows
//   5. Screen page  - the chosen size, full screen, anti-aliasing, vertical sync, colour and
//                     depth bits, as the assembly applies them
//   6. Memory       - every control's choice in the player's settings file: read when the
//                     dialog opens, written when Start is pressed
#pragma once

#include <string>

#include "forms/forms.h"

namespace settings {
class SettingsSchema;
}

class TForm1;

class TForm2 : public TForm {
 public:
  // -- 1. Construction -------------------------------------------------------------------------
  TForm2();

  // -- 2. Controls -----------------------------------------------------------------------------
  TButton* Button1 = nullptr;  // "Start", default button
  TButton* Button2 = nullptr;  // "Exit", cancel button
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;  // "Screen"
  TTabSheet* TabSheet2 = nullptr;  // "Perfomance"
  TTabSheet* TabSheet3 = nullptr;  // "Controls"

  // "Screen"
  TGroupBox* GroupBox1 = nullptr;
  TRadioButton* RadioButton1 = nullptr;
  TRadioButton* RadioButton2 = nullptr;
  TRadioButton* RadioButton3 = nullptr;
  TRadioButton* RadioButton4 = nullptr;
  TGroupBox* GroupBox2 = nullptr;
  TRadioButton* RadioButton7 = nullptr;
  TRadioButton* RadioButton5 = nullptr;
  TRadioButton* RadioButton6 = nullptr;
  TCheckBox* CheckBox2 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TGroupBox* GroupBox9 = nullptr;
  TRadioButton* RadioButton16 = nullptr;
  TRadioButton* RadioButton17 = nullptr;
  TRadioButton* RadioButton18 = nullptr;
  TGroupBox* GroupBox10 = nullptr;
  TRadioButton* RadioButton19 = nullptr;
  TRadioButton* RadioButton20 = nullptr;
  TRadioButton* RadioButton21 = nullptr;

  // "Perfomance"
  TGroupBox* GroupBox3 = nullptr;
  TRadioButton* TexNear = nullptr;
  TRadioButton* TexBil = nullptr;
  TRadioButton* TexTril = nullptr;
  TGroupBox* GroupBox4 = nullptr;
  TRadioButton* FiltAnis = nullptr;
  TRadioButton* FiltIso = nullptr;
  TGroupBox* GroupBox5 = nullptr;
  TRadioButton* ComprNo = nullptr;
  TRadioButton* ComprHS = nullptr;
  TRadioButton* ComprHQ = nullptr;
  TGroupBox* GroupBox6 = nullptr;
  TCheckBox* Landscape = nullptr;
  TCheckBox* Clouds = nullptr;
  TCheckBox* Sun = nullptr;
  TGroupBox* GroupBox7 = nullptr;
  TRadioButton* PartLD = nullptr;
  TRadioButton* PartMD = nullptr;
  TRadioButton* PartHD = nullptr;
  TCheckBox* PartLT = nullptr;
  TLabel* Label2 = nullptr;
  TTrackBar* Gamma = nullptr;

  // "Controls"
  TGroupBox* GroupBox8 = nullptr;
  TCheckBox* MouseInvert = nullptr;
  TLabel* Label1 = nullptr;
  TTrackBar* MouseSens = nullptr;

  // -- 3. Handlers -----------------------------------------------------------------------------
  // Start: builds the battle on the game form, hides the dialog, shows the game form. When the
  // assembly fails its error leaves here before the dialog is hidden.
  void Button1Click(TObject* Sender);
  // Exit: closes the dialog, which as the main form ends the program.
  void Button2Click(TObject* Sender);

  // -- 4. Link ---------------------------------------------------------------------------------
  TForm1* GameForm = nullptr;

  // -- 5. Screen page --------------------------------------------------------------------------
  struct TScreenChoice {
    int width = 640;
    int height = 480;
    bool fullScreen = false;
    bool vsync = false;
    int samples = 0;      // anti-aliasing: 0, 2 or 4
    int colourBits = 16;  // 8, 16 or 24
    int depthBits = 16;   // 16, 24 or 32
  };
  TScreenChoice ScreenChoice() const;

  // -- 6. Memory -------------------------------------------------------------------------------
  // Every control of the three pages: a radio group as the index of its checked button (in the
  // order of the design table), a check box as a flag, a track bar as its position.
  struct TChoices {
    int resolution = 0;      // 640x480, 800x600, 1024x768, 1280x1024
    int antiAliasing = 0;    // none, 2x, 4x
    bool fullScreen = false;
    bool vsync = false;
    int colourBits = 1;      // 8, 16, 24 bit
    int depthBits = 0;       // 16, 24, 32 bit
    int texFilter = 2;       // nearest, bilinear, trilinear
    int filtQuality = 1;     // anisotropic, isotropic
    int compression = 0;     // none, high speed, high quality
    bool landscape = true;
    bool clouds = true;
    bool sun = true;
    int particles = 2;       // low, medium, high density
    bool longTrail = true;
    int gamma = 1;           // 1 to 100
    bool invertMouse = true;
    int mouseSens = 20;      // 0 to 40
    bool operator==(const TChoices&) const = default;
  };
  TChoices Choices() const;  // as the controls stand
  void ShowChoices(const TChoices& choices);
  // The settings file's keys, each bound to a field of `choices`.
  static void DescribeChoices(settings::SettingsSchema& schema, TChoices& choices);

  // The player's file: $XDG_CONFIG_HOME/ridgegun/settings.ini (~/.config/ridgegun/ when that
  // variable is unset, empty or relative); empty when no folder is known.
  static std::string DefaultSettingsPath();
  // Where the choices are kept; empty (the default) keeps nothing. Setting it reads the file
  // into the controls: a missing file leaves the design's defaults, and each line that cannot
  // be used is one line on standard error. Start writes the file (a failure is one line on
  // standard error and the game goes on).
  void RememberChoicesIn(std::string path);
  const std::string& SettingsPath() const { return settingsPath_; }
  void SaveChoices() const;

 private:
  std::string settingsPath_;
};
