// pages_test.cpp - where controls land inside nested parents, and a page control with a
// disabled page.
#include "test_support.h"

namespace forms_test {
namespace {

// Checks where nested controls land, then works a tabbed dialog by mouse and by code. Controls
// give their bounds relative to the parent's client area, while the FLTK widgets underneath use
// window coordinates; the helper here reads the latter, so a test can check the offsets that
// nested parents add. The fixture further down puts a radio pair on a disabled page and another on
// an enabled one, to tell what being disabled blocks and what it leaves alone.
TRect NativeRect(const TControl& control) {
  const Fl_Widget* widget = control.NativeWidget();
  return {widget->x(), widget->y(), widget->w(), widget->h()};
}

TEST_F(FormsTest, ControlsArePlacedInTheirParentsClientAreaAndFollowIt) {
  TForm form("Settings", 402, 400);
  auto& pages = form.Add<TPageControl>();
  pages.SetBounds(8, 8, 385, 353);
  TTabSheet& sheet = pages.AddPage("Perfomance");
  auto& group = sheet.Add<TGroupBox>();
  group.SetBounds(8, 8, 105, 113);
  auto& radio = group.Add<TRadioButton>();
  radio.SetBounds(8, 32, 89, 17);

  // The page lies inside the frame below the tabs; a group box's client area is the whole box.
  EXPECT_EQ(sheet.BoundsRect(), (TRect{0, 0, 377, 325}));
  // Across: page control 8, frame 4, group box 8, radio 8, which makes 28. Down: 8, then 24 for
  // the tab row, 8 and 32, which makes 72.
  EXPECT_EQ(NativeRect(radio), (TRect{8 + 4 + 8 + 8, 8 + 24 + 8 + 32, 89, 17}));
  EXPECT_EQ(radio.BoundsRect(), (TRect{8, 32, 89, 17}));

  pages.SetBounds(20, 10, 385, 353);
  EXPECT_EQ(NativeRect(radio), (TRect{20 + 4 + 8 + 8, 10 + 24 + 8 + 32, 89, 17}));
  pages.SetBounds(20, 10, 405, 373);
  EXPECT_EQ(sheet.BoundsRect(), (TRect{0, 0, 397, 345}));
}

TEST_F(FormsTest, TabOrderFollowsTheOrderGivenAndMovesTheFocus) {
  TForm form("Tabs", 300, 100);
  auto& pages = form.Add<TPageControl>();
  auto& exit = form.Add<TButton>();
  auto& start = form.Add<TButton>();
  pages.SetBounds(0, 0, 100, 100);
  exit.SetBounds(110, 70, 75, 25);
  start.SetBounds(200, 70, 75, 25);
  start.SetTabOrder(0);
  // From the order of creation (pages, exit, start), the first call gives start, pages, exit and
  // this one start, exit, pages, so pages ends at 2 without being set.
  exit.SetTabOrder(1);
  EXPECT_EQ(start.TabOrder(), 0);
  EXPECT_EQ(exit.TabOrder(), 1);
  EXPECT_EQ(pages.TabOrder(), 2);

  ShowActive(form);
  start.SetFocus();
  SendKey(WindowOf(form), FL_Tab, "\t");
  EXPECT_TRUE(exit.Focused());
}

class FormsDisabledPage : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    if (IsSkipped()) return;
    form = std::make_unique<TForm>("Settings", 402, 400);
    pages = &form->Add<TPageControl>();
    pages->SetBounds(8, 8, 385, 353);
    screen = &pages->AddPage("Screen");
    performance = &pages->AddPage("Perfomance");
    screen_radios = MakeRadios(*screen, "Resoultion");
    performance_radios = MakeRadios(*performance, "Texture filtering");
    screen->SetEnabled(false);
    // Done before a test hooks OnChange, so its count starts from zero.
    pages->SetActivePage(performance);
    ShowActive(*form);
  }

  static std::pair<TRadioButton*, TRadioButton*> MakeRadios(TTabSheet& sheet, const char* caption) {
    auto& group = sheet.Add<TGroupBox>();
    group.SetCaption(caption);
    group.SetBounds(8, 8, 129, 137);
    auto& first = group.Add<TRadioButton>();
    first.SetBounds(8, 32, 113, 17);
    first.SetChecked(true);
    auto& second = group.Add<TRadioButton>();
    second.SetBounds(8, 56, 113, 17);
    return {&first, &second};
  }

  void ClickFirstTab() {
    const Fl_Widget* tabs = pages->NativeWidget();
    // The tab row is 24 pixels high, so a point 12 across and 10 down falls on the first tab, the
    // Screen page.
    ClickAt(WindowOf(*form), tabs->x() + 12, tabs->y() + 10);
  }

  std::unique_ptr<TForm> form;
  TPageControl* pages = nullptr;
  TTabSheet* screen = nullptr;
  TTabSheet* performance = nullptr;
  std::pair<TRadioButton*, TRadioButton*> screen_radios;
  std::pair<TRadioButton*, TRadioButton*> performance_radios;
};

TEST_F(FormsDisabledPage, CanBeShownButItsControlsTakeNoInput) {
  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  EXPECT_EQ(pages->ActivePageIndex(), 1);

  ClickFirstTab();
  EXPECT_EQ(pages->ActivePage(), screen);
  EXPECT_EQ(changes, 1);
  // visible_r also asks the parents, so this proves that the whole page is showing.
  EXPECT_TRUE(screen_radios.second->NativeWidget()->visible_r());

  Click(*screen_radios.second);
  EXPECT_TRUE(screen_radios.first->Checked());
  EXPECT_FALSE(screen_radios.second->Checked());
  screen_radios.second->SetFocus();
  EXPECT_FALSE(screen_radios.second->Focused());
}

TEST_F(FormsDisabledPage, RadioButtonsOnAnEnabledPageAreExclusiveWithinTheirParent) {
  Click(*performance_radios.second);
  EXPECT_FALSE(performance_radios.first->Checked());
  EXPECT_TRUE(performance_radios.second->Checked());
  // The other page's set is untouched, and code may check a radio button there.
  EXPECT_TRUE(screen_radios.first->Checked());
  // Being disabled stops input, not code: the call goes through and still clears its neighbour in
  // the same group box.
  screen_radios.second->SetChecked(true);
  EXPECT_FALSE(screen_radios.first->Checked());
  EXPECT_TRUE(performance_radios.second->Checked());
}

TEST_F(FormsDisabledPage, HiddenTabLeavesTheRowAndComesBackInPlace) {
  performance->SetTabVisible(false);
  // The page in front lost its tab, so the other one takes over even though it is disabled.
  EXPECT_EQ(pages->ActivePage(), screen);
  // One child left means the page was taken out of the FLTK group, not merely hidden in it.
  EXPECT_EQ(pages->NativeGroup()->children(), 1);
  performance->SetTabVisible(true);
  EXPECT_EQ(pages->NativeGroup()->child(1), performance->NativeWidget());
  pages->SetActivePage(performance);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
}

}  // namespace
}  // namespace forms_test
