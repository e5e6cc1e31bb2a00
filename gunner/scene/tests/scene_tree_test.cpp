// scene_tree_test.cpp - the object tree, the order of a cadencer step, and mouse look driven
// by a fake cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene.h"

using namespace scene;

// -- Tree -----------------------------------------------------------------------------------------
TEST(SceneTreeTest, AddFindCountAndFree) {
  TGLWorld world;
  auto* ammo = world.Objects().AddNewChild<TGLDummyCube>();
  ammo->Name = "ammo";
  auto* ships = world.Objects().AddNewChild<TGLDummyCube>();
  ships->Name = "Ships";
  // These pointers only observe the sprites that AddNewChild made. They keep creation order, so
  // position n here must match child index n below.
  std::vector<TGLSprite*> shots;
  for (int n = 0; n < 5; ++n) shots.push_back(ammo->AddNewChild<TGLSprite>());
  auto* ship = ships->AddNewChild<TGLProxyObject>();
  ship->Name = "Ship1";

  ASSERT_EQ(ammo->Count(), 5);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(ammo->Children(n), shots[static_cast<std::size_t>(n)])
        << "appended as the last child";
    EXPECT_EQ(shots[static_cast<std::size_t>(n)]->Index(), n);
  }
  // With five children the valid indices are 0 to 4. The first index past the end gives null, not
  // an error.
  EXPECT_EQ(ammo->Children(5), nullptr);
  // FindSceneObject reaches any depth, here a grandchild of the root. FindChild with true as its
  // second argument looks only at direct children, so ships finds the proxy and the root does not.
  EXPECT_EQ(world.FindSceneObject("Ship1"), ship);
  EXPECT_EQ(ships->FindChild("Ship1", true), ship);
  EXPECT_EQ(world.Objects().FindChild("Ship1", true), nullptr) << "not an own child of the root";
  EXPECT_EQ(ship->Scene(), &world);

  // The reference must be taken while the proxy still exists. After ships->Free() the raw pointers
  // ships and ship dangle, and only watch may still be asked about the proxy.
  const TGLObjectRef<TGLBaseSceneObject> watch(ship);
  ships->Free();
  EXPECT_EQ(world.Objects().Count(), 1);
  EXPECT_EQ(world.FindSceneObject("Ship1"), nullptr);
  EXPECT_EQ(watch.Get(), nullptr) << "children leave with their parent";
}

// The proxy's category is taken from its master at each call: none without a master, opaque with
// the plane set, and none again after the plane is freed. Freeing the master clears the proxy's
// link without any call on the proxy itself.
TEST(SceneTreeTest, ProxyDrawsNothingWithoutItsMasterAndForgetsAFreedOne) {
  TGLWorld world;
  auto* master = world.Objects().AddNewChild<TGLPlane>();
  auto* proxy = world.Objects().AddNewChild<TGLProxyObject>();
  EXPECT_EQ(proxy->RenderCategory(), rcNone);
  proxy->SetMasterObject(master);
  master->Visible = false;
  EXPECT_EQ(proxy->RenderCategory(), rcOpaque) << "a hidden master is still drawn by the proxy";
  master->Free();
  EXPECT_EQ(proxy->MasterObject(), nullptr);
  EXPECT_EQ(proxy->RenderCategory(), rcNone);
}

// -- Current context ------------------------------------------------------------------------------
namespace {
// Nothing resets this counter, so the numbers expected below are running totals: two questions
// outside a frame, one for each of the two frames, and one after them.
int contextQuestions = 0;
void* answeredContext = nullptr;
void* CountedContextQuery() {
  ++contextQuestions;
  return answeredContext;
}
}  // namespace

// Textures and buffers ask which context is current; a frame asks the window system once
// and holds the answer, a frame nested in it holds the answer it found and gives the outer
// one back when it ends, and outside every frame the window system is asked each time.
TEST(CurrentContextTest, FramesHoldTheirAnswerAndNestedOnesGiveTheOuterOneBack) {
  // Only the addresses matter: they serve as three distinct context values, and the integers are
  // never read.
  int a = 0, b = 0, c = 0;
  SetCurrentGLContextQuery(CountedContextQuery);
  answeredContext = &a;
  EXPECT_EQ(CurrentGLContext(), &a);
  EXPECT_EQ(CurrentGLContext(), &a);
  EXPECT_EQ(contextQuestions, 2) << "asked every time outside a frame";
  {
    // The frame asks in its constructor, so the count is already 3 before CurrentGLContext is
    // called inside it.
    const TGLContextFrame frame;
    EXPECT_EQ(contextQuestions, 3);
    answeredContext = &b;
    EXPECT_EQ(CurrentGLContext(), &a);
    EXPECT_EQ(CurrentGLContext(), &a);
    {
      const TGLContextFrame nested;
      EXPECT_EQ(CurrentGLContext(), &b) << "the nested frame asks for itself";
      // With c as the live answer, a, b and c tell the cases apart: the nested frame must still
      // say b, the outer one a, and only a fresh question after both gives c.
      answeredContext = &c;
      EXPECT_EQ(CurrentGLContext(), &b);
    }
    EXPECT_EQ(CurrentGLContext(), &a) << "the outer frame's answer again";
    EXPECT_EQ(contextQuestions, 4) << "each frame asked once";
  }
  EXPECT_EQ(CurrentGLContext(), &c) << "asked again after the frame";
  EXPECT_EQ(contextQuestions, 5);
  // The query is global state, so it is removed here; otherwise later tests would go on calling
  // the counting function.
  SetCurrentGLContextQuery(nullptr);
  EXPECT_EQ(CurrentGLContext(), nullptr);
  {
    const TGLContextFrame frame;
    EXPECT_EQ(CurrentGLContext(), nullptr) << "no query, no context";
  }
}

// -- Cadencer -------------------------------------------------------------------------------------
namespace {
// Shared by the cadencer tests that record into it; each of them clears it first, so neither sees
// the other's entries.
std::vector<std::string> journal;

class RecordingEffect : public TGLObjectEffect {
 public:
  // Writes the new time, while the manager and the object handlers write the delta. The two agree
  // in the steps below because time starts at 0 and the second step adds 0.25.
  void DoProgress(const TProgressTimes& times) override {
    journal.push_back("effect " + Name + " " + std::to_string(times.newTime));
  }
};

class RecordingManager : public TGLCadenceAbleComponent {
 public:
  void DoProgress(const TProgressTimes& times) override {
    journal.push_back("manager " + std::to_string(times.deltaTime));
  }
};

// The label is captured by value because the returned handler outlives the argument.
TGLProgressEvent Record(const std::string& label) {
  return [label](TGLBaseSceneObject&, double deltaTime, double) {
    journal.push_back(label + " " + std::to_string(deltaTime));
  };
}
}  // namespace

TEST(CadencerTest, ObjectsProgressBeforeManagersBeforeTheHandler) {
  journal.clear();
  TGLWorld world;
  auto* ammo = world.Objects().AddNewChild<TGLDummyCube>();
  auto* rocket = ammo->AddNewChild<TGLSprite>();
  auto* later = world.Objects().AddNewChild<TGLDummyCube>();
  ammo->OnProgress = Record("ammo");
  rocket->Effects().AddNew<RecordingEffect>().Name = "rocket";
  rocket->OnProgress = Record("rocket");
  later->OnProgress = Record("later");

  TGLCadencer cadencer;
  // Time counts from the first step: a clock of 100.0 gives delta 0 and time 0, then 100.25 gives
  // 0.25 for both. A quarter is exact in binary, so the printed text can be compared literally.
  double clock = 100.0;
  cadencer.SetClock([&clock] { return clock; });
  cadencer.Scene = &world;
  // Declared after the cadencer, so it is destroyed first, while the cadencer it is attached to
  // still exists.
  RecordingManager manager;
  manager.SetCadencer(&cadencer);
  cadencer.OnProgress = [&](TGLCadencer& sender, double deltaTime, double newTime) {
    journal.push_back("handler " + std::to_string(deltaTime) + " " + std::to_string(newTime));
    EXPECT_DOUBLE_EQ(sender.CurrentTime(), newTime);
  };

  cadencer.Progress();
  clock = 100.25;
  cadencer.Progress();
  // Objects run depth first: ammo, then its child rocket, then ammo's sibling later. Within one
  // object the effects come before its own OnProgress.
  const std::vector<std::string> expected = {
      "ammo 0.000000",  "effect rocket 0.000000", "rocket 0.000000",
      "later 0.000000", "manager 0.000000",       "handler 0.000000 0.000000",
      "ammo 0.250000",  "effect rocket 0.250000", "rocket 0.250000",
      "later 0.250000", "manager 0.250000",       "handler 0.250000 0.250000"};
  EXPECT_EQ(journal, expected);
}

TEST(CadencerTest, HandlersMayDetachThemselvesFreeTheirObjectOrTheirEffect) {
  journal.clear();
  TGLWorld world;
  auto* ammo = world.Objects().AddNewChild<TGLDummyCube>();
  auto* detaching = ammo->AddNewChild<TGLSprite>();
  auto* freeing = ammo->AddNewChild<TGLSprite>();
  auto* last = ammo->AddNewChild<TGLSprite>();
  detaching->Effects().AddNew<RecordingEffect>().Name = "trail";
  // The handler removes an effect of its own object and then clears itself while it is still
  // running. The journal entry comes last to show that the call survives both.
  detaching->OnProgress = [](TGLBaseSceneObject& sender, double, double) {
    sender.Effects().Free(sender.Effects().GetByName("trail"));
    sender.OnProgress = nullptr;
    journal.push_back("detached");
  };
  freeing->OnProgress = [](TGLBaseSceneObject& sender, double, double) {
    journal.push_back("freeing");
    // Free is the last statement because sender must not be used after it. The walk over ammo's
    // children must still reach the next sibling, which the first "last" entry proves.
    sender.Free();
  };
  last->OnProgress = Record("last");

  TGLCadencer cadencer;
  // A constant clock makes every delta 0; handlers are called for a zero delta as well.
  cadencer.SetClock([] { return 1.0; });
  cadencer.Scene = &world;
  cadencer.Progress();
  cadencer.Progress();
  // The first step yields four entries. By the second, the effect, the cleared handler and the
  // freed sprite are gone, so only "last" is added.
  const std::vector<std::string> expected = {"effect trail 0.000000", "detached", "freeing",
                                             "last 0.000000", "last 0.000000"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(ammo->Count(), 2);
  EXPECT_EQ(detaching->Effects().Count(), 0);
}

TEST(CadencerTest, ExceptionsGoThroughTheInstalledGuard) {
  TGLCadencer cadencer;
  cadencer.OnProgress = [](TGLCadencer&, double, double) { throw std::runtime_error("boom"); };
  EXPECT_THROW(cadencer.Progress(), std::runtime_error) << "default: called directly";
  std::string caught;
  // The guard receives the handler as a callable and decides how to run it. Catching here lets
  // Progress return normally. It is installed for the whole program and refers to the local
  // caught, so it must be removed before this test ends.
  TGLCallbackGuard::Set([&caught](const std::function<void()>& call) {
    try {
      call();
    } catch (const std::exception& error) {
      caught = error.what();
    }
  });
  cadencer.Progress();
  TGLCallbackGuard::Set(nullptr);
  EXPECT_EQ(caught, "boom");
}

// The window system drives the cadencer through its hooks: the idle stepping follows Enabled
// (and moves to new hooks while enabled), and after a step the scene's redraw listeners run
// and then StepDone - only while something shows the scene.
TEST(CadencerTest, HooksFollowEnabledAndStepDoneFollowsTheRedrawListeners) {
  // Declared outside the inner block because the cadencer's destructor still appends to it; the
  // comparison waits until that block has ended.
  std::vector<std::string> calls;
  const auto hooks = [&calls](const std::string& tag) {
    return TGLCadencerHooks{[&calls, tag](TGLCadencer&) { calls.push_back(tag + " start"); },
                            [&calls, tag](TGLCadencer&) { calls.push_back(tag + " stop"); },
                            [&calls, tag](TGLCadencer&) { calls.push_back(tag + " done"); }};
  };
  TGLWorld world;
  {
    TGLCadencer cadencer;
    cadencer.SetClock([] { return 1.0; });
    cadencer.Scene = &world;
    cadencer.SetHooks(hooks("a"));
    cadencer.Progress();
    EXPECT_EQ(calls, std::vector<std::string>{}) << "nothing shows the scene: no StepDone";

    // Resetting the handle ends the listening, which is why first is not const. The second handle
    // stays alive in its variable so that view 2 keeps being called.
    TGLWorld::TRedrawHandle first = world.ListenForRedraw([&calls] { calls.push_back("view 1"); });
    const TGLWorld::TRedrawHandle second =
        world.ListenForRedraw([&calls] { calls.push_back("view 2"); });
    EXPECT_EQ(world.RedrawListenerCount(), 2);
    cadencer.SetEnabled(true);
    // Enabling twice must not start the idle stepping twice: the expected list has a single "a
    // start" here.
    cadencer.SetEnabled(true);
    cadencer.Progress();
    first.reset();
    EXPECT_EQ(world.RedrawListenerCount(), 1);
    cadencer.Progress();
    // Replacing hooks while enabled stops the old stepping before starting the new, giving "a
    // stop" and then "b start".
    cadencer.SetHooks(hooks("b"));
    cadencer.SetEnabled(false);
    cadencer.SetEnabled(true);
  }  // destroyed while enabled: the idle stepping stops
  const std::vector<std::string> expected = {
      "a start", "view 1", "view 2", "a done", "view 2", "a done",
      "a stop",  "b start", "b stop", "b start", "b stop"};
  EXPECT_EQ(calls, expected);
}

// -- Mouse look -----------------------------------------------------------------------------------
namespace {
struct FakeCursorState {
  TPoint screen{1280, 1024};
  TPoint pos{5, 5};
  int warps = 0;
  bool visible = true;
};

// The interface owns this object, so the state lives outside it, in the fixture, where tests can
// read and change it. That state must outlive the cursor.
class FakeCursor : public TCursorSource {
 public:
  explicit FakeCursor(FakeCursorState& state) : state_(state) {}
  TPoint ScreenSize() override { return state_.screen; }
  TPoint CursorPos() override { return state_.pos; }
  // Only moves made through the interface count as warps. Tests imitate the user's hand by writing
  // the state's pos directly, which leaves the count alone.
  void SetCursorPos(TPoint pos) override {
    state_.pos = pos;
    ++state_.warps;
  }
  void SetCursorVisible(bool visible) override { state_.visible = visible; }

 private:
  FakeCursorState& state_;
};
}  // namespace

class MouseLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    body.Direction = {0.0f, 0.0f, -1.0f};
    turner.SetMovingObject(&body);
    turner.UseVirtualUp = true;
    turner.AngleLock = true;
    ui.GLNavigator = &turner;
    ui.GLVertNavigator = &turner;
    // A speed of 20 times 0.01 makes 0.2 degrees for each pixel of offset.
    ui.MouseSpeed = 20.0f;
    ui.SetCursorSource(std::make_unique<FakeCursor>(cursor));
  }
  // The mouse-look share of a frame: look, then read the cursor.
  void Frame() {
    // The look uses the offset read by an earlier MouseUpdate, so a cursor movement turns the body
    // one frame after it is read.
    ui.MouseLook();
    ui.MouseUpdate();
  }

  FakeCursorState cursor;
  TGLDummyCube body;
  TGLNavigator turner;
  TGLUserInterface ui;
};

TEST_F(MouseLookTest, ActivationCentresAndHidesTheCursorOnce) {
  Frame();
  EXPECT_EQ(cursor.warps, 0) << "inactive: nothing";
  ui.MouseLookActivate();
  EXPECT_EQ(cursor.pos, (TPoint{640, 512}));
  EXPECT_FALSE(cursor.visible);
  ui.MouseLookActivate();
  EXPECT_EQ(cursor.warps, 1) << "a second activation neither hides nor moves again";
  Frame();
  // The cursor stood at (5, 5) before activation, far from the centre. That distance must not be
  // taken as a turn, hence the exact comparison.
  EXPECT_EQ(body.Direction, glm::vec3(0.0f, 0.0f, -1.0f)) << "the first look turns nothing";
  ui.MouseLookDeactivate();
  EXPECT_TRUE(cursor.visible);
}

TEST_F(MouseLookTest, LookTurnsByTheLastReadOffsetAndRecentres) {
  struct Case {
    TPoint cursor;
    bool invert;
    float vAngle;      // accumulated vertical turn after the look
    bool turnsAcross;  // a horizontal turn happened
  };
  const Case cases[] = {
      {{650, 500}, false, 2.4f, true},   // right and up: 2 degrees right, 2.4 down
      {{650, 500}, true, -2.4f, true},   // inverted: 2.4 up
      {{640, 500}, false, 2.4f, false},  // a zero component turns nothing
      {{630, 512}, false, 0.0f, true},
  };
  for (const Case& c : cases) {
    // Restores the settings and installs a new cursor source, but leaves Up, CurrentVAngle and the
    // active state from the previous case, so those are reset by hand below.
    SetUp();
    body.Direction = {0.0f, 0.0f, -1.0f};
    body.Up = {0.0f, 1.0f, 0.0f};
    turner.CurrentVAngle = 0.0f;
    // Activation does nothing while already active, so the look left on by the previous case is
    // switched off first to make the cursor centre again.
    ui.MouseLookDeactivate();
    ui.MouseLookActivate();
    ui.InvertMouse = c.invert;
    cursor.pos = c.cursor;
    ui.MouseUpdate();
    const int warps = cursor.warps;
    ui.MouseLook();
    // For y = 500 the offset is 12 pixels above the centre at 512, and 12 * 0.2 = 2.4 degrees;
    // InvertMouse flips the sign.
    EXPECT_NEAR(turner.CurrentVAngle, c.vAngle, 1e-4f);
    EXPECT_EQ(std::abs(body.Direction.x) > 1e-4f, c.turnsAcross);
    if (c.turnsAcross) {
      // Direction's heading turned clockwise from above by MouseSpeed * dx * 0.01 degrees,
      // which swings the view (minus Direction) to the right for a cursor right of centre.
      const float heading =
          body.Direction.x / std::sqrt(1.0f - body.Direction.y * body.Direction.y);
      // Dividing by the horizontal length takes out the shortening caused by the vertical turn,
      // which assumes a unit Direction. For x = 650 the result is sin(2 degrees), about 0.035; for
      // x = 630 it is the negative of that.
      EXPECT_NEAR(heading, std::sin(glm::radians(0.2f * static_cast<float>(c.cursor.x - 640))),
                  1e-4f);
    }
    EXPECT_EQ(cursor.pos, (TPoint{640, 512}));
    EXPECT_EQ(cursor.warps, warps + 1);
  }
}
