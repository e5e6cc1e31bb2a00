// unit1.cpp - the game form's work: the scene assembly, the form's life, the frame update, the
// launcher and the rockets.
#include "unit1.h"

#include <chrono>
#include <cstdio>

#include "unit2.h"

using namespace scene;

// -- 4. Scene assembly --------------------------------------------------------------------------
// The steps run in this order and no other: later ones rely on what earlier ones loaded (the
// quality spreads to the gun's and the sky's materials, the shots copy the finished "Boom").
void TForm1::loadscene() {
  ApplyScreen();        // 0
  ResetGunnerState();   // 1
  SetTexturePaths();    // 2
  LoadGun();            // 3
  AddSkyMaterials();    // 4
  LoadClouds();         // 5
  LoadPictures();       // 6
  ChooseQuality();      // 7
  SpreadQuality();      // 8
  MakeShots();          // 9
  SetSmokeLife();       // 10
  MakeShips();          // 11
  NameGunAnimations();  // 12

  // 13. Overlays at the centre of the view as it is now; the scope covers all of it.
  PlaceCentreOverlays();

  // 14. The launcher starts idling at once.
  Gun->SwitchToAnimation(3, false);

  // 15. The ship mesh, shown from now on by the five proxies.
  ShipExample->LoadFromFile("models\\ship.glsm");

  RemoveSwitchedOff();  // 16, 17
  SetUpMouseLook();     // 18

  // 19. Frames start.
  GLCadencer1.SetEnabled(true);

  // 20. Start view: 30 degrees left of the ship row, 20 degrees up.
  turner.TurnHorizontal(-30.0f);
  turner.TurnVertical(-20.0f);

  // 21. The shot-power line sits 20 pixels above the bottom edge. From now on a new client
  // size places the overlays again.
  PlaceShotPowerLine();
  overlaysPlaced_ = true;
}

// 0. The "Screen" page: the view's size, full screen or a window, and what its context is
// asked for. The view's context is made when the form is first shown, after the assembly.
void TForm1::ApplyScreen() {
  const TForm2::TScreenChoice choice = Settings.ScreenChoice();
  const int monitor = Settings.Monitor();
  TGLViewerBuffer& buffer = GLViewer1->Buffer;
  buffer.AntiAliasing = choice.samples == 4 ? aa4x : choice.samples == 2 ? aa2x : aaNone;
  buffer.ColorDepth = choice.colourBits == 8    ? cd8bits
                      : choice.colourBits == 24 ? cd24bits
                                                : cd16bits;
  buffer.DepthPrecision = choice.depthBits == 32   ? dp32bits
                          : choice.depthBits == 24 ? dp24bits
                                                   : dp16bits;
  GLViewer1->VSync = choice.vsync ? vsmSync : vsmNoSync;
  if (choice.fullScreen) {
    // The view keeps the chosen size and is shown scaled over the whole monitor.
    GLViewer1->SetViewSize(choice.width, choice.height);
    SetFullScreen(monitor);
    return;
  }
  GLViewer1->SetViewSize(0, 0);
  const TRect area = WorkArea(monitor);
  const TFitSize fit = FitWithin(choice.width, choice.height, area.Width, area.Height);
  if (fit.reduced) {
    std::fprintf(
        stderr, "ridgegun: %dx%d does not fit the screen's work area of %dx%d; the view is %dx%d\n",
        choice.width, choice.height, area.Width, area.Height, fit.width, fit.height);
  }
  SetClientSize(fit.width, fit.height);
  SetCentreMonitor(monitor);
}

int TForm1::ViewWidth() const {
  return GLViewer1->FixedViewSize() ? GLViewer1->ViewWidth() : ClientWidth();
}
int TForm1::ViewHeight() const {
  return GLViewer1->FixedViewSize() ? GLViewer1->ViewHeight() : ClientHeight();
}

std::string TForm1::ContextReport() const {
  const TGLContextFacts& f = GLViewer1->ContextFacts();
  char line[256];
  std::snprintf(line, sizeof line,
                "ridgegun: view %dx%d %s: %d samples, colour %d bits (%d-%d-%d), depth %d bits, "
                "swap interval %d%s",
                ViewWidth(), ViewHeight(), f.offscreen ? "in full screen" : "in a window",
                f.samples, f.ColourBits(), f.red, f.green, f.blue, f.depth, f.swapInterval,
                f.swapControl ? "" : " (the driver offers no swap control)");
  return line;
}

// 1. The idle choice is the only random thing in the game.
void TForm1::ResetGunnerState() {
  Random.seed(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  NextShot = 0;
  Charging = false;
}

// 2. Pictures are looked for in "textures" first.
void TForm1::SetTexturePaths() {
  GLMaterialLibrary1.TexturePaths = "textures";
  GLMaterialLibrary2.TexturePaths = "textures";
}

// 3. The launcher: model, hand, rocket, then the four animations. Reading the triangles adds a
// texture material to GLMaterialLibrary1 for every picture the files name.
void TForm1::LoadGun() {
  Gun->LoadFromFile("models\\blowpipe.smd");
  Gun->AddDataFromFile("models\\rpg_hand.smd");
  Gun->AddDataFromFile("models\\rpg_rocket.smd");
  Gun->AddDataFromFile("models\\idle.smd");
  Gun->AddDataFromFile("models\\fidget.smd");
  Gun->AddDataFromFile("models\\fire.smd");
  Gun->AddDataFromFile("models\\reload.smd");
}

// 4. The sky faces.
void TForm1::AddSkyMaterials() {
  if (!Settings.Landscape->Checked()) return;
  GLMaterialLibrary1.AddTextureMaterial("SkyLeft", "icecraterlf.jpg");
  GLMaterialLibrary1.AddTextureMaterial("SkyRight", "icecraterrt.jpg");
  GLMaterialLibrary1.AddTextureMaterial("SkyTop", "icecraterup.jpg");
  GLMaterialLibrary1.AddTextureMaterial("SkyBottom", "icecraterdn.jpg");
  GLMaterialLibrary1.AddTextureMaterial("SkyFront", "icecraterft.jpg");
  GLMaterialLibrary1.AddTextureMaterial("SkyBack", "icecraterbk.jpg");
}

void TForm1::LoadMaterialImage(const char* material, const char* file) {
  GLMaterialLibrary1.LibMaterialByName(material)->Material.Texture.Image.LoadFromFile(file);
}

// 5. The cloud layers.
void TForm1::LoadClouds() {
  if (!Settings.Clouds->Checked()) return;
  GLSkyBox1->MatNameClouds = "SkySky";
  GLSkyBox2->MatNameClouds = "SkyClouds";
  LoadMaterialImage("SkyClouds", "clouds1.jpg");
  LoadMaterialImage("SkySky", "sky1.jpg");
}

// 6. The pictures every game needs.
void TForm1::LoadPictures() {
  LoadMaterialImage("_CrossHair", "crosshair.tga");
  LoadMaterialImage("_Scope", "scope.bmp");
  LoadMaterialImage("Ground", "clouds01.bmp");
  LoadMaterialImage("Boom", "boom.jpg");
  LoadMaterialImage("Ship", "shiptex1.jpg");
  LoadMaterialImage("ShipMap", "shiptex2.jpg");
}

// 7. The chosen quality goes into "EXAMPLE"...
void TForm1::ChooseQuality() {
  TGLTexture& quality = GLMaterialLibrary1.Materials(0).Material.Texture;
  if (Settings.ComprNo->Checked()) {
    quality.Compression = tcNone;
  } else if (Settings.ComprHS->Checked()) {
    quality.Compression = tcHighSpeed;
  } else {
    quality.Compression = tcHighQuality;
  }
  quality.FilteringQuality = Settings.FiltAnis->Checked() ? tfAnisotropic : tfIsotropic;
  if (Settings.TexNear->Checked()) {
    quality.MinFilter = miNearest;
    quality.MagFilter = maNearest;
  } else if (Settings.TexBil->Checked()) {
    quality.MinFilter = miLinear;
    quality.MagFilter = maLinear;
  } else {
    quality.MagFilter = maLinear;
    quality.MinFilter = miLinearMipmapLinear;
  }
  quality.ImageGamma = static_cast<float>(Settings.Gamma->Position());
}

// 8. ...and from there into every material whose name does not begin with "_" (the sky,
// clouds, explosion, ships, sea and the launcher's own pictures).
void TForm1::SpreadQuality() {
  const TGLLibMaterial& example = GLMaterialLibrary1.Materials(0);
  const TGLTexture& quality = example.Material.Texture;
  for (int index = 1; index < GLMaterialLibrary1.Count(); ++index) {
    TGLLibMaterial& material = GLMaterialLibrary1.Materials(index);
    if (material.Name.starts_with("_")) continue;
    material.Material.MaterialOptions = example.Material.MaterialOptions;
    TGLTexture& texture = material.Material.Texture;
    texture.TextureMode = quality.TextureMode;
    texture.MagFilter = quality.MagFilter;
    texture.MinFilter = quality.MinFilter;
    texture.FilteringQuality = quality.FilteringQuality;
    texture.ImageGamma = quality.ImageGamma;
    texture.Compression = quality.Compression;
  }
}

// 9. The five shots: a private copy of "Boom", a sprite under ammo, and the explosion animation
// the sprite's Hint names by its index in ShotAnims.
void TForm1::MakeShots() {
  const TGLLibMaterial& boom = *GLMaterialLibrary1.LibMaterialByName("Boom");
  for (int n = 0; n < kShotCount; ++n) {
    const std::string name = "Shot" + std::to_string(n);
    TGLLibMaterial& material = GLMaterialLibrary2.Add();
    material.Assign(boom);
    material.Name = name;

    TGLSprite* sprite = ammo->AddNewChild<TGLSprite>();

    ShotAnims[static_cast<std::size_t>(n)] = std::make_unique<TOffSetAnim>();
    TOffSetAnim& anim = *ShotAnims[static_cast<std::size_t>(n)];
    anim.MakeAnim(128, 128, name, &GLMaterialLibrary2, 30, oamOnce);
    anim.GotoFrame(kShotFirstFrame);

    sprite->Hint = std::to_string(n);
    sprite->NoZWrite = true;
    sprite->Material.MaterialLibrary = &GLMaterialLibrary2;
    sprite->Material.LibMaterialName = name;
    sprite->Height = 0.0f;
    sprite->Width = 0.0f;
    sprite->Tag = 0;
  }
}

// 10. Smoke life: long or short trails.
void TForm1::SetSmokeLife() {
  GLPerlinPFXManager1.LifeColors.at(0).LifeTime = Settings.PartLT->Checked() ? 2.5 : 1.0;
}

// 11. Five ships in a row across the start view.
void TForm1::MakeShips() {
  for (int k = 1; k <= 5; ++k) {
    TGLProxyObject* ship = Ships->AddNewChild<TGLProxyObject>();
    ship->SetMasterObject(ShipExample);
    ship->Position.x = static_cast<float>(k) / 2.0f - 1.5f;
    ship->Position.z = 0.8f;
    ship->Position.y = -0.25f;
    ship->Name = "Ship" + std::to_string(k);
  }
}

// 12. The animations the launcher switches between.
void TForm1::NameGunAnimations() {
  for (int i = 0; i < 4; ++i) {
    if (3 + i < Gun->AnimationCount()) {
      Gun->Animations(3 + i).Name = GunAnimationNames[static_cast<std::size_t>(i)];
    }
  }
}

// 16, 17. What the player switched off leaves the scene.
void TForm1::RemoveSwitchedOff() {
  if (!Settings.Sun->Checked() && Sun != nullptr) {
    Sun->Free();
    Sun = nullptr;
  }
  if (!Settings.Landscape->Checked()) {
    if (GLSkyBox1 != nullptr) GLSkyBox1->Free();
    GLSkyBox1 = nullptr;
    if (GLSkyBox2 != nullptr) GLSkyBox2->Free();
    GLSkyBox2 = nullptr;
  }
}

// 18. Mouse look. A ticked "Invert mouse" means the view tilts down when the mouse moves up,
// which is the component's plain (not inverted) response.
void TForm1::SetUpMouseLook() {
  GLUserInterface1.InvertMouse = !Settings.MouseInvert->Checked();
  GLUserInterface1.MouseSpeed = static_cast<float>(Settings.MouseSens->Position());
}

void TForm1::PlaceOverlays() {
  PlaceCentreOverlays();
  PlaceShotPowerLine();
}

void TForm1::PlaceCentreOverlays() {
  const int w = ViewWidth();
  const int h = ViewHeight();
  crosshair->Position = TVector3{static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f};
  scope->Position = TVector3{static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f};
  scope->Width = static_cast<float>(w);
  scope->Height = static_cast<float>(h);
}

void TForm1::PlaceShotPowerLine() {
  GLHUDText1->Position.y = static_cast<float>(ViewHeight() - 20);
}

// -- 5. Form lifecycle --------------------------------------------------------------------------
void TForm1::FormActivate(TObject* /*Sender*/) {
  GLUserInterface1.SetMouseLookActive(IsForeground());
}

void TForm1::FormKeyPress(TObject* /*Sender*/, char& Key) {
  if (Key == 27) Close();
}

void TForm1::FormCloseQuery(TObject* /*Sender*/, bool& /*CanClose*/) { Settings.Close(); }

void TForm1::FormResize(TObject* /*Sender*/) {
  if (overlaysPlaced_) PlaceOverlays();
}

// -- 6. Frame update ----------------------------------------------------------------------------
void TForm1::GLCadencer1Progress(TGLCadencer& /*Sender*/, double deltaTime,
                                 double /*newTime*/) {
  const double dt = deltaTime;

  // 1. The two cloud layers drift at their own speeds; the offsets grow without bound.
  if (TGLLibMaterial* clouds = GLMaterialLibrary1.LibMaterialByName("SkyClouds")) {
    clouds->TextureOffset.x = static_cast<float>(clouds->TextureOffset.x + 0.06 * dt);
    clouds->TextureOffset.y = static_cast<float>(clouds->TextureOffset.y + 0.07 * dt);
  }
  if (TGLLibMaterial* sky = GLMaterialLibrary1.LibMaterialByName("SkySky")) {
    sky->TextureOffset.x = static_cast<float>(sky->TextureOffset.x + 0.02 * dt);
    sky->TextureOffset.y = static_cast<float>(sky->TextureOffset.y + 0.03 * dt);
  }

  // 2. Walking and looking only while the game window is in front. The look step uses the
  // cursor read at the end of the previous frame.
  if (GLUserInterface1.MouseLookActive()) {
    MoveByKeys(static_cast<float>(dt));
    GLUserInterface1.MouseLook();
    GLUserInterface1.MouseUpdate();
  }

  // 3. Rockets in flight travel 1 unit per second toward where the player looked.
  for (int i = 0; i < ammo->Count(); ++i) {
    TGLBaseSceneObject* shot = ammo->Children(i);
    if (shot->Tag != 0) shot->Move(static_cast<float>(-kRocketSpeed * dt));
  }

  // 4. Charging.
  if (Charging) ShotPower = ChargedShotPower(ShotPower, dt);

  // 5. The shot-power line, every frame; written out again only when the power has changed.
  if (shownShotPower_ != ShotPower) {
    GLHUDText1->Text = ShotPowerText(ShotPower);
    shownShotPower_ = ShotPower;
  }
}

namespace {
// A character's key is down when it has a key and that key is held now.
bool CharKeyDown(char character) {
  const int key = VirtualKeyOf(character);
  return key >= 0 && (key & 0xFF) != 0xFF && IsKeyDown(key & 0xFF);
}
}  // namespace

void TForm1::MoveByKeys(float deltaTime) {
  const double dt = deltaTime;
  if (CharKeyDown(87)) mover.MoveForward(static_cast<float>(-0.1 * dt));       // W
  if (CharKeyDown(83)) mover.MoveForward(static_cast<float>(0.1 * dt));        // S
  if (CharKeyDown(65)) mover.StrafeHorizontal(static_cast<float>(0.1 * dt));   // A
  if (CharKeyDown(68)) mover.StrafeHorizontal(static_cast<float>(-0.1 * dt));  // D
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
  SetCaption(FrameRateCaption(GLViewer1->FramesPerSecond()));
  GLViewer1->ResetPerformanceMonitor();
}

// -- 7. Launcher --------------------------------------------------------------------------------
bool TForm1::LauncherBusy() const {
  const std::string name = Gun->CurrentAnimation();
  return name == "fire" || name == "reload";
}

void TForm1::GLViewer1MouseDown(TGLViewer& /*Sender*/, TMouseButton Button,
                                TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (Button == mbLeft) {
    if (!LauncherBusy()) Charging = true;
  } else if (Button == mbRight) {
    // The scope and the crosshair are never shown together.
    scope->Visible = !scope->Visible;
    crosshair->Visible = !scope->Visible;
    GLCamera1->SceneScale = scope->Visible ? 3.0f : 1.0f;
  }
}

void TForm1::GLViewer1MouseUp(TGLViewer& /*Sender*/, TMouseButton Button,
                              TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (Button != mbLeft || LauncherBusy()) return;
  Launch();
}

void TForm1::Launch() {
  Charging = false;
  Gun->Interval = 20;
  Gun->SwitchToAnimation(5, true);

  auto* sprite = dynamic_cast<TGLSprite*>(ammo->Children(NextShot));
  if (sprite == nullptr) return;  // before a successful assembly there is nothing to launch

  TGLSourcePFXEffect& trail = GetOrCreateSourcePFX(*sprite, "rocket");
  if (Settings.PartLD->Checked()) {
    trail.ParticleInterval = 0.005;
  } else if (Settings.PartMD->Checked()) {
    trail.ParticleInterval = 0.001;
  } else {
    trail.ParticleInterval = 0.0005;
  }
  trail.PositionDispersion = 0.01f;
  trail.Manager = &GLPerlinPFXManager1;
  // A reused trail (this sprite's rocket still flies) must not string smoke along the jump
  // back to the gunner: the rocket never moves faster than its flight.
  trail.MaxSpeed = kRocketSpeed;

  // body sits in Gunner and the sprite in ammo, both untransformed at the root, so body's
  // local frame is the world's.
  sprite->Position = body->Position;
  sprite->Direction = body->Direction;
  sprite->Up = body->Up;
  sprite->Move(-0.01f);
  sprite->OnProgress = [this](TGLBaseSceneObject& sender, double deltaTime, double newTime) {
    rocketProgress(sender, deltaTime, newTime);
  };
  sprite->TagFloat = static_cast<float>(GLCadencer1.CurrentTime());
  if (!(ShotPower >= 1.0f)) ShotPower = 1.0f;
  sprite->SetRollAngle(ShotPower);
  sprite->Tag = 1;
  NextShot = NextShot + 1;
  if (NextShot == kShotCount) NextShot = 0;
  if (TOffSetAnim* anim = ShotAnimOf(*sprite)) anim->GotoFrame(kShotFirstFrame);
  sprite->Width = 0.0f;
  sprite->Height = 0.0f;
  ShotPower = 0.0f;
}

void TForm1::GunEndFrameReached(TGLActor& /*Sender*/) {
  if (Gun->CurrentAnimation() == "fire") {
    Gun->Interval = 25;
    Gun->SwitchToAnimation(6, true);
  } else {
    Gun->Interval = 50;
    Gun->SwitchToAnimation(3 + std::uniform_int_distribution<int>(0, 1)(Random), true);
  }
}

// -- 8. Rocket ----------------------------------------------------------------------------------
void TForm1::rocketProgress(TGLBaseSceneObject& Sender, double deltaTime, double newTime) {
  auto* sprite = dynamic_cast<TGLSprite*>(&Sender);
  if (sprite == nullptr) return;

  // 1. Every attached rocket turns the shared smoke a little.
  GLPerlinPFXManager1.Rotation =
      AdvanceWrapped(GLPerlinPFXManager1.Rotation, static_cast<float>(4.0 * deltaTime));

  // 2. The sprite's own explosion animation.
  TOffSetAnim* anim = ShotAnimOf(*sprite);

  // 3. Its flight time is up: the trail goes and the explosion picture appears.
  const double now = GLCadencer1.CurrentTime();
  if (sprite->Tag != 0 && now - sprite->TagFloat >= sprite->RollAngle()) {
    TGLSourcePFXEffect& trail = GetOrCreateSourcePFX(*sprite, "rocket");
    sprite->Effects().Free(&trail);
    sprite->TagFloat = static_cast<float>(now);
    sprite->Height = 1.0f;
    sprite->Width = 1.5f;
    sprite->Tag = 0;
  }

  // 4. Still flying.
  if (sprite->Tag != 0) return;

  // 5, 6. The explosion plays and spins.
  if (anim != nullptr) anim->UpdateAnim(newTime);
  sprite->Rotation = AdvanceWrapped(sprite->Rotation, static_cast<float>(20.0 * deltaTime));

  // 7. Two seconds after the burst the picture goes and the sprite waits in the pool.
  if (now - sprite->TagFloat >= 2.0) {
    sprite->Width = 0.0f;
    sprite->Height = 0.0f;
    sprite->OnProgress = nullptr;
  }
}

// -- 9. Shot animations -------------------------------------------------------------------------
TOffSetAnim* TForm1::ShotAnimOf(const TGLBaseSceneObject& sprite) const {
  const int index = ShotIndexOfHint(sprite.Hint);
  if (index < 0) return nullptr;
  return ShotAnims[static_cast<std::size_t>(index)].get();
}
