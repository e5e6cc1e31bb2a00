// unit2.cpp - the settings dialog: its design, one line per control, and the Start and Exit
// handlers.
#include "unit2.h"

#include <cstdio>
#include <utility>

#include "settings_file.h"
#include "unit1.h"

namespace {

// One design row each: make the control in its parent, then name, caption, place and state.
struct TPlace {
  // Left and top count from the parent's corner: RadioButton1 at 8, 32 lies inside GroupBox1,
  // which itself lies at 8, 8 on its page. Moving a group therefore needs no change to the rows
  // inside it.
  int left, top, width, height;
};

// The parent makes the control and keeps it; the pointer returned is only a way to reach it, is
// never null and is not deleted by this form. The order of these calls is the order in which a
// parent receives its controls.
template <class T>
T* Placed(TWinControl& parent, const char* name, const char* caption, TPlace place) {
  T& control = parent.Add<T>();
  control.Name = name;
  // An empty caption skips the call, so the control keeps the caption it was made with. The page
  // control and the track bars are placed this way.
  if (*caption != '\0') control.SetCaption(caption);
  control.SetBounds(place.left, place.top, place.width, place.height);
  return &control;
}

// The group is made before its buttons because it is passed to them as their parent.
TGroupBox* Group(TWinControl& parent, const char* name, const char* caption, TPlace place) {
  return Placed<TGroupBox>(parent, name, caption, place);
}

// Without `checked` the button's state is not touched at all. Each group in the design marks
// exactly one row, and that row is the group's default.
TRadioButton* Radio(TWinControl& parent, const char* name, const char* caption, TPlace place,
                    bool checked = false) {
  TRadioButton* radio = Placed<TRadioButton>(parent, name, caption, place);
  if (checked) radio->SetChecked(true);
  return radio;
}

// Unlike Radio, `checked` has no default here, so every check box row states how it starts, and
// the state is set even when it is false.
TCheckBox* Check(TWinControl& parent, const char* name, const char* caption, TPlace place,
                 bool checked) {
  TCheckBox* box = Placed<TCheckBox>(parent, name, caption, place);
  box->SetChecked(checked);
  return box;
}

// The range goes in before the position, so the position is set against the final limits.
// MouseSens, for example, gets 0 to 40 first and then stands at 20.
TTrackBar* Track(TWinControl& parent, const char* name, TPlace place, int min, int max,
                 int position, int frequency) {
  TTrackBar* bar = Placed<TTrackBar>(parent, name, "", place);
  bar->SetMin(min);
  bar->SetMax(max);
  bar->SetPosition(position);
  bar->SetFrequency(frequency);
  return bar;
}

}  // namespace

// The window: 402 x 400 client pixels, single border, system menu and minimize box only,
// centred, button face, "MS Sans Serif" -11 (the form pack's default font). Controls are made
// in tab order: Button1, Button2, PageControl1; inside a parent, in the order listed.
TForm2::TForm2() : TForm("Settings for Tolvane v0.01", 402, 400) {
  Name = "Form2";
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);

  //                                  name        caption  left  top  width height
  Button1 = Placed<TButton>(*this, "Button1", "Start", {232, 368, 75, 25});
  Button1->SetDefault(true);
  // The lambda keeps `this`, so the form must stay at the same address for as long as the button
  // can be clicked.
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2 = Placed<TButton>(*this, "Button2", "Exit", {318, 368, 75, 25});
  Button2->SetCancel(true);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  PageControl1 = Placed<TPageControl>(*this, "PageControl1", "", {8, 8, 385, 353});

  TabSheet1 = &PageControl1->AddPage("Screen");
  TabSheet1->Name = "TabSheet1";
  TabSheet2 = &PageControl1->AddPage("Perfomance");
  TabSheet2->Name = "TabSheet2";
  TabSheet3 = &PageControl1->AddPage("Controls");
  TabSheet3->Name = "TabSheet3";

  // -- Page "Screen" ----------------------------------------------------------------------------
  GroupBox1 = Group(*TabSheet1, "GroupBox1", "Resoultion", {8, 8, 129, 137});
  // The row marked true must agree with two other places: the initial value in TChoices and the
  // fallback in Choices(). Here it is the first button, so both are 0.
  RadioButton1 = Radio(*GroupBox1, "RadioButton1", "640x480", {8, 32, 113, 17}, true);
  RadioButton2 = Radio(*GroupBox1, "RadioButton2", "800x600", {8, 56, 113, 17});
  RadioButton3 = Radio(*GroupBox1, "RadioButton3", "1024x768", {8, 80, 113, 17});
  RadioButton4 = Radio(*GroupBox1, "RadioButton4", "1280x1024", {8, 104, 113, 17});
  GroupBox2 = Group(*TabSheet1, "GroupBox2", "Anit aliasing", {8, 152, 89, 113});
  // RadioButton7 comes before 5 and 6 because the choice is stored by its place in the group, not
  // by the number in the name: none is 0, 2x is 1 and 4x is 2.
  RadioButton7 = Radio(*GroupBox2, "RadioButton7", "none", {8, 32, 73, 17}, true);
  RadioButton5 = Radio(*GroupBox2, "RadioButton5", "2x", {8, 56, 73, 17});
  RadioButton6 = Radio(*GroupBox2, "RadioButton6", "4x", {8, 80, 73, 17});
  CheckBox2 = Check(*TabSheet1, "CheckBox2", "Full screen", {8, 272, 129, 17}, false);
  CheckBox1 = Check(*TabSheet1, "CheckBox1", "VSync", {8, 296, 89, 17}, false);
  GroupBox9 = Group(*TabSheet1, "GroupBox9", "Color bits", {144, 8, 89, 137});
  RadioButton16 = Radio(*GroupBox9, "RadioButton16", "8 bit", {8, 32, 73, 17});
  // The default is the second button of this group, hence index 1 in TChoices and as the fallback
  // in Choices().
  RadioButton17 = Radio(*GroupBox9, "RadioButton17", "16 bit", {8, 56, 73, 17}, true);
  RadioButton18 = Radio(*GroupBox9, "RadioButton18", "24 bit", {8, 80, 73, 17});
  GroupBox10 = Group(*TabSheet1, "GroupBox10", "Depth bits", {240, 8, 89, 137});
  RadioButton19 = Radio(*GroupBox10, "RadioButton19", "16 bit", {8, 32, 73, 17}, true);
  RadioButton20 = Radio(*GroupBox10, "RadioButton20", "24 bit", {8, 56, 73, 17});
  RadioButton21 = Radio(*GroupBox10, "RadioButton21", "32 bit", {8, 80, 73, 17});

  // -- Page "Perfomance" -------------------------------------------------------------------------
  GroupBox3 = Group(*TabSheet2, "GroupBox3", "Texture filtering", {8, 8, 105, 113});
  TexNear = Radio(*GroupBox3, "TexNear", "Nearest", {8, 32, 89, 17});
  TexBil = Radio(*GroupBox3, "TexBil", "Bilinear", {8, 56, 89, 17});
  TexTril = Radio(*GroupBox3, "TexTril", "Trilinear", {8, 80, 89, 17}, true);
  GroupBox4 = Group(*TabSheet2, "GroupBox4", "Filtering quality", {120, 8, 113, 113});
  FiltAnis = Radio(*GroupBox4, "FiltAnis", "Anisotropic", {8, 32, 97, 17});
  FiltIso = Radio(*GroupBox4, "FiltIso", "Isotropic", {8, 56, 97, 17}, true);
  GroupBox5 = Group(*TabSheet2, "GroupBox5", "Texture compression", {240, 8, 129, 113});
  ComprNo = Radio(*GroupBox5, "ComprNo", "None", {8, 32, 113, 17}, true);
  ComprHS = Radio(*GroupBox5, "ComprHS", "High speed", {8, 56, 113, 17});
  ComprHQ = Radio(*GroupBox5, "ComprHQ", "High quality", {8, 80, 113, 17});
  GroupBox6 = Group(*TabSheet2, "GroupBox6", "World", {8, 128, 105, 137});
  Landscape = Check(*GroupBox6, "Landscape", "Landscape", {8, 32, 89, 17}, true);
  Clouds = Check(*GroupBox6, "Clouds", "Clouds", {8, 56, 89, 17}, true);
  Sun = Check(*GroupBox6, "Sun", "Sun", {8, 80, 89, 17}, true);
  GroupBox7 = Group(*TabSheet2, "GroupBox7", "Particles", {120, 128, 113, 137});
  PartLD = Radio(*GroupBox7, "PartLD", "Low density", {8, 32, 97, 17});
  PartMD = Radio(*GroupBox7, "PartMD", "Medium density", {8, 56, 97, 17});
  PartHD = Radio(*GroupBox7, "PartHD", "High density", {8, 80, 97, 17}, true);
  PartLT = Check(*GroupBox7, "PartLT", "Long trail", {8, 104, 97, 17}, true);
  Label2 = Placed<TLabel>(*TabSheet2, "Label2", "Gamma", {16, 272, 36, 13});
  // The limits 1 and 100 are repeated in DescribeChoices for the key "gamma", and those of
  // MouseSens for "mouse_sensitivity". Change each pair together, or the file and the control
  // accept different ranges.
  Gamma = Track(*TabSheet2, "Gamma", {8, 288, 361, 29}, 1, 100, 1, 3);

  // -- Page "Controls" ---------------------------------------------------------------------------
  GroupBox8 = Group(*TabSheet3, "GroupBox8", "Controls", {8, 8, 361, 129});
  MouseInvert = Check(*GroupBox8, "MouseInvert", "Invert mouse", {16, 32, 89, 17}, true);
  Label1 = Placed<TLabel>(*GroupBox8, "Label1", "Mouse sesitivity", {16, 64, 74, 13});
  MouseSens = Track(*GroupBox8, "MouseSens", {8, 80, 345, 29}, 0, 40, 20, 2);

  // The dialog opens on the second page. This has to follow the AddPage calls, since TabSheet2 is
  // null before them.
  PageControl1->SetActivePage(TabSheet2);
}

// The choices are saved first, so they are already written if building the scene fails. GameForm
// starts as null and must be linked before the button can be used.
void TForm2::Button1Click(TObject* /*Sender*/) {
  SaveChoices();
  GameForm->loadscene();
  Hide();
  GameForm->Show();
}

// This handler does not call SaveChoices, so changes made since the last Start are not written by
// it.
void TForm2::Button2Click(TObject* /*Sender*/) { Close(); }

// Turns button indices into the values they stand for. With 1024x768, 4x and a depth of 24 bit
// checked, the indices are 2, 2 and 1, which give 1024 by 768, 4 samples and 24 depth bits. The
// tables must keep the order and length of the radio groups, because the index is used without a
// further check.
TForm2::TScreenChoice TForm2::ScreenChoice() const {
  static constexpr int kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
  static constexpr int kSamples[] = {0, 2, 4};
  static constexpr int kColourBits[] = {8, 16, 24};
  static constexpr int kDepthBits[] = {16, 24, 32};
  const TChoices c = Choices();
  TScreenChoice choice;
  choice.width = kSizes[c.resolution][0];
  choice.height = kSizes[c.resolution][1];
  choice.fullScreen = c.fullScreen;
  choice.vsync = c.vsync;
  choice.samples = kSamples[c.antiAliasing];
  choice.colourBits = kColourBits[c.colourBits];
  choice.depthBits = kDepthBits[c.depthBits];
  return choice;
}

// -- 6. Memory ----------------------------------------------------------------------------------
namespace {
// The index of the checked button of a group, or `fallback` when none is.
int CheckedIndex(std::initializer_list<const TRadioButton*> group, int fallback) {
  int index = 0;
  for (const TRadioButton* radio : group) {
    // The first checked button wins, and the count starts at 0, so the result is a place in the
    // list or the fallback, which callers choose from inside the list.
    if (radio->Checked()) return index;
    ++index;
  }
  return fallback;
}

// The reverse of CheckedIndex. An index outside the list, such as -1 or 4 for four buttons,
// matches nothing and leaves the group as it stood. Only the chosen button is set; clearing the
// previous one is left to the radio buttons themselves.
void CheckIndex(std::initializer_list<TRadioButton*> group, int index) {
  int at = 0;
  for (TRadioButton* radio : group) {
    if (at++ == index) radio->SetChecked(true);
  }
}
}  // namespace

// Takes a snapshot of the controls by value, so later clicks do not alter it. The order inside
// each pair of braces defines the stored number and must be the same here, in ShowChoices, in
// DescribeChoices and in the tables of ScreenChoice.
TForm2::TChoices TForm2::Choices() const {
  TChoices c;
  c.resolution = CheckedIndex({RadioButton1, RadioButton2, RadioButton3, RadioButton4}, 0);
  c.antiAliasing = CheckedIndex({RadioButton7, RadioButton5, RadioButton6}, 0);
  c.fullScreen = CheckBox2->Checked();
  c.vsync = CheckBox1->Checked();
  c.colourBits = CheckedIndex({RadioButton16, RadioButton17, RadioButton18}, 1);
  c.depthBits = CheckedIndex({RadioButton19, RadioButton20, RadioButton21}, 0);
  c.texFilter = CheckedIndex({TexNear, TexBil, TexTril}, 2);
  c.filtQuality = CheckedIndex({FiltAnis, FiltIso}, 1);
  c.compression = CheckedIndex({ComprNo, ComprHS, ComprHQ}, 0);
  c.landscape = Landscape->Checked();
  c.clouds = Clouds->Checked();
  c.sun = Sun->Checked();
  c.particles = CheckedIndex({PartLD, PartMD, PartHD}, 2);
  c.longTrail = PartLT->Checked();
  c.gamma = Gamma->Position();
  c.invertMouse = MouseInvert->Checked();
  c.mouseSens = MouseSens->Position();
  return c;
}

// Writes every field that Choices() reads, with the same lists in the same order, so showing a
// snapshot just taken leaves the choices as they were. A new control needs a line in both methods.
void TForm2::ShowChoices(const TChoices& c) {
  CheckIndex({RadioButton1, RadioButton2, RadioButton3, RadioButton4}, c.resolution);
  CheckIndex({RadioButton7, RadioButton5, RadioButton6}, c.antiAliasing);
  CheckBox2->SetChecked(c.fullScreen);
  CheckBox1->SetChecked(c.vsync);
  CheckIndex({RadioButton16, RadioButton17, RadioButton18}, c.colourBits);
  CheckIndex({RadioButton19, RadioButton20, RadioButton21}, c.depthBits);
  CheckIndex({TexNear, TexBil, TexTril}, c.texFilter);
  CheckIndex({FiltAnis, FiltIso}, c.filtQuality);
  CheckIndex({ComprNo, ComprHS, ComprHQ}, c.compression);
  Landscape->SetChecked(c.landscape);
  Clouds->SetChecked(c.clouds);
  Sun->SetChecked(c.sun);
  CheckIndex({PartLD, PartMD, PartHD}, c.particles);
  PartLT->SetChecked(c.longTrail);
  Gamma->SetPosition(c.gamma);
  MouseInvert->SetChecked(c.invertMouse);
  MouseSens->SetPosition(c.mouseSens);
}

// The file's keys, in the order of the pages.
void TForm2::DescribeChoices(settings::SettingsSchema& schema, TChoices& c) {
  // The schema is given the addresses of the fields, so `c` must outlive every use of the schema.
  // The words follow the button order, which ties a word's place in the list to the button's
  // index.
  schema.AddChoice("resolution", &c.resolution, {"640x480", "800x600", "1024x768", "1280x1024"});
  schema.AddChoice("anti_aliasing", &c.antiAliasing, {"none", "2x", "4x"});
  schema.AddBool("full_screen", &c.fullScreen);
  schema.AddBool("vsync", &c.vsync);
  schema.AddChoice("color_bits", &c.colourBits, {"8", "16", "24"});
  schema.AddChoice("depth_bits", &c.depthBits, {"16", "24", "32"});
  schema.AddChoice("texture_filtering", &c.texFilter, {"nearest", "bilinear", "trilinear"});
  schema.AddChoice("filtering_quality", &c.filtQuality, {"anisotropic", "isotropic"});
  schema.AddChoice("texture_compression", &c.compression, {"none", "high_speed", "high_quality"});
  schema.AddBool("landscape", &c.landscape);
  schema.AddBool("clouds", &c.clouds);
  schema.AddBool("sun", &c.sun);
  schema.AddChoice("particles", &c.particles, {"low", "medium", "high"});
  schema.AddBool("long_trail", &c.longTrail);
  schema.AddInt("gamma", &c.gamma, 1, 100);
  schema.AddBool("invert_mouse", &c.invertMouse);
  schema.AddInt("mouse_sensitivity", &c.mouseSens, 0, 40);
}

// An unknown folder gives an empty path rather than "/settings.ini", and RememberChoicesIn and
// SaveChoices both take an empty path to mean that nothing is kept.
std::string TForm2::DefaultSettingsPath() {
  const std::string folder = settings::UserConfigFolder("ridgegun");
  return folder.empty() ? std::string() : folder + "/settings.ini";
}

// The path is stored before anything is read, so a later Start writes there even if no file exists
// yet.
void TForm2::RememberChoicesIn(std::string path) {
  settingsPath_ = std::move(path);
  if (settingsPath_.empty()) return;
  // Loading starts from what the controls show now, so a key that the file does not set keeps its
  // current value instead of being reset. The controls change only in ShowChoices, after the whole
  // file has been read.
  TChoices choices = Choices();
  settings::SettingsSchema schema;
  DescribeChoices(schema, choices);
  settings::LoadSettings(settingsPath_, schema);
  ShowChoices(choices);
}

// DescribeChoices needs a struct it can bind to for writing, so a local copy is bound even though
// saving only reads it. This also lets the method stay const.
void TForm2::SaveChoices() const {
  if (settingsPath_.empty()) return;
  TChoices choices = Choices();
  settings::SettingsSchema schema;
  DescribeChoices(schema, choices);
  settings::SaveSettings(settingsPath_, schema);
}
