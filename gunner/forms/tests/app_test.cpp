// app_test.cpp - the application's life: the message loop ends when the main form closes, and
// exceptions from handlers reach the default error handler while the program goes on.
#include <FL/Fl_Window.H>

#include <stdexcept>

#include "test_support.h"

namespace forms_test {
namespace {

// Runs steps one after another from the message loop, as a player would act; a watchdog ends
// the loop if a step leaves it running.
class Script {
 public:
  explicit Script(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
    Fl::add_timeout(0.1, &Script::Next, this);
    Fl::add_timeout(10.0, &Script::Watchdog, this);
  }
  ~Script() {
    Fl::remove_timeout(&Script::Next, this);
    Fl::remove_timeout(&Script::Watchdog, this);
  }
  bool timed_out = false;

 private:
  static void Next(void* data) {
    auto* script = static_cast<Script*>(data);
    if (script->done_ >= script->steps_.size()) return;
    script->steps_[script->done_++]();
    Fl::repeat_timeout(0.1, &Script::Next, script);
  }
  static void Watchdog(void* data) {
    static_cast<Script*>(data)->timed_out = true;
    Application->Terminate();
  }
  std::vector<std::function<void()>> steps_;
  std::size_t done_ = 0;
};

// The two forms of the game in miniature: a dialog that is the main form and starts a game
// form, which Esc closes, and whose close query closes the dialog.
class FormsLifecycle : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    if (IsSkipped()) return;
    dialog = &app->CreateForm<TForm>("Settings for Tolvane v0.01", 402, 400);
    game = &app->CreateForm<TForm>("Form1", 640, 480);
    start = &dialog->Add<TButton>();
    start->SetCaption("Start");
    start->SetBounds(232, 368, 75, 25);
    start->SetDefault(true);
    start->OnClick = [this](TObject*) {
      dialog->Hide();
      game->Show();
    };
    dialog_box = &dialog->Add<TCheckBox>();
    dialog_box->SetBounds(8, 8, 89, 17);
    dialog_box->SetChecked(true);
    game->OnKeyPress = [this](TObject*, char& key) {
      if (key == 27) game->Close();
    };
    game->OnCloseQuery = [this](TObject*, bool&) { dialog->Close(); };
  }

  TForm* dialog = nullptr;
  TForm* game = nullptr;
  TButton* start = nullptr;
  TCheckBox* dialog_box = nullptr;
};

TEST_F(FormsLifecycle, StartThenEscOnTheGameFormEndsTheLoopAndKeepsTheFormsUntilShutdown) {
  EXPECT_EQ(app->MainForm(), dialog);
  Script script({[&] { SendKey(WindowOf(*dialog), FL_Enter, "\r"); },
                 [&] {
                   EXPECT_FALSE(dialog->Visible());
                   EXPECT_TRUE(game->Visible());
                   SendKey(WindowOf(*game), FL_Escape, "\x1b");
                 }});
  app->Run();
  EXPECT_FALSE(script.timed_out);
  EXPECT_TRUE(app->Terminated());
  EXPECT_FALSE(game->Visible());
  EXPECT_TRUE(dialog_box->Checked()) << "the hidden dialog lives on";
}

TEST_F(FormsLifecycle, TheCloseBoxOfTheMainFormEndsTheLoop) {
  Script script({[&] { WindowOf(*dialog).do_callback(); }});
  app->Run();
  EXPECT_FALSE(script.timed_out);
  EXPECT_TRUE(app->Terminated());
  EXPECT_FALSE(dialog->Visible());
}

// Nothing but the timer wakes the loop here: a terminate from a timer must not leave the loop
// asleep until some later event (the watchdog, seconds later).
TEST_F(FormsLifecycle, ATerminateFromATimerEndsTheLoop) {
  TTimer& timer = dialog->AddComponent<TTimer>();
  timer.SetInterval(100);
  timer.OnTimer = [&](TObject*) {
    timer.SetEnabled(false);
    app->Terminate();
  };
  const auto watchdog = [](void*) { Application->Terminate(); };
  Fl::add_timeout(5.0, watchdog);
  const auto started = std::chrono::steady_clock::now();
  app->Run();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  Fl::remove_timeout(watchdog);
  EXPECT_LT(took.count(), 4.0) << "the loop slept after the terminate";
}

TEST_F(FormsLifecycle, TheDialogOpensCentredOnTheScreenWithItsClientSize) {
  dialog->SetPosition(poScreenCenter);
  dialog->SetBorderStyle(bsSingle);
  dialog->SetBorderIcons(biSystemMenu | biMinimize);
  ShowActive(*dialog);
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  EXPECT_EQ(dialog->Left(), x + (w - 402) / 2);
  EXPECT_EQ(dialog->Top(), y + (h - 400) / 2);
  EXPECT_EQ(dialog->ClientWidth(), 402);
  EXPECT_EQ(dialog->ClientHeight(), 400);
  EXPECT_FALSE(game->Visible());
}

TEST_F(FormsLifecycle, ARefusedCloseKeepsTheLoopAndClosingAnotherFormOnlyHidesIt) {
  int queries = 0;
  dialog->OnCloseQuery = [&](TObject*, bool& can_close) { can_close = ++queries > 1; };
  TForm& other = app->CreateForm<TForm>("Other", 100, 100);
  Script script({[&] { other.Show(); },
                 [&] {
                   other.Close();
                   EXPECT_FALSE(other.Visible());
                   dialog->Close();
                 },
                 [&] {
                   EXPECT_FALSE(app->Terminated());
                   EXPECT_TRUE(dialog->Visible());
                   dialog->Close();
                 }});
  app->Run();
  EXPECT_FALSE(script.timed_out);
  EXPECT_EQ(queries, 2);
}

// -- Error handling ------------------------------------------------------------------------------

TEST_F(FormsTest, ExceptionsFromHandlersAreReportedAndTheProgramGoesOn) {
  TForm form("Form1", 200, 100);
  auto& button = form.Add<TButton>();
  button.SetBounds(10, 10, 75, 25);
  int clicks = 0;
  button.OnClick = [&](TObject*) {
    ++clicks;
    throw std::runtime_error("Could not open file: sky1.jpg");
  };
  form.OnKeyPress = [](TObject*, char&) { throw std::runtime_error("key failed"); };
  form.OnCloseQuery = [](TObject*, bool&) { throw std::runtime_error("close failed"); };
  ShowActive(form);

  testing::internal::CaptureStderr();
  Click(button, 20);
  Click(button, 20);
  SendKey(WindowOf(form), 'x', "x");
  WindowOf(form).do_callback();  // the close box
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].title, "ridgegun");
  EXPECT_EQ(boxes[0].text, "Could not open file: sky1.jpg");
  EXPECT_EQ(boxes[2].text, "key failed");
  EXPECT_EQ(boxes[3].text, "close failed");
  EXPECT_NE(errors.find("ridgegun: Could not open file: sky1.jpg\n"), std::string::npos);
  EXPECT_TRUE(form.Visible()) << "a failed close query leaves the form open";
}

TEST_F(FormsTest, AFailingTimerKeepsTicking) {
  TTimer timer;
  timer.SetInterval(20);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) {
    ++ticks;
    throw std::runtime_error("tick failed");
  };
  testing::internal::CaptureStderr();
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  testing::internal::GetCapturedStderr();
  EXPECT_GE(boxes.size(), 3u);
}

TEST_F(FormsTest, GuardGivesOtherCallbacksTheSameHandlingAndOnExceptionReplacesTheBox) {
  testing::internal::CaptureStderr();
  app->Guard([] { throw std::runtime_error("idle step failed"); });
  std::string seen;
  app->OnException = [&](TObject* sender, const std::exception& error) {
    EXPECT_EQ(sender, app.get());
    seen = error.what();
  };
  app->Guard([] { throw std::runtime_error("mouse failed"); });
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "idle step failed");
  EXPECT_EQ(seen, "mouse failed");
  EXPECT_NE(errors.find("ridgegun: mouse failed"), std::string::npos);
}

// The application plugs itself into the pack while it lives and out when it goes: afterwards a
// failing handler is reported under the program's own name, and closing a form reaches nothing
// of the application that is gone.
TEST_F(FormsTest, AfterTheApplicationIsGoneHandlersAndClosesNoLongerReachIt) {
  TForm form("Form1", 200, 100);
  bool closed = false;
  form.OnCloseQuery = [&](TObject*, bool&) { closed = true; };
  app.reset();

  testing::internal::CaptureStderr();
  RunGuarded([] { throw std::runtime_error("late failure"); });
  const std::string errors = testing::internal::GetCapturedStderr();
  form.Close();

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "gunner_forms_tests");
  EXPECT_EQ(boxes[0].text, "late failure");
  EXPECT_NE(errors.find("gunner_forms_tests: late failure\n"), std::string::npos);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(form.Visible());
}

// The real box, closed the way its OK button would be, from a timer inside its own loop.
struct AlertSeen {
  std::string title;
  std::string text;
  std::string button;
};

void CloseAlert(void* data) {
  auto* seen = static_cast<AlertSeen*>(data);
  for (Fl_Window* window = Fl::first_window(); window != nullptr;
       window = Fl::next_window(window)) {
    if (!window->modal() || window->label() == nullptr) continue;
    seen->title = window->label();
    for (int i = 0; i < window->children(); ++i) {
      const char* label = window->child(i)->label();
      if (label == nullptr || !window->child(i)->visible()) continue;
      if (std::string(label) == "OK") seen->button = label;
      if (std::string(label).find("failed") != std::string::npos) seen->text = label;
    }
    window->do_callback();
    return;
  }
  Fl::repeat_timeout(0.05, &CloseAlert, data);
}

TEST_F(FormsTest, TheDefaultBoxShowsTheMessageUnderTheApplicationTitle) {
  SetMessageBoxHook(nullptr);
  AlertSeen seen;
  Fl::add_timeout(0.05, &CloseAlert, &seen);
  testing::internal::CaptureStderr();
  app->Guard([] { throw std::runtime_error("MakeAnim failed"); });
  testing::internal::GetCapturedStderr();
  Fl::remove_timeout(&CloseAlert, &seen);
  EXPECT_EQ(seen.title, "ridgegun");
  EXPECT_EQ(seen.text, "MakeAnim failed");
  EXPECT_EQ(seen.button, "OK");
}

}  // namespace
}  // namespace forms_test
