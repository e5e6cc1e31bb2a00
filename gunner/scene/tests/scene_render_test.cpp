// scene_render_test.cpp - frames rendered in a real window (Xvfb) and read back pixel by
// pixel: scenes that a wrong transform, projection, texture mapping, material or drawing
// pass would visibly spoil.
#include <algorithm>
#include <string>
#include <vector>

#include "scene_test_window.h"

using namespace scene;

namespace {
constexpr std::array<std::uint8_t, 4> kRed{255, 0, 0, 255};
constexpr std::array<std::uint8_t, 4> kGreen{0, 255, 0, 255};
constexpr std::array<std::uint8_t, 4> kBlue{0, 0, 255, 255};
constexpr std::array<std::uint8_t, 4> kGrey{64, 64, 64, 255};
constexpr std::array<int, 3> kBlack{0, 0, 0};

// A material of one flat colour, unlit, blended as asked.
TGLLibMaterial& AddColourMaterial(TGLMaterialLibrary& library, const std::string& name,
                                  const TColor& colour, TGLBlendingMode blending) {
  TGLLibMaterial& material = library.Add();
  material.Name = name;
  material.Material.FrontProperties.Diffuse = colour;
  material.Material.BlendingMode = blending;
  material.Material.MaterialOptions = {moNoLighting};
  return material;
}

template <class T>
T* AddWithMaterial(TGLBaseSceneObject& parent, TGLMaterialLibrary& library,
                   const std::string& name) {
  T* object = parent.AddNewChild<T>();
  object->Material.MaterialLibrary = &library;
  object->Material.LibMaterialName = name;
  return object;
}
}  // namespace

// The ground of the battle: a plane 0.5 below the eye, facing up, seen by a camera looking
// along -z. Its picture must lie with its left column on the left and its top row far away,
// and texture settings changed between frames must show in the next one.
TEST_F(SceneWindowTest, TexturedPlaneBelowTheEye) {
  TGLLibMaterial& ground =
      AddPictureMaterial(library, "Ground", Picture({{kRed, kGreen}, {kBlue, kGrey}}));
  auto* plane = AddWithMaterial<TGLPlane>(world.Objects(), library, "Ground");
  plane->Width = 10.0f;
  plane->Height = 10.0f;
  plane->Position = {0.0f, -0.5f, -3.0f};  // from z = -8 (far) to z = 2
  plane->Direction = {0.0f, 1.0f, 0.0f};
  plane->Up = {0.0f, 0.0f, -1.0f};
  plane->Style = {};

  RenderFrame();
  SaveScreenshot("textured_plane");
  ExpectColour(Pixel(160, 200), kBlack, 0, "above the horizon");
  ExpectColour(Pixel(320, 250), kBlack, 0, "beyond the far edge");
  ExpectColour(Pixel(160, 283), {255, 0, 0}, 0, "far left");
  ExpectColour(Pixel(480, 283), {0, 255, 0}, 0, "far right");
  ExpectColour(Pixel(160, 400), {0, 0, 255}, 0, "near left");
  ExpectColour(Pixel(480, 400), {64, 64, 64}, 0, "near right");

  ground.Material.Texture.ImageGamma = 2.0f;  // 64 becomes round(255 * (64/255)^0.5) = 128
  ground.TextureOffset = {0.5f, 0.0f, 0.0f};  // half a repeat: left and right swap
  RenderFrame();
  ExpectColour(Pixel(160, 283), {0, 255, 0}, 0, "offset far left");
  ExpectColour(Pixel(480, 283), {255, 0, 0}, 0, "offset far right");
  ExpectColour(Pixel(160, 400), {128, 128, 128}, 0, "gamma-corrected near left");
}

// HUD sprites sit in window pixels, centred on their position, whatever their parent's
// transform, with the picture's top row at the top and MirrorU flipping it.
TEST_F(SceneWindowTest, HudSpriteCentredWhereAsked) {
  AddPictureMaterial(library, "Cross", Picture({{kRed, kGreen}, {kBlue, kGrey}}));
  auto* group = world.Objects().AddNewChild<TGLDummyCube>();
  group->Position = {5.0f, 5.0f, 5.0f};
  group->Direction = {1.0f, 0.0f, 0.0f};
  auto* sprite = AddWithMaterial<TGLHUDSprite>(*group, library, "Cross");
  sprite->Position = {200.0f, 100.0f, 0.0f};
  sprite->Width = 40.0f;
  sprite->Height = 20.0f;
  auto* mirrored = AddWithMaterial<TGLHUDSprite>(world.Objects(), library, "Cross");
  mirrored->Position = {400.0f, 300.0f, 0.0f};
  mirrored->Width = 40.0f;
  mirrored->Height = 20.0f;
  mirrored->MirrorU = true;
  auto* hidden = AddWithMaterial<TGLHUDSprite>(world.Objects(), library, "Cross");
  hidden->Position = {500.0f, 100.0f, 0.0f};
  hidden->Visible = false;

  RenderFrame();
  SaveScreenshot("hud_sprite");
  ExpectColour(Pixel(190, 95), {255, 0, 0}, 0, "top left");
  ExpectColour(Pixel(210, 95), {0, 255, 0}, 0, "top right");
  ExpectColour(Pixel(190, 105), {0, 0, 255}, 0, "bottom left");
  ExpectColour(Pixel(210, 105), {64, 64, 64}, 0, "bottom right");
  for (const auto& [x, y, inside] : {std::tuple{181, 100, true},
                                     {178, 100, false},
                                     {218, 100, true},
                                     {221, 100, false},
                                     {200, 91, true},
                                     {200, 88, false},
                                     {200, 108, true},
                                     {200, 111, false}}) {
    EXPECT_EQ(Pixel(x, y) != kBlack, inside) << "edge probe " << x << ", " << y;
  }
  ExpectColour(Pixel(390, 295), {0, 255, 0}, 0, "mirrored top left");
  ExpectColour(Pixel(410, 295), {255, 0, 0}, 0, "mirrored top right");
  ExpectColour(Pixel(500, 100), kBlack, 0, "hidden sprite");
}

// The shot-power readout: bitmap text placed by its position, layout and alignment.
TEST_F(SceneWindowTest, HudTextWhereAsked) {
  auto* power = world.Objects().AddNewChild<TGLHUDText>();
  power->BitmapFont = &font;
  power->Text = "Shot Power - 0.00";
  power->Position = {10.0f, 60.0f, 0.0f};
  power->Layout = tlCenter;
  auto* corner = world.Objects().AddNewChild<TGLHUDText>();
  corner->BitmapFont = &font;
  corner->Text = "59.8 FPS";
  corner->Position = {630.0f, 20.0f, 0.0f};
  corner->Alignment = taRightJustify;

  RenderFrame();
  SaveScreenshot("hud_text");
  EXPECT_NE(font.FontFile().find("LiberationSans-Bold"), std::string::npos) << font.FontFile();

  struct Box {
    int minX = 10000, minY = 10000, maxX = -1, maxY = -1, count = 0;
  };
  Box left, right, elsewhere;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto p = Pixel(x, y);
      if (std::min({p[0], p[1], p[2]}) < 128) continue;
      Box& box = y >= 40 && y < 80 && x < 320 ? left : y < 40 && x >= 320 ? right : elsewhere;
      box.minX = std::min(box.minX, x);
      box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y);
      box.maxY = std::max(box.maxY, y);
      ++box.count;
    }
  }
  EXPECT_EQ(elsewhere.count, 0);
  ASSERT_GT(left.count, 100);
  EXPECT_GE(left.minX, 10);
  EXPECT_LE(left.minX, 12);
  EXPECT_GT(left.maxX, 70) << "seventeen characters of about six pixels";
  EXPECT_LT(left.maxX, 150);
  EXPECT_NEAR((left.minY + left.maxY) / 2.0, 60.0, 3.0) << "centred on y = 60";
  EXPECT_GE(left.maxY - left.minY, 7);
  EXPECT_LE(left.maxY - left.minY, 14);
  ASSERT_GT(right.count, 30);
  EXPECT_LE(right.maxX, 630);
  EXPECT_GE(right.maxX, 626);
  EXPECT_GE(right.minY, 20) << "top layout: the text starts below y = 20";
  EXPECT_LE(right.minY, 25);
}

// The text's layout is kept from frame to frame, so it must follow every change: of the text,
// and of the font when it is built again (the kept quads would point into the old atlas).
TEST_F(SceneWindowTest, HudTextFollowsItsTextAndItsFont) {
  auto* power = world.Objects().AddNewChild<TGLHUDText>();
  power->BitmapFont = &font;
  power->Text = "Shot Power - 1.00";
  power->Position = {10.0f, 60.0f, 0.0f};
  const auto frame = [&] {
    RenderFrame();
    std::vector<std::array<int, 3>> pixels;
    int top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < 320; ++x) {
        pixels.push_back(Pixel(x, y));
        if (std::min({pixels.back()[0], pixels.back()[1], pixels.back()[2]}) >= 128) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    return std::pair{pixels, bottom - top};
  };
  const auto [one, oneHeight] = frame();
  ASSERT_GT(oneHeight, 5);
  power->Text = "Shot Power - 4.00";
  EXPECT_NE(frame().first, one) << "the new text is drawn";
  power->Text = "Shot Power - 1.00";
  EXPECT_EQ(frame().first, one) << "the first text again";

  const int height = font.Font.Height;
  font.Font.Height = height * 2;
  const auto [large, largeHeight] = frame();
  EXPECT_GT(largeHeight, oneHeight * 3 / 2) << "laid out with the larger font";
  font.Font.Height = height;
  EXPECT_EQ(frame().first, one) << "and with the first font again";
}

// Blending: a transparent and an additive square in front of an opaque one. Both come first
// in the tree, so the opaque one must still be drawn before them for the blend to show it.
// A camera-facing sprite turned by 90 degrees sits above them.
TEST_F(SceneWindowTest, TransparentAndAdditiveMaterialsBlendOverOpaqueOnes) {
  AddColourMaterial(library, "Glass", {0.0f, 0.0f, 1.0f, 0.5f}, bmTransparency);
  AddColourMaterial(library, "Glow", {0.0f, 1.0f, 0.0f, 1.0f}, bmAdditive);
  AddColourMaterial(library, "Wall", {1.0f, 0.0f, 0.0f, 1.0f}, bmOpaque);
  AddPictureMaterial(library, "Pair", Picture({{kRed, kBlue}}));
  auto* glass = AddWithMaterial<TGLPlane>(world.Objects(), library, "Glass");
  glass->Position = {0.5f, 0.0f, -2.0f};
  auto* glow = AddWithMaterial<TGLPlane>(world.Objects(), library, "Glow");
  glow->Position = {-0.5f, 0.0f, -2.0f};
  auto* wall = AddWithMaterial<TGLPlane>(world.Objects(), library, "Wall");
  wall->Position = {0.0f, 0.0f, -3.0f};
  wall->Width = 2.0f;
  wall->Height = 2.0f;
  auto* sprite = AddWithMaterial<TGLSprite>(world.Objects(), library, "Pair");
  sprite->Position = {0.0f, 0.6f, -2.0f};
  sprite->Width = 0.4f;
  sprite->Height = 0.4f;
  sprite->Rotation = 90.0f;  // counter-clockwise: the left (red) half goes to the bottom

  RenderFrame();
  SaveScreenshot("blending");
  ExpectColour(Pixel(400, 240), {128, 0, 128}, 2, "half blue over red");
  ExpectColour(Pixel(470, 240), {0, 0, 128}, 2, "half blue over black");
  ExpectColour(Pixel(250, 240), {255, 255, 0}, 0, "green added to red");
  ExpectColour(Pixel(160, 240), {0, 255, 0}, 0, "green added to black");
  ExpectColour(Pixel(320, 147), {255, 0, 0}, 0, "sprite, below its centre");
  ExpectColour(Pixel(320, 107), {0, 0, 255}, 0, "sprite, above its centre");
}

// A ship: the proxy draws its hidden master at the proxy's place, turned by the master's own
// Direction and Up; the master itself and a proxy without a master draw nothing.
TEST_F(SceneWindowTest, ProxyShowsItsHiddenMaster) {
  AddColourMaterial(library, "Ship", {1.0f, 0.0f, 0.0f, 1.0f}, bmOpaque);
  auto* master = AddWithMaterial<TGLPlane>(world.Objects(), library, "Ship");
  master->Width = 2.0f;  // along local x = Up x Direction = world -y: a tall bar
  master->Height = 0.5f;
  master->Direction = {0.0f, 0.0f, 1.0f};
  master->Up = {1.0f, 0.0f, 0.0f};
  master->Position = {1.5f, 0.0f, -4.0f};
  master->Visible = false;
  auto* ships = world.Objects().AddNewChild<TGLDummyCube>();
  auto* ship = ships->AddNewChild<TGLProxyObject>();
  ship->SetMasterObject(master);
  ship->Position = {0.0f, 0.0f, -4.0f};
  auto* empty = ships->AddNewChild<TGLProxyObject>();
  empty->Position = {-1.0f, 0.0f, -4.0f};

  RenderFrame();
  SaveScreenshot("proxy");
  ExpectColour(Pixel(320, 240), {255, 0, 0}, 0, "proxy centre");
  ExpectColour(Pixel(320, 170), {255, 0, 0}, 0, "tall: 0.8 above the centre");
  ExpectColour(Pixel(335, 240), {255, 0, 0}, 0, "narrow: 0.15 right of the centre");
  ExpectColour(Pixel(350, 240), kBlack, 0, "beyond the 0.25 half width");
  ExpectColour(Pixel(462, 240), kBlack, 0, "the hidden master itself");
  ExpectColour(Pixel(178, 240), kBlack, 0, "proxy without master");
}

// Every texture setting the battle uses reaches the driver without an OpenGL error, and a
// flat picture stays flat through filtering, mipmaps, compression and gamma; the ships'
// second texture (sphere-mapped, additive) is added over the first.
TEST_F(SceneWindowTest, EveryTextureSettingUploadsAndLayers) {
  struct Case {
    TGLTextureFormat format;
    TGLTextureCompression compression;
    TGLMinFilter minFilter;
    TGLTextureFilteringQuality quality;
    TGLTextureImageAlpha alpha;
  };
  const Case cases[] = {
      {tfDefault, tcNone, miLinearMipmapLinear, tfAnisotropic, tiaDefault},
      {tfRGBA, tcHighSpeed, miLinear, tfAnisotropic, tiaAlphaFromIntensity},
      {tfAlpha, tcHighSpeed, miLinear, tfAnisotropic, tiaDefault},
      {tfDefault, tcHighQuality, miLinearMipmapLinear, tfIsotropic, tiaSuperBlackTransparent},
      {tfRGB, tcNone, miNearestMipmapNearest, tfIsotropic, tiaOpaque},
  };
  TGLLibMaterial& flat = AddPictureMaterial(
      library, "Flat", TGLImage(64, 32, 200, 100, 50, 255));  // not a power of two high
  auto* plane = AddWithMaterial<TGLPlane>(world.Objects(), library, "Flat");
  plane->Position = {0.0f, 0.0f, -2.0f};
  for (const Case& c : cases) {
    TGLTexture& texture = flat.Material.Texture;
    texture.TextureFormat = c.format;
    texture.Compression = c.compression;
    texture.MinFilter = c.minFilter;
    texture.MagFilter = maLinear;
    texture.FilteringQuality = c.quality;
    texture.ImageAlpha = c.alpha;
    RenderFrame();
    EXPECT_EQ(glError, 0u) << "format " << int(c.format) << " compression " << int(c.compression);
    // An alpha-only texture leaves the white drawing colour and takes the picture's alpha.
    const std::array<int, 3> expected =
        c.format == tfAlpha ? std::array<int, 3>{255, 255, 255} : std::array<int, 3>{200, 100, 50};
    ExpectColour(Pixel(320, 240), expected, 6, "format " + std::to_string(int(c.format)));
  }

  AddPictureMaterial(library, "ShipMap", TGLImage(8, 8, 0, 90, 0, 255));
  TGLLibMaterial& shipMap = *library.LibMaterialByName("ShipMap");
  shipMap.Material.BlendingMode = bmAdditive;
  shipMap.Material.Texture.MappingMode = tmmSphere;
  TGLLibMaterial& ship = AddPictureMaterial(library, "Ship", TGLImage(8, 8, 100, 0, 0, 255));
  ship.Texture2Name = "ShipMap";
  plane->Material.LibMaterialName = "Ship";
  RenderFrame();
  EXPECT_EQ(glError, 0u);
  ExpectColour(Pixel(320, 240), {100, 90, 0}, 2, "second texture added over the first");
}

namespace {
// Records the OpenGL state it finds when it is drawn: after everything drawn before it in
// the frame has put its state back, this is the viewer's base state.
class StateProbe : public TGLBaseSceneObject {
 public:
  explicit StateProbe(TRenderCategory category) : category_(category) {}
  TRenderCategory RenderCategory() const override { return category_; }
  void BuildList(TRenderContext& ctx) override {
    GLint active = 0, binding = 0, matrixMode = 0;
    GLboolean depthMask = GL_FALSE;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    leaks.clear();
    if (glIsEnabled(GL_BLEND)) leaks.push_back("blend");
    if (glIsEnabled(GL_ALPHA_TEST)) leaks.push_back("alpha test");
    if (glIsEnabled(GL_TEXTURE_2D)) leaks.push_back("texture");
    if (glIsEnabled(GL_TEXTURE_GEN_S)) leaks.push_back("texgen");
    if (glIsEnabled(GL_LIGHTING)) leaks.push_back("lighting");
    if (active != GL_TEXTURE0) leaks.push_back("active unit");
    if (binding != 0) leaks.push_back("binding");
    if (matrixMode != GL_MODELVIEW) leaks.push_back("matrix mode");
    if (depthMask != GL_TRUE) leaks.push_back("depth mask");
    if (ctx.TextureLayers != 1) leaks.push_back("texture layers");
    glActiveTexture(GL_TEXTURE1);
    if (glIsEnabled(GL_TEXTURE_2D)) leaks.push_back("second unit");
    glActiveTexture(GL_TEXTURE0);
    drawn = true;
  }
  std::vector<std::string> leaks;
  bool drawn = false;

 private:
  TRenderCategory category_;
};
}  // namespace

namespace {
// An opaque object that notes its name when drawn (and writes depth or not, as told).
class OrderProbe : public TGLBaseSceneObject {
 public:
  OrderProbe(std::vector<std::string>& drawn, bool writesDepth)
      : drawn_(drawn), writesDepth_(writesDepth) {}
  TRenderCategory RenderCategory() const override { return rcOpaque; }
  bool WritesDepth() const override { return writesDepth_; }
  void BuildList(TRenderContext&) override { drawn_.push_back(Name); }

 private:
  std::vector<std::string>& drawn_;
  bool writesDepth_;
};
}  // namespace

// Opaque objects that all write depth are drawn nearest first (ties in tree order), so what
// lies behind a near object is turned away by the depth test; one that writes no depth keeps
// the tree order, the painter's order.
TEST_F(SceneWindowTest, OpaqueObjectsGoNearestFirstWhileAllWriteDepth) {
  std::vector<std::string> drawn;
  const auto add = [&](const char* name, float distance, bool writesDepth) {
    auto* probe = world.Objects().AddNewChild<OrderProbe>(drawn, writesDepth);
    probe->Name = name;
    probe->Position = {0.0f, 0.0f, -distance};
    return probe;
  };
  add("far", 9.0f, true);
  add("near", 1.0f, true);
  add("middle", 4.0f, true);
  add("also middle", 4.0f, true);
  RenderFrame();
  EXPECT_EQ(drawn, (std::vector<std::string>{"near", "middle", "also middle", "far"}));

  drawn.clear();
  add("painted", 2.0f, false);
  RenderFrame();
  EXPECT_EQ(drawn, (std::vector<std::string>{"far", "near", "middle", "also middle", "painted"}));
}

// Every drawing pass puts back what it changed: probes drawn after all other 3D objects and
// after the overlay find the viewer's base state.
TEST_F(SceneWindowTest, DrawingPassesPutBackTheirState) {
  AddPictureMaterial(library, "ShipMap", TGLImage(4, 4, 0, 90, 0, 255))
      .Material.Texture.MappingMode = tmmSphere;
  library.LibMaterialByName("ShipMap")->Material.BlendingMode = bmAdditive;
  AddPictureMaterial(library, "Ship", TGLImage(4, 4, 100, 0, 0, 255)).Texture2Name = "ShipMap";
  AddPictureMaterial(library, "Boom", TGLImage(4, 4, 200, 200, 200, 255)).Material.BlendingMode =
      bmTransparency;
  library.LibMaterialByName("Boom")->TextureScale = {0.25f, 0.5f, 1.0f};
  auto* ground = AddWithMaterial<TGLPlane>(world.Objects(), library, "Ship");
  ground->Position = {0.0f, -0.5f, -2.0f};
  ground->Direction = {0.0f, 1.0f, 0.0f};
  ground->NoZWrite = true;
  auto* boom = AddWithMaterial<TGLSprite>(world.Objects(), library, "Boom");
  boom->Position = {0.0f, 0.0f, -2.0f};
  boom->NoZWrite = true;
  auto* proxy = world.Objects().AddNewChild<TGLProxyObject>();
  proxy->SetMasterObject(ground);
  proxy->Position = {1.0f, 0.0f, -3.0f};
  auto* probe3D = world.Objects().AddNewChild<StateProbe>(rcLast);
  auto* cross = AddWithMaterial<TGLHUDSprite>(world.Objects(), library, "Boom");
  cross->Position = {320.0f, 240.0f, 0.0f};
  auto* text = world.Objects().AddNewChild<TGLHUDText>();
  text->BitmapFont = &font;
  text->Text = "Shot Power - 4.05";
  auto* probeOverlay = world.Objects().AddNewChild<StateProbe>(rcOverlay);

  RenderFrame();
  SaveScreenshot("state");
  EXPECT_EQ(glError, 0u);
  ASSERT_TRUE(probe3D->drawn);
  ASSERT_TRUE(probeOverlay->drawn);
  EXPECT_EQ(probe3D->leaks, std::vector<std::string>{});
  EXPECT_EQ(probeOverlay->leaks, std::vector<std::string>{});
}

// The battle keeps its shot sprites at zero size until they explode. Such a sprite draws
// nothing and leaves the state alone, yet its textures (both layers) are uploaded with the
// first frame, so the explosion shows in the very frame the sprite grows.
TEST_F(SceneWindowTest, ZeroSizeSpriteDrawsNothingButHasItsTexturesReady) {
  TGLLibMaterial& boom = AddPictureMaterial(library, "Boom", TGLImage(4, 4, 200, 0, 0, 255));
  boom.Material.BlendingMode = bmTransparency;
  boom.Texture2Name = "BoomMap";
  TGLLibMaterial& boomMap =
      AddPictureMaterial(library, "BoomMap", TGLImage(4, 4, 0, 50, 0, 255));
  boomMap.Material.BlendingMode = bmAdditive;
  std::vector<TGLSprite*> shots;
  for (const auto& [width, height] : {std::pair{0.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.0f}}) {
    auto* shot = AddWithMaterial<TGLSprite>(world.Objects(), library, "Boom");
    shot->Position = {0.0f, 0.0f, -2.0f};
    shot->Width = width;
    shot->Height = height;
    shots.push_back(shot);
  }
  auto* probe = world.Objects().AddNewChild<StateProbe>(rcLast);
  ASSERT_FALSE(boom.Material.Texture.OpaqueTexels());

  RenderFrame();
  EXPECT_EQ(glError, 0u);
  ASSERT_TRUE(probe->drawn);
  EXPECT_EQ(probe->leaks, std::vector<std::string>{});
  int lit = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) lit += Pixel(x, y) != kBlack ? 1 : 0;
  }
  EXPECT_EQ(lit, 0) << "pixels drawn by sprites of zero size";
  EXPECT_TRUE(boom.Material.Texture.OpaqueTexels()) << "the sprite's texture is uploaded";
  EXPECT_TRUE(boomMap.Material.Texture.OpaqueTexels()) << "and its second layer";

  shots[0]->Width = shots[0]->Height = 0.5f;
  RenderFrame();
  ExpectColour(Pixel(320, 240), {200, 50, 0}, 2, "grown: both layers at once");
}
