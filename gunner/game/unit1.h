// unit1.h - TForm1, the game form: the whole battle as designed components, the scene
// assembly that loads it, and the handlers that play it.
//
// Index
//   1. Gunner state      - Charging, ShotPower, NextShot; the gun's animation names
//   2. Rules             - the charging step, the shot-power line, the angle wrap, the shot link
//   3. TForm1            - construction (unit1_design.cpp), the design's components
//   4. Scene assembly    - loadscene
//   5. Form lifecycle    - FormActivate, FormKeyPress, FormCloseQuery, FormResize
//   6. Frame update      - GLCadencer1Progress, MoveByKeys, Timer1Timer
//   7. Launcher          - GLViewer1MouseDown, GLViewer1MouseUp, GunEndFrameReached
//   8. Rocket            - rocketProgress
//   9. Shot animations   - the program's table of five TOffSetAnim, reached through Hint
//
// Scene orientation: the camera looks along minus body's Direction; with body as designed the
// view looks along world +z, toward the ship row at z = 0.8. Every rate is per second of
// cadencer time.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "forms/forms.h"
#include "gl_actor.h"
#include "gl_freeform.h"
#include "gl_lens_flare.h"
#include "gl_particles.h"
#include "gl_skybox.h"
#include "offset_anim.h"
#include "scene_fltk.h"

class TForm2;

// -- 1. Gunner state ----------------------------------------------------------------------------
// Shared by the frame update, the launcher and the scene assembly.
extern bool Charging;     // the left button is charging a shot
extern float ShotPower;   // the next shot's power: its flight time in seconds
extern int NextShot;      // the shot sprite (child of ammo, 0 to 4) the next launch takes

// Names given to the gun's animations 3 to 6 ("hand" is the fidget file).
inline const std::array<std::string, 4> GunAnimationNames{"idle", "hand", "fire", "reload"};

// -- 2. Rules -----------------------------------------------------------------------------------
inline constexpr int kShotCount = 5;
inline constexpr float kMaxShotPower = 4.0f;
inline constexpr int kShotFirstFrame = 8;  // where a shot's explosion sheet starts
inline constexpr float kRocketSpeed = 1.0f;  // scene units per second

// One step of charging: below the cap the power grows by 3 per second; the test comes before
// the addition, so the last step may pass 4 by up to 3 * dt.
float ChargedShotPower(float power, double deltaTime);
// "Shot Power - " and the power with two decimals.
std::string ShotPowerText(float power);
// "<frames per second, one decimal> FPS".
std::string FrameRateCaption(double framesPerSecond);
// Advances an angle that only grows by `step`, returning it to exactly 0 at the first advance
// that starts at or above 359.5: a := (1 - k) * (a + step), k = round-half-even(a) div 360.
float AdvanceWrapped(float angle, float step);
// The shot index a sprite's Hint names: the decimal text of 0 to 4 exactly as the assembly
// wrote it; -1 for anything else.
int ShotIndexOfHint(const std::string& hint);

// A window of width x height that must fit in an area of areaW x areaH: the largest size of the
// same proportions that fits (the size itself when it fits).
struct TFitSize {
  int width;
  int height;
  bool reduced;
};
TFitSize FitWithin(int width, int height, int areaW, int areaH);

// -- 3. TForm1 ----------------------------------------------------------------------------------
class TForm1 : public TForm {
 public:
  // Builds the design (unit1_design.cpp). The settings form must outlive this form.
  explicit TForm1(TForm2& settings);
  ~TForm1() override;

  TForm2& Settings;

  // Components that are not scene objects. Declared in the order they must be built; the
  // scene tree (GLWorld1) goes before the particle manager so that trail sources, which
  // point at the manager, are destroyed while it still exists.
  scene::TGLMaterialLibrary GLMaterialLibrary1;
  scene::TGLMaterialLibrary GLMaterialLibrary2;
  scene::TGLWindowsBitmapFont GLWindowsBitmapFont1;
  scene::TGLPerlinPFXManager GLPerlinPFXManager1;
  scene::TGLNavigator turner;
  scene::TGLNavigator mover;
  scene::TGLUserInterface GLUserInterface1;
  scene::TGLCadencer GLCadencer1;
  scene::TGLCadencerIdle GLCadencer1Idle{GLCadencer1};  // steps it from FLTK's idle loop
  scene::TGLWorld GLWorld1;
  TTimer* Timer1 = nullptr;
  scene::TGLViewer* GLViewer1 = nullptr;  // owned by the form's widget group

  // Scene objects, owned by GLWorld1's tree. Sun, GLSkyBox1 and GLSkyBox2 read nullptr once
  // the assembly has removed them.
  scene::TGLSkyBox* GLSkyBox1 = nullptr;
  scene::TGLSkyBox* GLSkyBox2 = nullptr;
  scene::TGLDummyCube* Map = nullptr;
  scene::TGLPlane* GLPlane1 = nullptr;
  scene::TGLDummyCube* Ships = nullptr;
  scene::TGLDummyCube* Gunner = nullptr;
  scene::TGLDummyCube* body = nullptr;
  scene::TGLCamera* GLCamera1 = nullptr;
  scene::TGLActor* Gun = nullptr;
  scene::TGLDummyCube* ammo = nullptr;
  scene::TGLLensFlare* Sun = nullptr;
  scene::TGLHUDSprite* crosshair = nullptr;
  scene::TGLProxyObject* GLProxyObject1 = nullptr;
  scene::TGLHUDSprite* scope = nullptr;
  scene::TGLParticleFXRenderer* GLParticleFXRenderer1 = nullptr;
  scene::TGLFreeForm* ShipExample = nullptr;
  scene::TGLHUDText* GLHUDText1 = nullptr;

  // -- 4. Scene assembly -----------------------------------------------------------------------
  // Reads the settings, loads every model and picture, makes the shots and ships, applies the
  // texture quality, removes what the player switched off, sets up mouse look, places the
  // overlays, turns the gunner to its start view and starts the cadencer. A file that cannot
  // be read ends it with the reader's error; what was done before stays done.
  void loadscene();

  // The size the view is drawn at: the client area, or in full screen the chosen resolution.
  int ViewWidth() const;
  int ViewHeight() const;
  // One line about what the view's context gave (samples, colour and depth bits, swap
  // interval), written to standard error when the context is made.
  std::string ContextReport() const;

  // -- 5. Form lifecycle -----------------------------------------------------------------------
  // Every activation and deactivation: mouse look is on exactly while this window has the
  // keyboard focus.
  void FormActivate(TObject* Sender);
  void FormKeyPress(TObject* Sender, char& Key);  // Esc closes the game
  void FormCloseQuery(TObject* Sender, bool& CanClose);  // closing the game ends the program
  // The view follows the client area, so the overlays follow it too (once assembled).
  void FormResize(TObject* Sender);

  // -- 6. Frame update -------------------------------------------------------------------------
  void GLCadencer1Progress(scene::TGLCadencer& Sender, double deltaTime, double newTime);
  void MoveByKeys(float deltaTime);
  void Timer1Timer(TObject* Sender);

  // -- 7. Launcher -----------------------------------------------------------------------------
  void GLViewer1MouseDown(scene::TGLViewer& Sender, scene::TMouseButton Button,
                          scene::TShiftState Shift, int X, int Y);
  void GLViewer1MouseUp(scene::TGLViewer& Sender, scene::TMouseButton Button,
                        scene::TShiftState Shift, int X, int Y);
  void GunEndFrameReached(scene::TGLActor& Sender);
  // The launcher is busy while "fire" or "reload" plays.
  bool LauncherBusy() const;

  // -- 8. Rocket -------------------------------------------------------------------------------
  void rocketProgress(scene::TGLBaseSceneObject& Sender, double deltaTime, double newTime);

  // -- 9. Shot animations ----------------------------------------------------------------------
  // The explosion animation of each shot sprite, made by the assembly. A sprite's Hint holds
  // its index here; nothing but this table can be reached through a Hint.
  std::array<std::unique_ptr<TOffSetAnim>, kShotCount> ShotAnims;
  TOffSetAnim* ShotAnimOf(const scene::TGLBaseSceneObject& sprite) const;

  // The generator behind the idle animation choice; the assembly seeds it from the clock.
  std::mt19937 Random;

 private:
  void CreateDesign();
  void DesignMaterials();
  void DesignScene();
  void DesignComponents();
  void Launch();
  // The scene assembly's steps, in the order loadscene runs them.
  void ApplyScreen();  // 0: the "Screen" page
  void ResetGunnerState();
  void SetTexturePaths();
  void LoadGun();
  void AddSkyMaterials();
  void LoadClouds();
  void LoadPictures();
  void LoadMaterialImage(const char* material, const char* file);
  void ChooseQuality();
  void SpreadQuality();
  void MakeShots();
  void SetSmokeLife();
  void MakeShips();
  void NameGunAnimations();
  void RemoveSwitchedOff();
  void SetUpMouseLook();
  // The overlays' place for the client size now: the crosshair and the scope at the centre of
  // the view, the scope as large as the view, the shot-power line 20 pixels above its bottom.
  // The assembly places the first two, then the line at its end; a resize places all three.
  void PlaceOverlays();
  void PlaceCentreOverlays();
  void PlaceShotPowerLine();

  bool overlaysPlaced_ = false;  // the assembly has placed the overlays
  std::optional<float> shownShotPower_;  // the power the shot-power line was written for
};
