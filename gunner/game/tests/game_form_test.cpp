// game_form_test.cpp - the two forms and the game's handlers through the real form pack and
// scene pack, with the generated art and a clock the test moves by hand. Needs an X display
// (the test command runs under Xvfb); skips without one.
#include <FL/Fl.H>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "unit1.h"
#include "unit2.h"

namespace fs = std::filesystem;
using namespace scene;

namespace {

// -- Fixture: the program's two forms over a scratch copy of the ready-to-run folder --------
class GameFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run)";
    home_ = fs::current_path();
    char pattern[] = "/tmp/ridgegun_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    run_dir_ = pattern;
    fs::copy(fs::path(RIDGEGUN_READY_DIR) / "models", run_dir_ / "models");
    fs::copy(fs::path(RIDGEGUN_READY_DIR) / "textures", run_dir_ / "textures");
    fs::current_path(run_dir_);

    app = std::make_unique<TApplication>("ridgegun");
    app->Initialize();
    SetMessageBoxHook([this](const std::string&, const std::string& text) {
      boxes.push_back(text);
    });
    settings = &app->CreateForm<TForm2>();
    game = &app->CreateForm<TForm1>(*settings);
    settings->GameForm = game;
    game->GLCadencer1.SetClock([this] { return now; });
    ShotPower = 0.0f;
  }

  void TearDown() override {
    SetMessageBoxHook(nullptr);
    app.reset();
    Fl::check();
    if (!run_dir_.empty()) {
      fs::current_path(home_);
      fs::remove_all(run_dir_);
    }
  }

  void Remove(const std::string& file) { ASSERT_TRUE(fs::remove(run_dir_ / file)) << file; }

  // One cadencer step after `dt` seconds of the test's clock.
  void Step(double dt) {
    now += dt;
    game->GLCadencer1.Progress();
  }
  void StepFor(double seconds, double dt, const std::function<bool()>& until = nullptr) {
    for (double t = 0.0; t < seconds - 1e-9; t += dt) {
      Step(dt);
      if (until && until()) return;
    }
  }

  // The viewer's mouse events as its widget raises them (the place is not used).
  void Press(TMouseButton button) {
    game->GLViewer1->OnMouseDown(*game->GLViewer1, button, {}, 320, 240);
  }
  void Release(TMouseButton button) {
    game->GLViewer1->OnMouseUp(*game->GLViewer1, button, {}, 320, 240);
  }
  void Click() {
    Press(mbLeft);
    Release(mbLeft);
  }

  TGLSprite& Shot(int index) { return *dynamic_cast<TGLSprite*>(game->ammo->Children(index)); }

  double now = 0.0;
  std::vector<std::string> boxes;
  std::unique_ptr<TApplication> app;
  TForm2* settings = nullptr;
  TForm1* game = nullptr;

 private:
  fs::path home_;
  fs::path run_dir_;
};

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) Fl::wait(0.01);
  return done();
}

float Distance(const TVector3& a, const TVector3& b) { return glm::length(a - b); }

// -- The dialog ---------------------------------------------------------------------------------
TEST_F(GameFormTest, TheDialogOpensWithItsDesignedDefaults) {
  EXPECT_EQ(settings->Caption(), "Settings for Tolvane v0.01");
  EXPECT_EQ(settings->ClientWidth(), 402);
  EXPECT_EQ(settings->ClientHeight(), 400);
  EXPECT_EQ(settings->BorderIcons(), biSystemMenu | biMinimize);
  EXPECT_TRUE(settings->Button1->Default());
  EXPECT_TRUE(settings->Button2->Cancel());
  EXPECT_EQ(settings->Button1->TabOrder(), 0);
  EXPECT_EQ(settings->Button2->TabOrder(), 1);
  EXPECT_EQ(settings->PageControl1->TabOrder(), 2);
  EXPECT_EQ(settings->PageControl1->ActivePage(), settings->TabSheet2);
  EXPECT_EQ(settings->TabSheet2->Caption(), "Perfomance");
  EXPECT_FALSE(settings->TabSheet1->Enabled());
  for (TCheckBox* box : {settings->Landscape, settings->Clouds, settings->Sun, settings->PartLT,
                         settings->MouseInvert}) {
    EXPECT_TRUE(box->Checked()) << box->Name;
  }
  for (TRadioButton* radio : {settings->TexTril, settings->FiltIso, settings->ComprNo,
                              settings->PartHD, settings->RadioButton1}) {
    EXPECT_TRUE(radio->Checked()) << radio->Name;
  }
  EXPECT_EQ(settings->Gamma->Min(), 1);
  EXPECT_EQ(settings->Gamma->Max(), 100);
  EXPECT_EQ(settings->Gamma->Position(), 1);
  EXPECT_EQ(settings->MouseSens->Max(), 40);
  EXPECT_EQ(settings->MouseSens->Position(), 20);
  EXPECT_EQ(app->MainForm(), settings);
  EXPECT_FALSE(game->Visible());
  EXPECT_FALSE(game->GLCadencer1.Enabled());
}

// -- Scene assembly -----------------------------------------------------------------------------
TEST_F(GameFormTest, AssemblyBuildsTheBattleFromTheDefaultSettings) {
  game->loadscene();
  EXPECT_TRUE(boxes.empty());

  // Quality: every material but "_CrossHair" and "_Scope" carries the chosen settings.
  TGLMaterialLibrary& lib = game->GLMaterialLibrary1;
  for (const char* name : {"SkyLeft", "SkyBottom", "SkyBack", "SkyClouds", "Boom", "Ship",
                           "ShipMap", "Ground"}) {
    ASSERT_NE(lib.LibMaterialByName(name), nullptr) << name;
    EXPECT_EQ(lib.LibMaterialByName(name)->Material.Texture.MinFilter, miLinearMipmapLinear)
        << name;
    EXPECT_TRUE(lib.LibMaterialByName(name)->Material.MaterialOptions.Contains(moNoLighting));
  }
  EXPECT_EQ(lib.LibMaterialByName("_CrossHair")->Material.Texture.MinFilter, miLinear);
  EXPECT_EQ(lib.LibMaterialByName("_Scope")->Material.Texture.MinFilter, miLinear);
  EXPECT_FALSE(lib.LibMaterialByName("SkyClouds")->Material.Texture.Image.Empty());
  EXPECT_GT(lib.Count(), 9 + 6);  // the gun's own texture materials too

  // Five shots, each with its own explosion copy placed on frame 8.
  ASSERT_EQ(game->ammo->Count(), 5);
  for (int n = 0; n < 5; ++n) {
    TGLSprite& shot = Shot(n);
    EXPECT_EQ(shot.Hint, std::to_string(n));
    EXPECT_EQ(shot.Width, 0.0f);
    EXPECT_EQ(shot.Tag, 0);
    EXPECT_EQ(shot.Material.LibMaterialName, "Shot" + std::to_string(n));
    TOffSetAnim* anim = game->ShotAnimOf(shot);
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->Ready);
    EXPECT_EQ(anim->CurFrame, 8);
    EXPECT_EQ(anim->Frames.size(), 16u);
  }
  EXPECT_EQ(game->GLMaterialLibrary2.Count(), 5);

  // Five ships in a row ahead.
  ASSERT_EQ(game->Ships->Count(), 5);
  for (int k = 1; k <= 5; ++k) {
    TGLBaseSceneObject* ship = game->Ships->Children(k - 1);
    EXPECT_EQ(ship->Name, "Ship" + std::to_string(k));
    EXPECT_EQ(ship->Position, TVector3(k / 2.0f - 1.5f, -0.25f, 0.8f));
  }

  // The launcher idles; the view is turned 30 degrees left and 20 up; overlays centred.
  EXPECT_EQ(game->Gun->CurrentAnimation(), "idle");
  EXPECT_EQ(game->Gun->Animations(4).Name, "hand");
  EXPECT_EQ(game->Gun->Animations(6).Name, "reload");
  const TVector3 view = -glm::normalize(game->body->Direction);
  const float rad = 3.14159265f / 180.0f;
  EXPECT_NEAR(view.x, std::sin(30 * rad) * std::cos(20 * rad), 1e-4f);
  EXPECT_NEAR(view.y, std::sin(20 * rad), 1e-4f);
  EXPECT_NEAR(view.z, std::cos(30 * rad) * std::cos(20 * rad), 1e-4f);
  EXPECT_FLOAT_EQ(game->turner.CurrentVAngle, -20.0f);
  EXPECT_EQ(game->crosshair->Position, TVector3(320, 240, 0));
  EXPECT_EQ(game->scope->Width, 640.0f);
  EXPECT_EQ(game->GLHUDText1->Position.y, 460.0f);
  EXPECT_FALSE(game->GLUserInterface1.InvertMouse);
  EXPECT_EQ(game->GLUserInterface1.MouseSpeed, 20.0f);
  EXPECT_TRUE(game->GLCadencer1.Enabled());

  Step(0.01);
  EXPECT_EQ(game->GLHUDText1->Text, "Shot Power - 0.00");
}

TEST_F(GameFormTest, WithoutLandscapeNoSkyPictureIsReadAndBothSkyBoxesGo) {
  for (const char* face : {"lf", "rt", "up", "dn", "ft", "bk"}) {
    Remove(std::string("textures/icecrater") + face + ".jpg");
  }
  settings->Landscape->SetChecked(false);
  settings->Sun->SetChecked(false);
  game->loadscene();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(game->GLWorld1.FindSceneObject("GLSkyBox1"), nullptr);
  EXPECT_EQ(game->GLWorld1.FindSceneObject("GLSkyBox2"), nullptr);
  EXPECT_EQ(game->GLWorld1.FindSceneObject("Sun"), nullptr);
  EXPECT_EQ(game->GLMaterialLibrary1.LibMaterialByName("SkyLeft"), nullptr);
  EXPECT_TRUE(game->GLCadencer1.Enabled());
  Step(0.02);  // the cloud drift still runs on the materials
}

TEST_F(GameFormTest, AMissingShipMeshEndsAssemblyAfterTheShotsAndShipsWereMade) {
  Remove("models/ship.glsm");
  try {
    game->loadscene();
    FAIL() << "assembly went through without the ship mesh";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("File not found"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("ship.glsm"), std::string::npos) << error.what();
  }
  EXPECT_EQ(game->ammo->Count(), 5);
  EXPECT_EQ(game->Ships->Count(), 5);
  EXPECT_EQ(game->Gun->Animations(5).Name, "fire");
  EXPECT_NE(game->Sun, nullptr);
  EXPECT_FALSE(game->GLCadencer1.Enabled());
}

TEST_F(GameFormTest, StartWithAMissingPictureShowsTheErrorAndKeepsTheDialog) {
  Remove("textures/boom.jpg");
  settings->Show();
  // As a press of Start runs: an escaping error goes to the application's handler.
  RunGuarded([this] { settings->Button1->Click(); });
  EXPECT_EQ(boxes, std::vector<std::string>{"Could not open file: boom.jpg"});
  EXPECT_TRUE(settings->Visible());
  EXPECT_FALSE(game->Visible());
  EXPECT_FALSE(game->GLCadencer1.Enabled());
}

// -- Launcher and rockets -----------------------------------------------------------------------
TEST_F(GameFormTest, AClickWithoutHoldFliesOneSecondAndBurstsAboutOnePointOhOneAhead) {
  game->loadscene();
  StepFor(0.5, 0.02);
  const TVector3 gunner = game->body->Position;
  const TVector3 ahead = -glm::normalize(game->body->Direction);

  Click();
  TGLSprite& shot = Shot(0);
  EXPECT_EQ(NextShot, 1);
  EXPECT_EQ(shot.Tag, 1);
  EXPECT_EQ(shot.RollAngle(), 1.0f);
  EXPECT_EQ(shot.Width, 0.0f);
  EXPECT_NEAR(Distance(shot.Position, gunner + ahead * 0.01f), 0.0f, 1e-6f);
  ASSERT_NE(shot.Effects().GetByName("rocket"), nullptr);
  auto* trail = dynamic_cast<TGLSourcePFXEffect*>(shot.Effects().GetByName("rocket"));
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->ParticleInterval, 0.0005);  // "High density"
  EXPECT_EQ(trail->Manager, &game->GLPerlinPFXManager1);
  EXPECT_EQ(ShotPower, 0.0f);

  const double launched = now;
  StepFor(2.0, 0.02, [&] { return shot.Tag == 0; });
  ASSERT_EQ(shot.Tag, 0) << "no burst";
  EXPECT_NEAR(now - launched, 1.0, 0.021);
  EXPECT_NEAR(Distance(shot.Position, gunner), 1.01f, 0.025f);
  EXPECT_NEAR(glm::dot(glm::normalize(shot.Position - gunner), ahead), 1.0f, 1e-4f);
  EXPECT_EQ(shot.Width, 1.5f);
  EXPECT_EQ(shot.Height, 1.0f);
  EXPECT_EQ(shot.Effects().GetByName("rocket"), nullptr);
  const TVector3 burst = shot.Position;

  // The explosion plays from frame 8 on, spins, and is gone two seconds later.
  StepFor(0.5, 0.02);
  EXPECT_EQ(shot.Position, burst);
  EXPECT_GT(game->ShotAnimOf(shot)->CurFrame, 9);
  EXPECT_GT(shot.Rotation, 9.0f);
  StepFor(1.6, 0.02);
  EXPECT_EQ(shot.Width, 0.0f);
  EXPECT_FALSE(shot.OnProgress);
}

// The rendered view: the burst picture fills the middle of the view in the colours of fire.
// Short, thin trails and a 1.5-second flight keep the smoke born at the gunner's eye (it
// covers the whole view while it lives) out of the picture by then.
TEST_F(GameFormTest, ABurstShowsTheExplosionPictureInTheView) {
  settings->PartLT->SetChecked(false);
  settings->PartLD->SetChecked(true);
  game->loadscene();
  game->Show();
  ASSERT_TRUE(WaitFor([&] { return game->GLViewer1->shown() && game->GLViewer1->valid(); }));
  std::vector<unsigned char> pixels;
  game->GLViewer1->OnAfterRender = [&](TGLViewer& viewer) {
    pixels.assign(static_cast<std::size_t>(viewer.w() * viewer.h() * 4), 0);
    glReadPixels(0, 0, viewer.w(), viewer.h(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  };
  const auto fiery = [&] {
    int count = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
      if (pixels[i] > 170 && pixels[i] > pixels[i + 2] + 70) ++count;
    }
    return count;
  };
  Step(0.02);
  const int before = fiery();
  Press(mbLeft);
  StepFor(0.5, 0.05);
  Release(mbLeft);
  ASSERT_NEAR(Shot(0).RollAngle(), 1.5f, 1e-4f);
  StepFor(2.0, 0.05, [&] { return Shot(0).Tag == 0; });
  ASSERT_EQ(Shot(0).Tag, 0);
  // The burst frame shows entry 8 (the flash); the next two steps the fireball.
  Step(0.04);
  Step(0.04);
  EXPECT_GT(fiery(), before + 2000) << "before the launch " << before;
}

TEST_F(GameFormTest, AHeldButtonChargesToTheCapAndTheLineShowsIt) {
  game->loadscene();
  Press(mbLeft);
  EXPECT_TRUE(Charging);
  StepFor(27 * 0.05, 0.05);
  EXPECT_EQ(game->GLHUDText1->Text, "Shot Power - 4.05");
  Release(mbLeft);
  EXPECT_NEAR(Shot(0).RollAngle(), 4.05f, 1e-5f);
  EXPECT_FALSE(Charging);
  Step(0.01);
  EXPECT_EQ(game->GLHUDText1->Text, "Shot Power - 0.00");
}

TEST_F(GameFormTest, TheLauncherIgnoresTheLeftButtonWhileFiringOrReloading) {
  game->loadscene();
  Click();
  ASSERT_EQ(NextShot, 1);
  bool firing_seen = false;
  bool reload_seen = false;
  StepFor(5.0, 0.01, [&] {
    const std::string name = game->Gun->CurrentAnimation();
    if (name == "fire" || name == "reload") {
      firing_seen = firing_seen || name == "fire";
      reload_seen = reload_seen || name == "reload";
      Press(mbLeft);
      EXPECT_FALSE(Charging) << name;
      Release(mbLeft);
      EXPECT_EQ(NextShot, 1) << name;
      return false;
    }
    return firing_seen && reload_seen;  // ready again after the cycle
  });
  EXPECT_TRUE(firing_seen);
  EXPECT_TRUE(reload_seen);
  const std::string idle = game->Gun->CurrentAnimation();
  EXPECT_TRUE(idle == "idle" || idle == "hand") << idle;
  Press(mbLeft);
  EXPECT_TRUE(Charging);
  Release(mbLeft);
  EXPECT_EQ(NextShot, 2);
}

TEST_F(GameFormTest, ShotsAreTakenInTurnAndASixthLaunchReusesTheFirst) {
  game->loadscene();
  // Until the gun's next frame step the launcher still reads as idle, so clicks in a row
  // launch one shot each.
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(NextShot, n);
    Click();
    EXPECT_EQ(Shot(n).Tag, 1) << n;
  }
  EXPECT_EQ(NextShot, 0);
  Step(0.005);  // shorter than a gun frame: the first rocket moves on
  const float first_launch = Shot(0).TagFloat;
  EXPECT_GT(Distance(Shot(0).Position, game->body->Position), 0.0149f);
  Click();
  EXPECT_EQ(NextShot, 1);
  EXPECT_GT(Shot(0).TagFloat, first_launch);
  EXPECT_NEAR(Distance(Shot(0).Position, game->body->Position), 0.01f, 1e-6f);
}

TEST_F(GameFormTest, TheRightButtonTogglesTheScopeCrosshairAndMagnification) {
  game->loadscene();
  Press(mbRight);
  EXPECT_TRUE(game->scope->Visible);
  EXPECT_FALSE(game->crosshair->Visible);
  EXPECT_EQ(game->GLCamera1->SceneScale, 3.0f);
  EXPECT_FALSE(Charging);
  Press(mbRight);
  EXPECT_FALSE(game->scope->Visible);
  EXPECT_TRUE(game->crosshair->Visible);
  EXPECT_EQ(game->GLCamera1->SceneScale, 1.0f);
  Press(mbMiddle);
  Release(mbMiddle);
  EXPECT_FALSE(game->scope->Visible);
  EXPECT_FALSE(Charging);
  EXPECT_EQ(NextShot, 0);
}

TEST_F(GameFormTest, ASpriteWithAForeignHintReachesNoAnimation) {
  game->loadscene();
  Shot(2).Hint = "7";
  EXPECT_EQ(game->ShotAnimOf(Shot(2)), nullptr);
  Shot(2).Hint = std::to_string(reinterpret_cast<std::uintptr_t>(game->ShotAnims[0].get()));
  EXPECT_EQ(game->ShotAnimOf(Shot(2)), nullptr);
  Shot(2).Hint = "0";
  EXPECT_EQ(game->ShotAnimOf(Shot(2)), game->ShotAnims[0].get());
}

}  // namespace
