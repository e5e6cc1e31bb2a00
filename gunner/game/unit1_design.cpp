// unit1_design.cpp - the game form as designed: every component with the settings that differ
// from its defaults, in the order of the design tables (window and viewer, scene tree,
// material libraries, other components). Nothing here loads a file; the scene assembly
// (unit1.cpp, loadscene) does that at Start.
#include "unit1.h"

#include <cstdio>

namespace {

using namespace scene;

constexpr scene::TColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr scene::TColor kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

// A library material as every one of the form's starts: front ambient black, texture mode
// modulate, tag 0.
TGLLibMaterial& NewMaterial(TGLMaterialLibrary& library, const char* name) {
  TGLLibMaterial& material = library.Add();
  material.Name = name;
  material.Material.FrontProperties.Ambient = kOpaqueBlack;
  material.Material.Texture.TextureMode = tmModulate;
  material.Tag = 0;
  return material;
}

template <class T>
T* NewObject(TGLBaseSceneObject& parent, const char* name) {
  T* object = parent.AddNewChild<T>();
  object->Name = name;
  return object;
}

}  // namespace

TForm1::TForm1(TForm2& settings) : TForm("Form1", 640, 480), Settings(settings) {
  CreateDesign();
}

TForm1::~TForm1() {
  // No frame may run while the components go.
  GLCadencer1.SetEnabled(false);
}

void TForm1::CreateDesign() {
  // -- The window: 640 x 480 client pixels, sizable, centred, hidden until Start -------------
  Name = "Form1";
  SetBorderStyle(bsSizeable);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  OnKeyPress = [this](TObject* sender, char& key) { FormKeyPress(sender, key); };
  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  OnDeactivate = [this](TObject* sender) { FormActivate(sender); };
  OnResize = [this](TObject* sender) { FormResize(sender); };

  DesignMaterials();
  DesignScene();
  DesignComponents();

  // -- GLViewer1: fills the client area ----------------------------------------------------------
  GLViewer1 = &TGLViewer::Create(*NativeGroup());
  GLViewer1->SetCamera(GLCamera1);
  GLViewer1->Buffer.BackgroundColor = scene::TColor{0.0f, 0.0f, 0.0f, 1.0f};
  GLViewer1->Buffer.AmbientColor = scene::TColor{0.0f, 0.0f, 0.0f, 1.0f};
  GLViewer1->Buffer.Lighting = false;
  GLViewer1->Buffer.AntiAliasing = aaNone;
  GLViewer1->Buffer.DepthPrecision = dp16bits;
  GLViewer1->Buffer.ColorDepth = cd16bits;
  GLViewer1->VSync = vsmNoSync;
  GLViewer1->OnContextReady = [this](TGLViewer&) {
    std::fprintf(stderr, "%s\n", ContextReport().c_str());
  };
  GLViewer1->OnMouseDown = [this](TGLViewer& sender, TMouseButton button, TShiftState shift,
                                  int x, int y) {
    GLViewer1MouseDown(sender, button, shift, x, y);
  };
  GLViewer1->OnMouseUp = [this](TGLViewer& sender, TMouseButton button, TShiftState shift,
                                int x, int y) {
    GLViewer1MouseUp(sender, button, shift, x, y);
  };
}

// -- GLMaterialLibrary1: nine materials; GLMaterialLibrary2: empty --------------------------------
void TForm1::DesignMaterials() {
  // 0 "EXAMPLE": never drawn; the template of the quality settings.
  {
    TGLLibMaterial& m = NewMaterial(GLMaterialLibrary1, "EXAMPLE");
    m.Material.FrontProperties.Diffuse = kWhite;
    m.Material.MaterialOptions = {moNoLighting};
    m.Material.Texture.Disabled = true;
    m.Material.Texture.Compression = tcNone;
    m.Material.Texture.FilteringQuality = tfAnisotropic;
  }
  // 1 "_CrossHair": the crosshair; "_" keeps it out of the quality settings.
  {
    TGLLibMaterial& m = NewMaterial(GLMaterialLibrary1, "_CrossHair");
    m.Material.FrontProperties.Diffuse = kWhite;
    m.Material.FrontProperties.Emission = kWhite;
    m.Material.FrontProperties.Specular = kWhite;
    m.Material.BlendingMode = bmTransparency;
    m.Material.Texture.Disabled = false;
    m.Material.Texture.MinFilter = miLinear;
    m.Material.Texture.TextureFormat = tfAlpha;
    m.Material.Texture.Compression = tcHighSpeed;
    m.Material.Texture.FilteringQuality = tfAnisotropic;
  }
  // 2 "_Scope": the scope overlay, black made see-through.
  {
    TGLLibMaterial& m = NewMaterial(GLMaterialLibrary1, "_Scope");
    m.Material.FrontProperties.Diffuse = scene::TColor{0.0f, 0.0f, 0.0f, 0.8f};
    m.Material.BlendingMode = bmTransparency;
    m.Material.MaterialOptions = {moNoLighting};
    m.Material.Texture.Disabled = false;
    m.Material.Texture.ImageAlpha = tiaSuperBlackTransparent;
    m.Material.Texture.MinFilter = miLinear;
    m.Material.Texture.Compression = tcHighSpeed;
    m.Material.Texture.FilteringQuality = tfAnisotropic;
  }
  // 3 "SkyClouds" and 4 "SkySky": the two cloud layers, faint and tiled 8 x 8.
  for (const char* name : {"SkyClouds", "SkySky"}) {
    TGLLibMaterial& m = NewMaterial(GLMaterialLibrary1, name);
    m.Material.FrontProperties.Diffuse = scene::TColor{1.0f, 1.0f, 1.0f, 0.2f};
    m.Material.BlendingMode = bmTransparency;
    m.Material.MaterialOptions = {moNoLighting};
    m.Material.Texture.Disabled = false;
    m.Material.Texture.MinFilter = miLinear;
    m.Material.Texture.Compression = tcHighSpeed;
    m.Material.Texture.FilteringQuality = tfAnisotropic;
    m.TextureScale = TVector3{8.0f, 8.0f, 1.0f};
  }
  // 5 "Boom": the explosion sheet every shot material copies.
  {
    TGLLibMaterial& m = NewMaterial(GLMaterialLibrary1, "Boom");
    m.Material.FrontProperties.Diffuse = kWhite;
    m.Material.BackProperties.Ambient = kWhite;
    m.Material.BackProperties.Diffuse = kWhite;
    m.Material.BlendingMode = bmTransparency;
    m.Material.MaterialOptions = {moNoLighting};
    m.Material.Texture.Disabled = false;
    m.Material.Texture.ImageAlpha = tiaAlphaFromIntensity;
    m.Material.Texture.MinFilter = miLinear;
    m.Material.Texture.TextureFormat = tfRGBA;
    m.Material.Texture.Compression = tcHighSpeed;
    m.Material.Texture.FilteringQuality = tfAnisotropic;
  }
  // 6 "Ship": the hull, with "ShipMap" layered over it.
  {
    TGLLibMaterial& m = NewMaterial(GLMaterialLibrary1, "Ship");
    m.Material.FrontProperties.Diffuse = kWhite;
    m.Material.MaterialOptions = {moNoLighting};
    m.Texture2Name = "ShipMap";
    m.Material.Texture.Disabled = false;
    m.Material.Texture.MinFilter = miLinear;
  }
  // 7 "ShipMap": an added sphere-mapped sheen.
  {
    TGLLibMaterial& m = NewMaterial(GLMaterialLibrary1, "ShipMap");
    m.Material.FrontProperties.Diffuse = kWhite;
    m.Material.BlendingMode = bmAdditive;
    m.Material.MaterialOptions = {moNoLighting};
    m.Material.Texture.Disabled = false;
    m.Material.Texture.MinFilter = miLinear;
    m.Material.Texture.MappingMode = tmmSphere;
  }
  // 8 "Ground": the sea, tiled 5 x 5.
  {
    TGLLibMaterial& m = NewMaterial(GLMaterialLibrary1, "Ground");
    m.Material.FrontProperties.Diffuse = kWhite;
    m.Material.MaterialOptions = {moNoLighting};
    m.Material.Texture.Disabled = false;
    m.Material.Texture.MinFilter = miLinear;
    m.Material.Texture.Compression = tcHighSpeed;
    m.Material.Texture.FilteringQuality = tfAnisotropic;
    m.TextureScale = TVector3{5.0f, 5.0f, 1.0f};
  }
}

// -- GLWorld1: the scene tree, top-level objects in order, children under their parents ---------
void TForm1::DesignScene() {
  TGLBaseSceneObject& root = GLWorld1.Objects();

  // GLSkyBox1: five faces and the "SkySky" cloud layer (given at assembly); no bottom face.
  GLSkyBox1 = NewObject<TGLSkyBox>(root, "GLSkyBox1");
  GLSkyBox1->MaterialLibrary = &GLMaterialLibrary1;
  GLSkyBox1->MatNameTop = "SkyTop";
  GLSkyBox1->MatNameLeft = "SkyLeft";
  GLSkyBox1->MatNameRight = "SkyRight";
  GLSkyBox1->MatNameFront = "SkyFront";
  GLSkyBox1->MatNameBack = "SkyBack";
  GLSkyBox1->CloudsPlaneOffset = 0.22f;
  GLSkyBox1->CloudsPlaneSize = 2.0f;

  // GLSkyBox2: the second cloud layer only.
  GLSkyBox2 = NewObject<TGLSkyBox>(root, "GLSkyBox2");
  GLSkyBox2->MaterialLibrary = &GLMaterialLibrary1;
  GLSkyBox2->CloudsPlaneOffset = 0.2f;
  GLSkyBox2->CloudsPlaneSize = 2.0f;

  // Map / GLPlane1: the sea, 10 x 10, half a unit below the origin, facing up.
  Map = NewObject<TGLDummyCube>(root, "Map");
  Map->CubeSize = 1.0f;
  GLPlane1 = NewObject<TGLPlane>(*Map, "GLPlane1");
  GLPlane1->Material.MaterialLibrary = &GLMaterialLibrary1;
  GLPlane1->Material.LibMaterialName = "Ground";
  GLPlane1->Width = 10.0f;
  GLPlane1->Height = 10.0f;
  GLPlane1->Position = TVector3{0.0f, -0.5f, 0.0f};
  GLPlane1->Direction = TVector3{0.0f, 1.0f, 0.0f};
  GLPlane1->Up = TVector3{0.0f, 0.0f, -1.0f};
  GLPlane1->Style = {};
  GLPlane1->NoZWrite = false;

  // Ships: filled with five proxies at assembly.
  Ships = NewObject<TGLDummyCube>(root, "Ships");
  Ships->CubeSize = 1.0f;

  // Gunner / body / GLCamera1, Gun: the player's anchor, head, eye and launcher.
  Gunner = NewObject<TGLDummyCube>(root, "Gunner");
  Gunner->CubeSize = 1.0f;
  body = NewObject<TGLDummyCube>(*Gunner, "body");
  body->Position = TVector3{0.0f, -0.4f, 0.0f};
  body->Direction = TVector3{0.0f, 0.0f, -1.0f};
  body->Up = TVector3{0.0f, 1.0f, 0.0f};
  body->CubeSize = 1.0f;
  GLCamera1 = NewObject<TGLCamera>(*body, "GLCamera1");
  GLCamera1->Position = TVector3{0.0f, 0.0f, 0.001f};
  GLCamera1->Direction = TVector3{0.0f, 0.0f, -1.0f};
  GLCamera1->Up = TVector3{0.0f, 1.0f, 0.0f};
  GLCamera1->CameraStyle = csInfinitePerspective;
  GLCamera1->FocalLength = 50.0f;
  GLCamera1->NearPlaneBias = 0.01f;
  GLCamera1->DepthOfView = 5.0f;
  Gun = NewObject<TGLActor>(*body, "Gun");
  Gun->Position = TVector3{0.0f, 0.0f, 0.0f};
  Gun->Direction = TVector3{0.0f, 1.0f, 0.0f};
  Gun->Up = TVector3{0.0f, 0.0f, 1.0f};
  Gun->Scale = TVector3{0.001f, 0.001f, 0.001f};
  Gun->AnimationMode = aamLoop;
  Gun->Interval = 50;
  Gun->MaterialLibrary = &GLMaterialLibrary1;
  Gun->LightmapLibrary = &GLMaterialLibrary1;
  Gun->OnEndFrameReached = [this](TGLActor& sender) { GunEndFrameReached(sender); };

  // ammo: the five shot sprites are made at assembly.
  ammo = NewObject<TGLDummyCube>(root, "ammo");
  ammo->CubeSize = 1.0f;

  // Sun: the lens flare, high up ahead.
  Sun = NewObject<TGLLensFlare>(root, "Sun");
  Sun->Position = TVector3{0.0f, 200.0f, 200.0f};
  Sun->Size = 100.0f;
  Sun->Seed = 1465;
  Sun->NumStreaks = 3;
  Sun->StreakWidth = 4.0f;
  Sun->Resolution = 32;
  Sun->FlareIsNotOccluded = false;

  // crosshair / GLProxyObject1: the aiming cross (placed at assembly) and a masterless proxy.
  crosshair = NewObject<TGLHUDSprite>(root, "crosshair");
  crosshair->Material.MaterialLibrary = &GLMaterialLibrary1;
  crosshair->Material.LibMaterialName = "_CrossHair";
  crosshair->Width = 32.0f;
  crosshair->Height = 32.0f;
  crosshair->NoZWrite = true;
  crosshair->MirrorU = false;
  crosshair->MirrorV = false;
  GLProxyObject1 = NewObject<TGLProxyObject>(*crosshair, "GLProxyObject1");

  // scope: hidden until the right button shows it; sized to the view at assembly.
  scope = NewObject<TGLHUDSprite>(root, "scope");
  scope->Material.MaterialLibrary = &GLMaterialLibrary1;
  scope->Material.LibMaterialName = "_Scope";
  scope->Visible = false;
  scope->Width = 512.0f;
  scope->Height = 512.0f;
  scope->NoZWrite = true;
  scope->MirrorU = false;
  scope->MirrorV = false;

  // GLParticleFXRenderer1: draws the smoke of GLPerlinPFXManager1.
  GLParticleFXRenderer1 = NewObject<TGLParticleFXRenderer>(root, "GLParticleFXRenderer1");

  // ShipExample: the ship template, drawn only through the proxies.
  ShipExample = NewObject<TGLFreeForm>(root, "ShipExample");
  ShipExample->Material.MaterialLibrary = &GLMaterialLibrary1;
  ShipExample->Material.LibMaterialName = "Ship";
  ShipExample->UseMeshMaterials = false;
  ShipExample->Direction = TVector3{0.0f, 1.0f, 0.0f};
  ShipExample->Up = TVector3{0.0f, 0.0f, -1.0f};
  ShipExample->Visible = false;
  ShipExample->AutoScaling = TVector3{0.005f, 0.005f, 0.005f};

  // GLHUDText1: the shot-power line (its y is set at assembly).
  GLHUDText1 = NewObject<TGLHUDText>(root, "GLHUDText1");
  GLHUDText1->BitmapFont = &GLWindowsBitmapFont1;
  GLHUDText1->Text = "Shot Power - ";
  GLHUDText1->Position = TVector3{10.0f, 60.0f, 0.0f};
  GLHUDText1->Alignment = taLeftJustify;
  GLHUDText1->Layout = tlCenter;
}

// -- Other components -----------------------------------------------------------------------------
void TForm1::DesignComponents() {
  // GLCadencer1: off until the assembly ends; as fast as the loop allows.
  GLCadencer1.Scene = &GLWorld1;
  GLCadencer1.SetEnabled(false);
  GLCadencer1.OnProgress = [this](TGLCadencer& sender, double deltaTime, double newTime) {
    GLCadencer1Progress(sender, deltaTime, newTime);
  };

  // Timer1: once a second from now on, the frame-rate caption.
  Timer1 = &AddComponent<TTimer>();
  Timer1->Name = "Timer1";
  Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };

  // turner and mover: both steer body, about a virtual up, pitch locked to +-90 degrees.
  for (TGLNavigator* navigator : {&turner, &mover}) {
    navigator->SetMovingObject(body);
    navigator->UseVirtualUp = true;
    navigator->VirtualUp = TVector3{0.0f, 1.0f, 0.0f};
    navigator->AngleLock = true;
    navigator->MinAngle = -90.0f;
    navigator->MaxAngle = 90.0f;
    navigator->MoveUpWhenMovingForward = false;
    navigator->InvertHorizontalSteeringWhenUpsideDown = false;
  }

  // GLUserInterface1: mouse look through turner (speed and inversion set at assembly).
  GLUserInterface1.SetCursorSource(scene::MakeSystemCursorSource());
  GLUserInterface1.InvertMouse = false;
  GLUserInterface1.MouseSpeed = 20.0f;
  GLUserInterface1.GLNavigator = &turner;
  GLUserInterface1.GLVertNavigator = &turner;

  // GLPerlinPFXManager1: the rockets' smoke.
  GLPerlinPFXManager1.SetCadencer(&GLCadencer1);
  GLPerlinPFXManager1.Renderer = GLParticleFXRenderer1;
  GLPerlinPFXManager1.Friction = 100.0f;
  GLPerlinPFXManager1.Smoothness = 1.0f;
  GLPerlinPFXManager1.Brightness = 1.0f;
  GLPerlinPFXManager1.Gamma = 1.0f;
  GLPerlinPFXManager1.NoiseSeed = 1739;
  GLPerlinPFXManager1.NoiseScale = 50;
  GLPerlinPFXManager1.NoiseAmplitude = 10;
  GLPerlinPFXManager1.ColorMode = scmFade;
  GLPerlinPFXManager1.ParticleSize = 0.01f;
  GLPerlinPFXManager1.ColorInner = scene::TColor{0.05f, 0.05f, 0.05f, 1.0f};
  GLPerlinPFXManager1.ColorOuter = scene::TColor{0.608f, 0.518f, 0.49f, 1.0f};
  TPFXLifeColor life;
  life.ColorInner = scene::TColor{0.0f, 0.0f, 0.0f, 1.0f};
  life.ColorOuter = scene::TColor{0.0f, 0.0f, 0.0f, 1.0f};
  life.LifeTime = 2.5;
  life.SizeScale = 2.0f;
  GLPerlinPFXManager1.LifeColors = {life};

  // GLWindowsBitmapFont1: Arial -11 bold white, glyphs for " " to "z".
  GLWindowsBitmapFont1.Font.Name = "Arial";
  GLWindowsBitmapFont1.Font.Height = -11;
  GLWindowsBitmapFont1.Font.Bold = true;
  GLWindowsBitmapFont1.Font.Color = kWhite;
  GLWindowsBitmapFont1.Ranges = {TGLFontRange{' ', 'z', 0}};
}
