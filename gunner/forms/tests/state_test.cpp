// state_test.cpp - control states over hiding, track bar limits, the timer, activation and the
// live key state.
#include <cstdlib>

#include "test_support.h"

namespace forms_test {
namespace {

// Reads control and form states back after input, hiding, range changes and passing time. Keys and
// clicks go in as FLTK events and are handled at once, while focus changes and timer ticks arrive
// through the message loop, so those tests pump it until a condition holds or a time limit passes.
// The key state test takes its presses from xdotool, because injected events don't alter which
// keys the X server reports as held.
TEST_F(FormsTest, ControlsKeepTheirStatesWhileTheFormIsHidden) {
  TForm form("Settings", 402, 400);
  auto& group = form.Add<TGroupBox>();
  group.SetBounds(8, 8, 113, 137);
  auto& low = group.Add<TRadioButton>();
  low.SetBounds(8, 32, 97, 17);
  auto& high = group.Add<TRadioButton>();
  high.SetBounds(8, 80, 97, 17);
  high.SetChecked(true);
  auto& trail = group.Add<TCheckBox>();
  trail.SetBounds(8, 104, 97, 17);
  trail.SetChecked(true);
  auto& gamma = form.Add<TTrackBar>();
  gamma.SetBounds(8, 288, 361, 29);
  gamma.SetMin(1);
  gamma.SetMax(100);
  gamma.SetPosition(1);
  gamma.SetFrequency(3);
  int gamma_changes = 0;
  gamma.OnChange = [&](TObject*) { ++gamma_changes; };
  ShowActive(form);

  Click(low);
  Click(trail);
  gamma.SetFocus();
  SendKey(WindowOf(form), FL_Right);
  SendKey(WindowOf(form), FL_Right);
  // Two steps right from 1 end at 3, with one OnChange for each step.
  EXPECT_EQ(gamma_changes, 2);

  form.Hide();
  PumpFor(0.1);
  EXPECT_TRUE(low.Checked());
  EXPECT_FALSE(high.Checked());
  EXPECT_FALSE(trail.Checked());
  EXPECT_EQ(gamma.Position(), 3);
  form.Show();
  PumpFor(0.1);
  EXPECT_TRUE(low.Checked());
  EXPECT_EQ(gamma.Position(), 3);
}

TEST_F(FormsTest, TrackBarPositionStaysWithinItsRange) {
  TForm form("Controls", 361, 129);
  auto& sens = form.Add<TTrackBar>();
  sens.SetBounds(8, 80, 345, 29);
  sens.SetMax(40);
  // The maximum has to be raised first: within the starting range of 0 to 10 this call would be
  // clamped to 10.
  sens.SetPosition(20);
  sens.SetFrequency(2);
  struct Case {
    int set;
    int expected;
  };
  for (const Case c : {Case{-5, 0}, Case{41, 40}, Case{0, 0}, Case{17, 17}}) {
    sens.SetPosition(c.set);
    EXPECT_EQ(sens.Position(), c.expected) << c.set;
  }
  sens.SetMin(30);
  EXPECT_EQ(sens.Position(), 30);
  // A maximum below the minimum of 30 drags the minimum down with it, leaving the range 10 to 10
  // and one possible position.
  sens.SetMax(10);
  EXPECT_EQ(sens.Min(), 10);
  EXPECT_EQ(sens.Position(), 10);

  // A click puts the thumb where the player clicked: the right end is Max.
  sens.SetMin(0);
  sens.SetMax(40);
  ShowActive(form);
  const Fl_Widget* widget = sens.NativeWidget();
  // This point is 343 pixels into a 345 pixel bar, past the last thumb centre at 333, so it also
  // tests the clamp: 41.2 rounds to 41 and ends as 40.
  ClickAt(WindowOf(form), widget->x() + widget->w() - 2, widget->y() + 10);
  EXPECT_EQ(sens.Position(), 40);
}

TEST_F(FormsTest, TimerTicksEveryIntervalUntilDisabled) {
  TForm form("Form1", 100, 100);
  TTimer& timer = form.AddComponent<TTimer>();
  EXPECT_EQ(timer.Interval(), 1000u);
  EXPECT_TRUE(timer.Enabled());
  timer.SetInterval(20);
  int ticks = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }, 2.0));
  timer.SetEnabled(false);
  const int stopped_at = ticks;
  // Five intervals pass here, so a tick still booked would show up in the count.
  PumpFor(0.1);
  EXPECT_EQ(ticks, stopped_at);
}

TEST_F(FormsTest, ActivationFollowsTheKeyboardFocus) {
  TForm first("First", 200, 100);
  TForm second("Second", 200, 100);
  std::vector<std::string> events;
  first.OnActivate = [&](TObject*) {
    events.push_back(first.IsForeground() ? "first on, in front" : "first on, behind");
  };
  first.OnDeactivate = [&](TObject*) {
    // Asked inside the handler, this shows that the form already counts as behind when
    // OnDeactivate runs.
    events.push_back(first.IsForeground() ? "first off, in front" : "first off, behind");
  };
  ShowActive(first);
  EXPECT_EQ(TForm::ForegroundWindow(), first.Handle());
  ShowActive(second);
  EXPECT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"first on, in front", "first off, behind"}));
  EXPECT_FALSE(first.IsForeground());
  EXPECT_EQ(TForm::ForegroundWindow(), second.Handle());
}

TEST_F(FormsTest, IsKeyDownReadsTheKeysHeldNow) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool";
  ASSERT_EQ(std::system("xdotool keydown w"), 0);
  EXPECT_TRUE(PumpUntil([] { return IsKeyDown('W'); }, 2.0));
  EXPECT_FALSE(IsKeyDown('S'));
  ASSERT_EQ(std::system("xdotool keyup w"), 0);
  EXPECT_TRUE(PumpUntil([] { return !IsKeyDown('W'); }, 2.0));
}

// A plain TEST, since the mapping needs neither the fixture's display nor its application. Letters
// of either case give the upper-case code, and a character without a key gives -1.
TEST(FormsVirtualKeys, CharactersMapToTheirKeys) {
  struct Case {
    char character;
    int key;
  };
  for (const Case c : {Case{'W', 'W'}, Case{'d', 'D'}, Case{'7', '7'}, Case{' ', VK_SPACE},
                       Case{27, VK_ESCAPE}, Case{'\r', VK_RETURN}, Case{'~', -1}}) {
    EXPECT_EQ(VirtualKeyOf(c.character), c.key) << static_cast<int>(c.character);
  }
}

}  // namespace
}  // namespace forms_test
