// keys_test.cpp - keys reaching a form: Enter and Esc as dialog keys, OnKeyPress, and keys
// typed while a hosted widget (the 3D view's place) has the focus.
#include <FL/Fl_Box.H>

#include "test_support.h"

namespace forms_test {
namespace {

// Sends made-up key presses to a form and checks who receives them. The fixture has a default
// button, a cancel button, a check box and an OnKeyPress handler; the button and key handlers
// append to one shared string, which shows who acted and how often. The last test hosts a foreign
// FLTK widget that holds the focus but declines keys, which must then reach the form. The form has
// to be active before keys are sent, because they follow the focus.
class FormsDialogKeys : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // Skipping in the base set-up returns from that function alone; without this check the form
    // would be built with no display and no application.
    if (IsSkipped()) return;
    form = std::make_unique<TForm>("Keys", 200, 120);
    start = &form->Add<TButton>();
    start->SetCaption("Start");
    start->SetBounds(20, 80, 75, 25);
    start->SetDefault(true);
    start->OnClick = [this](TObject*) { pressed += "start "; };
    exit = &form->Add<TButton>();
    exit->SetCaption("Exit");
    exit->SetBounds(105, 80, 75, 25);
    exit->SetCancel(true);
    exit->OnClick = [this](TObject*) { pressed += "exit "; };
    box = &form->Add<TCheckBox>();
    box->SetCaption("Sun");
    box->SetBounds(20, 20, 90, 17);
    form->OnKeyPress = [this](TObject*, char& key) {
      // The number keeps unprintable keys readable: Enter appends "key13 " and Esc "key27 ".
      pressed += "key" + std::to_string(static_cast<int>(key)) + " ";
    };
    ShowActive(*form);
  }

  std::unique_ptr<TForm> form;
  TButton* start = nullptr;
  TButton* exit = nullptr;
  TCheckBox* box = nullptr;
  std::string pressed;
};

TEST_F(FormsDialogKeys, EnterPressesDefaultUnlessAnotherButtonHasFocusAndEscPressesCancel) {
  struct Case {
    const char* name;
    TControl* focus;
    int key;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"Enter on a check box", box, FL_Enter, "\r", "start "},
      {"Enter on the default button", start, FL_Enter, "\r", "start "},
      {"Enter on another button", exit, FL_Enter, "\r", "exit "},
      {"keypad Enter on a check box", box, FL_KP_Enter, "\r", "start "},
      {"Esc on the default button", start, FL_Escape, "\x1b", "exit "},
      {"Esc on a check box", box, FL_Escape, "\x1b", "exit "},
      {"a letter", box, 'w', "w", "key119 "},
  };
  for (const Case& c : cases) {
    pressed.clear();
    // The receiver depends on the focus, and the previous case may have left it elsewhere.
    c.focus->SetFocus();
    ASSERT_TRUE(c.focus->Focused()) << c.name;
    SendKey(WindowOf(*form), c.key, c.text);
    // An exact match also rules out double handling: Enter on the default button must give one
    // "start " and no "key13 ".
    EXPECT_EQ(pressed, c.expected) << c.name;
  }
  EXPECT_TRUE(form->Visible()) << "Esc must not close the form by itself";
}

TEST_F(FormsDialogKeys, DisabledOrHiddenDialogButtonsLeaveTheKeyToOnKeyPress) {
  box->SetFocus();
  start->SetEnabled(false);
  exit->Hide();
  SendKey(WindowOf(*form), FL_Enter, "\r");
  SendKey(WindowOf(*form), FL_Escape, "\x1b");
  EXPECT_EQ(pressed, "key13 key27 ");
  EXPECT_TRUE(form->Visible());
}

// Stands in for the GL view: it takes the focus and leaves every key to its form.
class HostedView : public Fl_Box {
 public:
  explicit HostedView(bool* deleted = nullptr) : Fl_Box(0, 0, 10, 10), deleted_(deleted) {}
  ~HostedView() override {
    if (deleted_ != nullptr) *deleted_ = true;
  }
  int handle(int event) override {
    if (event == FL_FOCUS || event == FL_UNFOCUS) return 1;
    // Zero means the key was not used, so FLTK goes on offering it and the form gets its turn.
    if (event == FL_KEYBOARD) return 0;
    return Fl_Box::handle(event);
  }

 private:
  bool* deleted_;
};

TEST_F(FormsTest, HostedWidgetFillsTheClientAreaAndPassesKeysToTheForm) {
  auto form = std::make_unique<TForm>("Form1", 640, 480);
  form->SetBorderStyle(bsSizeable);
  std::vector<int> keys;
  form->OnKeyPress = [&](TObject* sender, char& key) {
    EXPECT_EQ(sender, form.get());
    keys.push_back(key);
  };
  auto& button = form->Add<TButton>();
  button.SetBounds(10, 10, 75, 25);
  bool deleted = false;
  auto* view = new HostedView(&deleted);  // the form's group owns it from here
  form->HostClientFill(*view);
  form->NativeGroup()->resizable(view);  // as the GL view does
  ShowActive(*form);
  ASSERT_EQ(view->take_focus(), 1);
  ASSERT_EQ(Fl::focus(), view);

  SendKey(WindowOf(*form), FL_Escape, "\x1b");
  SendKey(WindowOf(*form), 'a', "a");
  EXPECT_EQ(keys, (std::vector<int>{27, 'a'}));

  // OnResize comes once per change of size, when the hosted view already fills the new area.
  std::vector<TRect> resized;
  form->OnResize = [&](TObject* sender) {
    EXPECT_EQ(sender, form.get());
    resized.push_back({view->x(), view->y(), view->w(), view->h()});
  };
  form->SetClientSize(800, 600);
  form->SetClientSize(800, 600);
  EXPECT_EQ(resized, (std::vector<TRect>{{0, 0, 800, 600}}));
  EXPECT_EQ(TRect({view->x(), view->y(), view->w(), view->h()}), (TRect{0, 0, 800, 600}));
  EXPECT_EQ(form->ClientWidth(), 800);
  EXPECT_EQ(form->ClientHeight(), 600);
  const Fl_Widget* native = button.NativeWidget();
  // The button lies over the resizable view, where FLTK's own group layout would shift it, from 10
  // to about 12 at this width; the form must leave it in place.
  EXPECT_EQ(TRect({native->x(), native->y(), native->w(), native->h()}), (TRect{10, 10, 75, 25}));

  form.reset();
  // The view pointer is dangling by now, so the flag set in its destructor is what can still be
  // read.
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace forms_test
