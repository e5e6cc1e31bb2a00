// game_form_test.cpp - the two forms and the game's handlers through the real form pack and
// scene pack, with the generated art and a clock the test moves by hand. Needs an X display
// (the test command runs under Xvfb); skips without one.
#include <FL/Fl.H>
#include "gl_api.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "forms/forms.h"
#include "unit1.h"
#include "unit2.h"

namespace fs = std::filesystem;
using namespace scene;

namespace {

// A new empty folder of the system's temporary files, named from `prefix` and a random part.
fs::path MakeScratchFolder(const std::string& prefix) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = fs::temp_directory_path() / (prefix + std::to_string(random()));
    if (fs::create_directory(folder)) return folder;
  }
  return {};
}

// -- Fixture: the program's two forms over a scratch copy of the ready-to-run folder --------
class GameFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run)";
    home_ = fs::current_path();
    run_dir_ = MakeScratchFolder("ridgegun_test_");
    ASSERT_FALSE(run_dir_.empty());
    fs::copy(fs::path(RIDGEGUN_READY_DIR) / "models", run_dir_ / "models");
    fs::copy(fs::path(RIDGEGUN_READY_DIR) / "textures", run_dir_ / "textures");
    fs::current_path(run_dir_);
    OpenForms();
  }

  // The program's start: the application, the dialog (its main form) and the hidden game
  // form, whose cadencer runs on the test's clock.
  void OpenForms() {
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

  // A new start of the program over whole art, for a case that needs an assembly of its own.
  void Restart() {
    app.reset();
    Fl::check();
    boxes.clear();
    // Copied afresh: MinGW's library refuses to copy a folder over an existing one.
    fs::remove_all(run_dir_ / "textures");
    fs::copy(fs::path(RIDGEGUN_READY_DIR) / "textures", run_dir_ / "textures",
             fs::copy_options::recursive);
    OpenForms();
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

// Up to ten seconds of the message loop. Counted in time, not in rounds: while the cadencer
// runs, its idle step makes every round return at once, and a busy X server may take longer
// than a few hundred of those to map and expose a window.
bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < until) Fl::wait(0.01);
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
  EXPECT_TRUE(settings->TabSheet1->Enabled());
  EXPECT_EQ(settings->TabSheet1->Caption(), "Screen");
  for (TRadioButton* radio : {settings->RadioButton7, settings->RadioButton17,
                              settings->RadioButton19}) {
    EXPECT_TRUE(radio->Checked()) << radio->Name;
  }
  EXPECT_FALSE(settings->CheckBox1->Checked());
  EXPECT_FALSE(settings->CheckBox2->Checked());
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

// -- The settings, one at a time ----------------------------------------------------------------
// What assembly gives the textures of every material whose name does not begin with "_".
struct Quality {
  TGLMinFilter min;
  TGLMagFilter mag;
  TGLTextureFilteringQuality filtering;
  TGLTextureCompression compression;
  float gamma;
  bool operator==(const Quality&) const = default;
};

Quality QualityOf(const TGLTexture& texture) {
  return {texture.MinFilter, texture.MagFilter, texture.FilteringQuality, texture.Compression,
          texture.ImageGamma};
}

std::ostream& operator<<(std::ostream& out, const Quality& q) {
  return out << "min " << int(q.min) << " mag " << int(q.mag) << " filtering "
             << int(q.filtering) << " compression " << int(q.compression) << " gamma "
             << q.gamma;
}

TEST_F(GameFormTest, EachSettingSetsWhatItMustInTheAssembledBattle) {
  const Quality trilinear{miLinearMipmapLinear, maLinear, tfIsotropic, tcNone, 1.0f};
  const Quality designedOverlay{miLinear, maLinear, tfAnisotropic, tcHighSpeed, 1.0f};
  // The chosen quality on every material but "_CrossHair" and "_Scope" (the gun's own
  // pictures and the shots' copies of "Boom" included); those two keep their design.
  const auto quality = [&](Quality want) {
    return [&, want] {
      const TGLMaterialLibrary& lib = game->GLMaterialLibrary1;
      int chosen = 0;
      for (int i = 1; i < lib.Count(); ++i) {
        const TGLLibMaterial& material = lib.Materials(i);
        const bool exempt = material.Name.starts_with("_");
        EXPECT_EQ(QualityOf(material.Material.Texture), exempt ? designedOverlay : want)
            << material.Name;
        if (!exempt) ++chosen;
      }
      EXPECT_GT(chosen, 6 + 6);  // the designed six, the sky's six and the gun's own
      for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(QualityOf(game->GLMaterialLibrary2.Materials(n).Material.Texture), want) << n;
      }
    };
  };
  // The trail a launch arms, read at the launch.
  const auto trailInterval = [&](double want) {
    return [&, want] {
      Click();
      auto* trail = dynamic_cast<TGLSourcePFXEffect*>(Shot(0).Effects().GetByName("rocket"));
      ASSERT_NE(trail, nullptr);
      EXPECT_EQ(trail->ParticleInterval, want);
    };
  };
  Quality nearest = trilinear;
  nearest.min = miNearest;
  nearest.mag = maNearest;
  Quality bilinear = trilinear;
  bilinear.min = miLinear;
  Quality anisotropic = trilinear;
  anisotropic.filtering = tfAnisotropic;
  Quality highSpeed = trilinear;
  highSpeed.compression = tcHighSpeed;
  Quality highQuality = trilinear;
  highQuality.compression = tcHighQuality;
  Quality gamma37 = trilinear;
  gamma37.gamma = 37.0f;

  struct Case {
    const char* setting;
    std::function<void()> choose;  // on the dialog, before Start
    std::function<void()> expect;  // in the battle
  };
  const Case cases[] = {
      {"Nearest", [&] { settings->TexNear->SetChecked(true); }, quality(nearest)},
      {"Bilinear", [&] { settings->TexBil->SetChecked(true); }, quality(bilinear)},
      {"Trilinear", [] {}, quality(trilinear)},
      {"Anisotropic", [&] { settings->FiltAnis->SetChecked(true); }, quality(anisotropic)},
      {"High speed", [&] { settings->ComprHS->SetChecked(true); }, quality(highSpeed)},
      {"High quality", [&] { settings->ComprHQ->SetChecked(true); }, quality(highQuality)},
      {"Gamma 37", [&] { settings->Gamma->SetPosition(37); }, quality(gamma37)},
      {"Clouds clear",
       [&] {
         settings->Clouds->SetChecked(false);
         Remove("textures/clouds1.jpg");  // so a read would fail the assembly
         Remove("textures/sky1.jpg");
       },
       [&] {
         EXPECT_EQ(game->GLSkyBox1->MatNameClouds, "");
         EXPECT_EQ(game->GLSkyBox2->MatNameClouds, "");
         for (const char* name : {"SkyClouds", "SkySky"}) {
           EXPECT_TRUE(game->GLMaterialLibrary1.LibMaterialByName(name)->Material.Texture.Image
                           .Empty())
               << name;
         }
         EXPECT_FALSE(game->GLMaterialLibrary1.LibMaterialByName("SkyLeft")
                          ->Material.Texture.Image.Empty());
       }},
      {"Long trail clear", [&] { settings->PartLT->SetChecked(false); },
       [&] { EXPECT_EQ(game->GLPerlinPFXManager1.LifeColors.at(0).LifeTime, 1.0); }},
      {"Low density", [&] { settings->PartLD->SetChecked(true); }, trailInterval(0.005)},
      {"Medium density", [&] { settings->PartMD->SetChecked(true); }, trailInterval(0.001)},
      {"Invert mouse clear", [&] { settings->MouseInvert->SetChecked(false); },
       [&] { EXPECT_TRUE(game->GLUserInterface1.InvertMouse); }},
      {"Mouse sensitivity 33", [&] { settings->MouseSens->SetPosition(33); },
       [&] { EXPECT_EQ(game->GLUserInterface1.MouseSpeed, 33.0f); }},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    if (!first) Restart();
    first = false;
    c.choose();
    game->loadscene();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(game->GLCadencer1.Enabled());
    c.expect();
  }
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
  EXPECT_EQ(trail->Manager.Get(), &game->GLPerlinPFXManager1);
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

TEST_F(GameFormTest, TheLauncherFiresReloadsAndIdlesAtItsIntervalsIgnoringTheLeftButtonMeanwhile) {
  game->loadscene();
  std::vector<std::string> cycle{"idle " + std::to_string(game->Gun->Interval)};
  Click();
  ASSERT_EQ(NextShot, 1);
  bool firing_seen = false;
  bool reload_seen = false;
  StepFor(5.0, 0.01, [&] {
    const std::string name = game->Gun->CurrentAnimation();
    // Each animation as it begins, with the frame interval it plays at.
    if (!cycle.back().starts_with(name + " ")) {
      cycle.push_back(name + " " + std::to_string(game->Gun->Interval));
    }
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
  EXPECT_EQ(cycle, (std::vector<std::string>{"idle 50", "fire 20", "reload 25", idle + " 50"}));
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


TEST_F(GameFormTest, TwoAttachedRocketsTurnTheSharedSmokeTwiceAsFast) {
  game->loadscene();
  float& rotation = game->GLPerlinPFXManager1.Rotation;
  Click();
  Click();
  Step(0.05);
  EXPECT_NEAR(rotation, 2 * 4 * 0.05f, 1e-5f);
  // At the wrap the first rocket's advance returns the angle to 0; the second adds its step.
  rotation = 359.6f;
  Step(0.05);
  EXPECT_NEAR(rotation, 4 * 0.05f, 1e-5f);
  // Both bursts over, both handlers detached: the smoke stops turning.
  StepFor(3.5, 0.05, [&] { return !Shot(0).OnProgress && !Shot(1).OnProgress; });
  ASSERT_FALSE(Shot(0).OnProgress || Shot(1).OnProgress);
  const float still = rotation;
  Step(0.05);
  EXPECT_EQ(rotation, still);
}

// A sixth launch takes the first sprite while its rocket still flies, trail source and all.
// The source must not string a step of smoke along the jump from the old rocket back to the
// gunner, who has walked aside meanwhile: every particle lies on the old trail or on the new.
TEST_F(GameFormTest, ARelaunchedRocketsTrailStartsAfreshAtTheGunner) {
  settings->PartLD->SetChecked(true);
  game->loadscene();
  Press(mbLeft);  // the first rocket charged to the full four seconds...
  StepFor(27 * 0.05, 0.05);
  Release(mbLeft);
  const TVector3 firstLaunch = game->body->Position;
  for (int n = 1; n < 5; ++n) Click();  // ...the other four fly one second
  ASSERT_EQ(NextShot, 0);
  const auto trailOf = [&](int n) {
    return dynamic_cast<TGLSourcePFXEffect*>(Shot(n).Effects().GetByName("rocket"));
  };
  TGLSourcePFXEffect* firstTrail = trailOf(0);
  ASSERT_NE(firstTrail, nullptr);
  // Until the launcher is ready again and the short rockets have burst (their trails gone).
  bool busy = false;
  StepFor(4.0, 0.02, [&] {
    busy = busy || game->LauncherBusy();
    return busy && !game->LauncherBusy() && !trailOf(1) && !trailOf(2) && !trailOf(3) &&
           !trailOf(4);
  });
  ASSERT_TRUE(busy && !game->LauncherBusy());
  ASSERT_EQ(Shot(0).Tag, 1) << "the first rocket burst before the launcher was ready";
  const TVector3 flown = Shot(0).Position;
  ASSERT_GT(Distance(flown, firstLaunch), 1.0f);

  game->mover.StrafeHorizontal(0.5f);
  const TVector3 gunner = game->body->Position;
  Click();
  ASSERT_EQ(trailOf(0), firstTrail) << "the trail source is reused";
  StepFor(0.1, 0.02);
  // Distance from the old trail's line, from its launch to where the old rocket was.
  const auto offOldTrail = [&](const TVector3& p) {
    const TVector3 line = flown - firstLaunch;
    const float along = std::clamp(glm::dot(p - firstLaunch, line) / glm::dot(line, line), 0.0f,
                                   1.0f);
    return Distance(p, firstLaunch + line * along);
  };
  int onNewTrail = 0;
  int astray = 0;
  for (const TVector3& p : game->GLPerlinPFXManager1.Positions()) {
    // The new trail: launch offset, a tenth of a second's flight, dispersion, a little spare.
    if (Distance(p, gunner) < 0.01f + 0.1f + 0.01f + 0.01f) {
      ++onNewTrail;
    } else if (offOldTrail(p) > 0.01f + 0.005f) {
      ++astray;
    }
  }
  EXPECT_EQ(astray, 0) << "smoke along the jump";
  EXPECT_GT(onNewTrail, 5) << "the new trail did not start";
}

// -- Frame update -------------------------------------------------------------------------------
struct FakeCursorState {
  TPoint screen{1280, 1024};
  TPoint pos{640, 512};
};

class FakeCursor : public TCursorSource {
 public:
  explicit FakeCursor(FakeCursorState& state) : state_(state) {}
  TPoint ScreenSize() override { return state_.screen; }
  TPoint CursorPos() override { return state_.pos; }
  void SetCursorPos(TPoint pos) override { state_.pos = pos; }
  void SetCursorVisible(bool) override {}

 private:
  FakeCursorState& state_;
};

// Keys held on the X server's keyboard (xdotool), let go however the test ends.
class HeldKeys {
 public:
  explicit HeldKeys(std::string keys) : keys_(std::move(keys)) {
    ok_ = std::system(("xdotool keydown " + keys_).c_str()) == 0;
  }
  ~HeldKeys() { (void)std::system(("xdotool keyup " + keys_).c_str()); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string keys_;
  bool ok_ = false;
};

// Whether every (or no) key of the letters given reads as held.
bool AllDown(const std::string& keys) {
  return std::all_of(keys.begin(), keys.end(),
                     [](char key) { return key == ' ' || IsKeyDown(VirtualKeyOf(key)); });
}
bool NoneDown(const std::string& keys) {
  return std::none_of(keys.begin(), keys.end(),
                      [](char key) { return key != ' ' && IsKeyDown(VirtualKeyOf(key)); });
}

TEST_F(GameFormTest, KeysWalkAndTheMouseLooksOnlyWhileTheGameIsInFront) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool";
  FakeCursorState cursor;
  game->GLUserInterface1.SetCursorSource(std::make_unique<FakeCursor>(cursor));
  game->loadscene();
  game->Show();
  ASSERT_TRUE(WaitFor([&] { return game->GLUserInterface1.MouseLookActive(); }));
  const TPoint centre = game->GLUserInterface1.ScreenCentre();

  // The horizontal directions the player sees: ahead, and to the right of it.
  const TVector3 up(0.0f, 1.0f, 0.0f);
  TVector3 view = -game->body->Direction;
  view.y = 0.0f;
  const TVector3 ahead = glm::normalize(view);
  const TVector3 right = glm::cross(ahead, up);
  struct Case {
    const char* keys;
    TVector3 way;  // per 0.1 units walked
  };
  const Case cases[] = {
      {"w", ahead},
      {"s", -ahead},
      {"a", -right},
      {"d", right},
      {"w s", TVector3(0.0f)},  // opposite keys cancel
      {"a d", TVector3(0.0f)},
      {"w d", ahead + right},  // keys at right angles add
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WaitFor([] { return NoneDown("wsad"); }));
    HeldKeys held(c.keys);
    ASSERT_TRUE(held.ok()) << c.keys;
    ASSERT_TRUE(WaitFor([&] { return AllDown(c.keys); })) << c.keys;
    const TVector3 from = game->body->Position;
    Step(0.5);
    const TVector3 moved = game->body->Position - from;
    EXPECT_NEAR(Distance(moved, c.way * 0.05f), 0.0f, 1e-5f) << c.keys;
  }
  ASSERT_TRUE(WaitFor([] { return NoneDown("wsad"); }));

  // The mouse 50 pixels right of the centre turns the view 10 degrees right in front...
  const auto heading = [&] {
    const TVector3 v = -game->body->Direction;
    return glm::degrees(std::atan2(v.x, v.z));
  };
  const float before = heading();
  cursor.pos = TPoint{centre.x + 50, centre.y};
  Step(0.02);  // read
  Step(0.02);  // look
  EXPECT_NEAR(heading(), before - 10.0f, 1e-3f);
  EXPECT_EQ(cursor.pos, centre);

  // ...and neither keys nor mouse do anything while another window is in front, though a
  // held charge goes on growing.
  settings->Show();
  ASSERT_TRUE(WaitFor([&] { return !game->GLUserInterface1.MouseLookActive(); }));
  const TVector3 place = game->body->Position;
  const TVector3 facing = game->body->Direction;
  HeldKeys held("w");
  ASSERT_TRUE(held.ok());
  ASSERT_TRUE(WaitFor([] { return AllDown("w"); }));
  cursor.pos = TPoint{centre.x + 50, centre.y - 30};
  Press(mbLeft);
  Step(0.25);
  Step(0.25);
  EXPECT_EQ(game->body->Position, place);
  EXPECT_EQ(game->body->Direction, facing);
  EXPECT_NEAR(ShotPower, 1.5f, 1e-5f);
}

// -- The "Screen" page -------------------------------------------------------------------------
// What the context of the game's view holds, read from it after a frame.
struct ReadBack {
  int red = 0, green = 0, blue = 0, depth = 0, samples = 0;
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // the window's picture, bottom row first
  const unsigned char* At(int x, int y) const {  // y downward, as the window counts
    return &pixels[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
  }
  bool Black(int x, int y) const { return At(x, y)[0] + At(x, y)[1] + At(x, y)[2] == 0; }
};

// The size nearest `want` among `sizes` (exact, else nearest, the larger on a tie); for
// colour, 8 bits stand for the smallest there is.
int Nearest(const std::vector<int>& sizes, int want, bool smallest = false) {
  int best = -1;
  for (int size : sizes) {
    if (best < 0) {
      best = size;
      continue;
    }
    if (smallest) {
      best = std::min(best, size);
      continue;
    }
    const int d = std::abs(size - want), bd = std::abs(best - want);
    if (d < bd || (d == bd && size > best)) best = size;
  }
  return best;
}

// Each setting of the page as Start applies it: what the game form, the view and its context
// then are, through the real assembly, a real window and its real context. The test's X
// screen is the test command's Xvfb (1280x1024, 24 bits).
TEST_F(GameFormTest, EachScreenSettingTakesEffectWhenStartBuildsTheBattle) {
  const std::vector<TGLVisualOffer> offers = DisplayVisualOffers();
  ASSERT_FALSE(offers.empty());
  std::vector<int> colours, depths;
  for (const TGLVisualOffer& offer : offers) {
    colours.push_back(offer.ColourBits());
    depths.push_back(offer.depth);
  }
  const TRect monitor = TForm::MonitorRect(0);
  ReadBack got;
  // The window's client size and the overlays placed for the view's size.
  const auto sized = [&](int w, int h) {
    return [&, w, h] {
      // A window as tall as the monitor has no room left for its title bar: a window system
      // that keeps frames on the screen trims it (Wine does, by the bar's height; a bare X
      // server does not). The view and the overlays then follow the client area it got.
      int height = h;
      if (h + 64 > monitor.Height && game->ClientHeight() < h && game->ClientHeight() >= h - 64) {
        height = game->ClientHeight();
      }
      EXPECT_EQ(game->ClientWidth(), w);
      EXPECT_EQ(game->ClientHeight(), height);
      EXPECT_EQ(got.width, w);
      EXPECT_EQ(got.height, height);
      EXPECT_EQ(game->crosshair->Position, TVector3(w / 2, height / 2, 0));
      EXPECT_EQ(game->scope->Width, float(w));
      EXPECT_EQ(game->scope->Height, float(height));
      EXPECT_EQ(game->GLHUDText1->Position.y, float(height - 20));
    };
  };
  const auto samples = [&](int atLeast, int atMost) {
    return [&, atLeast, atMost] {
      EXPECT_GE(got.samples, atLeast);
      EXPECT_LE(got.samples, atMost);
      EXPECT_EQ(game->GLViewer1->ContextFacts().samples, got.samples);
    };
  };
  const auto colour = [&](int bits) {
    return [&, bits] {
      EXPECT_EQ(got.red + got.green + got.blue, Nearest(colours, bits, bits == 8));
      EXPECT_EQ(game->GLViewer1->ContextFacts().ColourBits(), got.red + got.green + got.blue);
    };
  };
  const auto depth = [&](int bits) {
    return [&, bits] {
      EXPECT_EQ(got.depth, Nearest(depths, bits));
      EXPECT_EQ(game->GLViewer1->ContextFacts().depth, got.depth);
    };
  };
  const auto swapInterval = [&](int interval) {
    return [&, interval] {
      const TGLContextFacts& facts = game->GLViewer1->ContextFacts();
      EXPECT_EQ(facts.swapInterval, facts.swapControl ? interval : 0);
      EXPECT_NE(game->ContextReport().find("swap interval " + std::to_string(facts.swapInterval)),
                std::string::npos)
          << game->ContextReport();
    };
  };

  struct Case {
    const char* setting;
    std::function<void()> choose;  // on the dialog, before Start
    std::function<void()> expect;  // in the battle, after a frame
  };
  const Case cases[] = {
      {"640x480 (the design)", [] {}, sized(640, 480)},
      {"800x600", [&] { settings->RadioButton2->SetChecked(true); }, sized(800, 600)},
      {"1024x768", [&] { settings->RadioButton3->SetChecked(true); }, sized(1024, 768)},
      {"1280x1024", [&] { settings->RadioButton4->SetChecked(true); }, sized(1280, 1024)},
      {"Full screen at 800x600",
       [&] {
         settings->RadioButton2->SetChecked(true);
         settings->CheckBox2->SetChecked(true);
       },
       [&] {
         // The form covers the monitor; the view keeps 800x600 and is shown 1280x960 with
         // black bars of 32 rows above and below.
         EXPECT_TRUE(game->FullScreen());
         EXPECT_EQ(game->ClientWidth(), monitor.Width);
         EXPECT_EQ(game->ClientHeight(), monitor.Height);
         ASSERT_EQ(got.width, 1280);
         ASSERT_EQ(got.height, 1024);
         EXPECT_EQ(game->GLViewer1->ViewRect(), (TGLPixelRect{0, 32, 1280, 960}));
         EXPECT_EQ(game->crosshair->Position, TVector3(400, 300, 0));
         EXPECT_EQ(game->scope->Width, 800.0f);
         EXPECT_EQ(game->GLHUDText1->Position.y, 580.0f);
         for (const int x : {0, 640, 1279}) {
           EXPECT_TRUE(got.Black(x, 5)) << "the bar above, at " << x;
           EXPECT_TRUE(got.Black(x, 1018)) << "the bar below, at " << x;
         }
         EXPECT_FALSE(got.Black(640, 400)) << "the sky at the centre";
         EXPECT_FALSE(got.Black(640, 900)) << "the sea near the view's bottom";
         // A click maps back into the view: the screen's centre is the view's.
         EXPECT_EQ(game->GLViewer1->ToView(640, 512), (TPoint{400, 300}));
         EXPECT_EQ(game->GLViewer1->ToView(0, 32), (TPoint{0, 0}));
         EXPECT_EQ(game->GLViewer1->ToView(1279, 991), (TPoint{799, 599}));
         EXPECT_TRUE(game->GLViewer1->ContextFacts().offscreen);
       }},
      {"Anti-aliasing none", [] {}, samples(0, 0)},
      {"Anti-aliasing 2x", [&] { settings->RadioButton5->SetChecked(true); }, samples(2, 4)},
      {"Anti-aliasing 4x", [&] { settings->RadioButton6->SetChecked(true); }, samples(4, 4)},
      {"Colour 8 bit", [&] { settings->RadioButton16->SetChecked(true); }, colour(8)},
      {"Colour 16 bit (the design)", [] {}, colour(16)},
      {"Colour 24 bit", [&] { settings->RadioButton18->SetChecked(true); }, colour(24)},
      {"Depth 16 bit (the design)", [] {}, depth(16)},
      {"Depth 24 bit", [&] { settings->RadioButton20->SetChecked(true); }, depth(24)},
      {"Depth 32 bit", [&] { settings->RadioButton21->SetChecked(true); }, depth(32)},
      {"VSync clear (the design)", [] {}, swapInterval(0)},
      {"VSync", [&] { settings->CheckBox1->SetChecked(true); }, swapInterval(1)},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    if (!first) Restart();
    first = false;
    c.choose();
    got = ReadBack{};
    game->GLViewer1->OnAfterRender = [&](TGLViewer& viewer) {
      viewer.make_current();
      glGetIntegerv(GL_RED_BITS, &got.red);
      glGetIntegerv(GL_GREEN_BITS, &got.green);
      glGetIntegerv(GL_BLUE_BITS, &got.blue);
      glGetIntegerv(GL_DEPTH_BITS, &got.depth);
      GLint buffers = 0;
      glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
      got.samples = 0;
      if (buffers != 0) glGetIntegerv(GL_SAMPLES, &got.samples);
      got.width = viewer.w();
      got.height = viewer.h();
      got.pixels.assign(static_cast<std::size_t>(got.width * got.height * 4), 0);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, got.width, got.height, GL_RGBA, GL_UNSIGNED_BYTE, got.pixels.data());
    };
    RunGuarded([this] { settings->Button1->Click(); });  // Start, as a press runs it
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(WaitFor([&] { return game->GLViewer1->shown() && game->GLViewer1->valid(); }));
    Fl::wait(0.05);
    Step(0.0);
    ASSERT_GT(got.width, 0) << "no frame drawn";
    ASSERT_TRUE(game->GLViewer1->ContextFacts().known);
    c.expect();
  }
}

// -- The player's settings file ---------------------------------------------------------------
class SettingsFileTest : public GameFormTest {
 protected:
  void SetUp() override {
    GameFormTest::SetUp();
    if (IsSkipped()) return;
    config_ = MakeScratchFolder("ridgegun_config_");
    ASSERT_FALSE(config_.empty());
    path = (config_ / "ridgegun" / "settings.ini").string();
  }
  void TearDown() override {
    GameFormTest::TearDown();
    if (!config_.empty()) fs::remove_all(config_);
  }
  void Write(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // The dialog of a new start of the program, opened with the file; what it wrote on stderr.
  std::string Reopen() {
    Restart();
    testing::internal::CaptureStderr();
    settings->RememberChoicesIn(path);
    return testing::internal::GetCapturedStderr();
  }

  std::string path;

 private:
  fs::path config_;
};

TEST_F(SettingsFileTest, StartKeepsEveryControlAndTheNextDialogOpensWithThem) {
  // No file: the design's defaults, silently.
  EXPECT_EQ(Reopen(), "");
  const TForm2::TChoices defaults = settings->Choices();
  EXPECT_EQ(defaults, TForm2::TChoices{});
  EXPECT_FALSE(fs::exists(path));

  // Every control away from its default, on all three pages.
  settings->RadioButton4->SetChecked(true);
  settings->RadioButton6->SetChecked(true);
  settings->CheckBox2->SetChecked(true);
  settings->CheckBox1->SetChecked(true);
  settings->RadioButton16->SetChecked(true);
  settings->RadioButton21->SetChecked(true);
  settings->TexNear->SetChecked(true);
  settings->FiltAnis->SetChecked(true);
  settings->ComprHQ->SetChecked(true);
  settings->Landscape->SetChecked(false);
  settings->Clouds->SetChecked(false);
  settings->Sun->SetChecked(false);
  settings->PartMD->SetChecked(true);
  settings->PartLT->SetChecked(false);
  settings->Gamma->SetPosition(37);
  settings->MouseInvert->SetChecked(false);
  settings->MouseSens->SetPosition(3);
  const TForm2::TChoices chosen = settings->Choices();
  const TForm2::TChoices expected{.resolution = 3, .antiAliasing = 2, .fullScreen = true,
                                  .vsync = true, .colourBits = 0, .depthBits = 2,
                                  .texFilter = 0, .filtQuality = 0, .compression = 2,
                                  .landscape = false, .clouds = false, .sun = false,
                                  .particles = 1, .longTrail = false, .gamma = 37,
                                  .invertMouse = false, .mouseSens = 3};
  ASSERT_EQ(chosen, expected);
  settings->Button1Click(nullptr);  // Start writes the file, then builds the battle
  EXPECT_TRUE(game->Visible());
  ASSERT_TRUE(fs::exists(path));

  EXPECT_EQ(Reopen(), "");
  EXPECT_EQ(settings->Choices(), chosen);
  EXPECT_TRUE(settings->RadioButton4->Checked());
  EXPECT_FALSE(settings->RadioButton1->Checked());
  EXPECT_TRUE(settings->CheckBox2->Checked());
}

// A damaged or hand-edited file: each line that cannot be used is one line on standard error
// naming the file and the line, and the lines around it still count.
TEST_F(SettingsFileTest, EachUnusableLineIsReportedAndTheRestIsUsed) {
  struct Case {
    const char* what;
    std::string line;
  };
  const Case cases[] = {
      {"unknown key", "fog=true"},
      {"gamma out of range", "gamma=101"},
      {"gamma below its range", "gamma=0"},
      {"mouse sensitivity out of range", "mouse_sensitivity=41"},
      {"not a number", "gamma=bright"},
      {"a resolution the dialog has not", "resolution=1600x1200"},
      {"not a flag", "full_screen=perhaps"},
      {"no '='", "vsync"},
      {"binary junk", std::string("\x01\xff\xfe\x00\x02junk", 9)},
      {"an overlong line", "particles=" + std::string(2000, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("sun=false\n" + c.line + "\nmouse_sensitivity=7\n");
    const std::string warnings = Reopen();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find(path + ":2:"), std::string::npos) << warnings;
    EXPECT_FALSE(settings->Sun->Checked());
    EXPECT_EQ(settings->MouseSens->Position(), 7);
    EXPECT_EQ(settings->Gamma->Position(), 1);
    EXPECT_TRUE(settings->RadioButton1->Checked());
  }
}

// A settings folder that cannot be written: one line on standard error, and the game starts.
TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenLeavesTheGamePlayable) {
  Write("");
  fs::remove(path);
  const std::string blocker = (fs::path(path).parent_path() / "blocked").string();
  FILE* f = std::fopen(blocker.c_str(), "wb");  // a file where the folder should be
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  path = blocker + "/ridgegun/settings.ini";
  Reopen();  // (the file cannot be read either: that is one line, and the defaults)
  EXPECT_EQ(settings->Choices(), TForm2::TChoices{});
  testing::internal::CaptureStderr();
  settings->Button1Click(nullptr);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_NE(warnings.find(path), std::string::npos) << warnings;
  EXPECT_TRUE(game->Visible());
  EXPECT_TRUE(game->GLCadencer1.Enabled());
}

// -- Overlays and pictures in the rendered view -------------------------------------------------
// The overlays follow the window: after a resize the crosshair, as drawn, is centred on the
// view (the frame with it and the frame without differ only there).
TEST_F(GameFormTest, AfterAResizeTheCrosshairIsDrawnAtTheViewsCentre) {
  game->loadscene();
  game->Show();
  ASSERT_TRUE(WaitFor([&] { return game->GLViewer1->shown() && game->GLViewer1->valid(); }));
  game->SetClientSize(800, 600);
  ASSERT_TRUE(WaitFor([&] { return game->GLViewer1->w() == 800 && game->GLViewer1->h() == 600; }));
  EXPECT_EQ(game->scope->Position, TVector3(400, 300, 0));
  EXPECT_EQ(game->scope->Width, 800.0f);
  EXPECT_EQ(game->scope->Height, 600.0f);
  EXPECT_EQ(game->GLHUDText1->Position.y, 580.0f);

  std::vector<unsigned char> pixels;
  int width = 0;
  int height = 0;
  game->GLViewer1->OnAfterRender = [&](TGLViewer& viewer) {
    width = viewer.w();
    height = viewer.h();
    pixels.assign(static_cast<std::size_t>(width * height * 4), 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  };
  // Frames with no time passing, until the sun's occlusion (read a frame late) has settled.
  Fl::wait(0.05);
  for (int i = 0; i < 3; ++i) Step(0.0);
  const std::vector<unsigned char> with = pixels;
  game->crosshair->Visible = false;
  Step(0.0);
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600);
  ASSERT_EQ(with.size(), pixels.size());
  int left = width, right = -1, bottom = height, top = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
      if (std::equal(&with[i], &with[i] + 3, &pixels[i])) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
    }
  }
  ASSERT_GE(right, 0) << "no crosshair drawn";
  EXPECT_LE(right - left, 32);
  EXPECT_NEAR((left + right + 1) / 2.0, 400.0, 1.0);
  EXPECT_NEAR((bottom + top + 1) / 2.0, 300.0, 1.0);
}

// Gamma brightens the burst picture's colours; its alpha, taken from the picture's intensity,
// is the picture's as loaded, so what is dark there stays transparent. Read back from the
// texture the game draws, at Gamma 1 and at the track bar's top.
TEST_F(GameFormTest, GammaLeavesTheBurstPicturesTransparentTexelsTransparent) {
  settings->Gamma->SetPosition(100);
  game->loadscene();
  game->Show();
  ASSERT_TRUE(WaitFor([&] { return game->GLViewer1->shown() && game->GLViewer1->valid(); }));
  game->GLViewer1->make_current();
  TGLTexture& texture = game->GLMaterialLibrary2.LibMaterialByName("Shot0")->Material.Texture;
  ASSERT_EQ(texture.ImageGamma, 100.0f);
  const TGLImage& loaded = texture.Image.Image();
  const int w = loaded.Width();
  const int h = loaded.Height();

  for (const float gamma : {1.0f, 100.0f}) {
    SCOPED_TRACE(gamma);
    texture.ImageGamma = gamma;
    const GLuint name = texture.Prepare(TGLCapabilities::Query());
    ASSERT_NE(name, 0u);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(w * h * 4));
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    int transparent = 0;
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* picture = loaded.Pixel(x, h - 1 - y);  // textures go bottom up
        const std::uint8_t* texel = &texels[(static_cast<std::size_t>(y) * w + x) * 4];
        const int intensity = (picture[0] + picture[1] + picture[2]) / 3;
        if (intensity < 8) ++transparent;
        const bool right = texel[3] == intensity && texel[0] == GammaCorrected(picture[0], gamma) &&
                           texel[1] == GammaCorrected(picture[1], gamma) &&
                           texel[2] == GammaCorrected(picture[2], gamma);
        if (!right && ++wrong <= 3) {
          ADD_FAILURE() << "texel " << x << ", " << y << ": alpha " << int(texel[3])
                        << " for intensity " << intensity;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(transparent, w * h / 10) << "the picture has too little dark to tell";
  }
}

}  // namespace
