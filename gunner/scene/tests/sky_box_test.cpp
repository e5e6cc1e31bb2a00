// sky_box_test.cpp - the sky box rendered in a real window (Xvfb) and read back: which way
// every face picture lies, that faces meet without seams, that the sky stays at infinity
// behind the scene, and the drifting cloud layer.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene_test_window.h"

using namespace scene;

namespace {
// The face convention the sky pictures are painted with, written out independently of the
// sky box: the direction that picture pixel (u, v) shows, v downward.
struct FaceConvention {
  const char* name;
  std::function<glm::vec3(float, float)> direction;
};
const std::vector<FaceConvention>& Faces() {
  static const std::vector<FaceConvention> faces{
      {"Front", [](float u, float v) { return glm::vec3(1 - 2 * u, 1 - 2 * v, 1); }},
      {"Back", [](float u, float v) { return glm::vec3(2 * u - 1, 1 - 2 * v, -1); }},
      {"Right", [](float u, float v) { return glm::vec3(-1, 1 - 2 * v, 1 - 2 * u); }},
      {"Left", [](float u, float v) { return glm::vec3(1, 1 - 2 * v, 2 * u - 1); }},
      {"Top", [](float u, float v) { return glm::vec3(2 * u - 1, 1, 1 - 2 * v); }},
      {"Bottom", [](float u, float v) { return glm::vec3(1 - 2 * u, -1, 1 - 2 * v); }},
  };
  return faces;
}

// The colour that encodes a direction: its point on the cube [-1, 1]^3, mapped to 0..255 per
// axis. Linear across every face, so filtered texels give the exact colour in between, and
// different for every direction.
std::array<int, 3> DirectionColour(glm::vec3 d) {
  d /= std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
  return {static_cast<int>(std::lround((d.x + 1) * 127.5f)),
          static_cast<int>(std::lround((d.y + 1) * 127.5f)),
          static_cast<int>(std::lround((d.z + 1) * 127.5f))};
}

// A face picture painted by the convention: every pixel the colour of the direction it shows.
TGLImage FacePicture(const FaceConvention& face, int size) {
  std::vector<std::vector<std::array<std::uint8_t, 4>>> rows(static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const auto c = DirectionColour(face.direction((x + 0.5f) / static_cast<float>(size),
                                                    (y + 0.5f) / static_cast<float>(size)));
      rows[static_cast<std::size_t>(y)].push_back({static_cast<std::uint8_t>(c[0]),
                                                   static_cast<std::uint8_t>(c[1]),
                                                   static_cast<std::uint8_t>(c[2]), 255});
    }
  }
  return Picture(rows);
}

class SkyBoxTest : public SceneWindowTest {
 protected:
  // A sky box with the six convention pictures, linearly filtered as the game's sky is.
  TGLSkyBox* AddConventionSky() {
    auto* sky = world.Objects().AddNewChild<TGLSkyBox>();
    sky->MaterialLibrary = &library;
    std::string* names[] = {&sky->MatNameFront, &sky->MatNameBack, &sky->MatNameRight,
                            &sky->MatNameLeft,  &sky->MatNameTop,  &sky->MatNameBottom};
    for (std::size_t f = 0; f < Faces().size(); ++f) {
      const std::string name = std::string("Sky") + Faces()[f].name;
      TGLLibMaterial& material = AddPictureMaterial(library, name, FacePicture(Faces()[f], 32));
      material.Material.Texture.MinFilter = miLinearMipmapLinear;
      material.Material.Texture.MagFilter = maLinear;
      *names[f] = name;
    }
    return sky;
  }

  // The world direction through the centre of window pixel (x, y), y from the top.
  glm::vec3 ViewRay(int x, int y) const {
    const float nx = (x + 0.5f) / kWidth * 2 - 1;
    const float ny = 1 - (y + 0.5f) / kHeight * 2;
    const glm::vec3 eye(nx * camera->ViewTangent(kWidth), ny * camera->ViewTangent(kHeight), -1);
    return glm::transpose(glm::mat3(camera->ViewMatrix())) * eye;
  }

  void Look(const glm::vec3& direction, const glm::vec3& up) {
    camera->Direction = direction;
    camera->Up = up;
  }
};
}  // namespace

// Every pixel of the view must show the colour of the direction it looks along - looking at
// the middle of each face, at edges and at corners where three faces meet. A face turned,
// mirrored or swapped with another shows wrong colours over much of the view; a texture
// that repeats instead of clamping blends the opposite border in along every edge (a seam).
TEST_F(SkyBoxTest, EveryPixelShowsItsDirectionAcrossFacesAndSeams) {
  AddConventionSky();
  const std::vector<std::pair<glm::vec3, glm::vec3>> views{
      {{0, 0, 1}, {0, 1, 0}},   {{0, 0, -1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, -1}},  {{0, -1, 0}, {0, 0, 1}},
      {{1, 0, 1}, {0, 1, 0}},   {{-1, 1, -1}, {0, 1, 0}}, {{1, -1, -1}, {0, 1, 0}},
      {{-1, 0.3f, 1}, {1, 1, 0}}};
  for (std::size_t view = 0; view < views.size(); ++view) {
    const auto& [direction, up] = views[view];
    Look(direction, up);
    RenderFrame();
    const std::string where = "looking along (" + std::to_string(direction.x) + ", " +
                              std::to_string(direction.y) + ", " + std::to_string(direction.z) + ")";
    SaveScreenshot("sky_convention_" + std::to_string(view));
    int wrong = 0;
    for (int y = 2; y < kHeight; y += 6) {
      for (int x = 3; x < kWidth; x += 6) {
        const auto expected = DirectionColour(ViewRay(x, y));
        const auto actual = Pixel(x, y);
        bool ok = true;
        for (int c = 0; c < 3; ++c) ok = ok && std::abs(actual[c] - expected[c]) <= 6;
        if (!ok && ++wrong <= 3) {
          ADD_FAILURE() << where << ", pixel (" << x << ", " << y << "): (" << actual[0] << ", "
                        << actual[1] << ", " << actual[2] << ") instead of (" << expected[0]
                        << ", " << expected[1] << ", " << expected[2] << ")";
        }
      }
    }
    EXPECT_EQ(wrong, 0) << where;
  }
}

// The sky never moves with the player and never hides the scene: a sky pixel stays the same
// when the eye moves far away, even through a camera whose far plane is 5 units away, and a
// plane covers it, whether or not the plane writes depth.
TEST_F(SkyBoxTest, SkyStaysAtInfinityBehindTheScene) {
  AddConventionSky();
  camera->CameraStyle = csPerspective;
  camera->DepthOfView = 5.0f;
  Look({0, 0.2f, 1}, {0, 1, 0});
  RenderFrame();
  const auto sky = Pixel(320, 100);
  const auto corner = Pixel(5, 5);
  ExpectColour(sky, DirectionColour(ViewRay(320, 100)), 6, "sky above the horizon");

  camera->Position = {500.0f, 40.0f, -800.0f};
  RenderFrame();
  ExpectColour(Pixel(320, 100), sky, 0, "same sky after moving far away");
  ExpectColour(Pixel(5, 5), corner, 0, "same corner (the cube's far corners are not clipped)");

  TGLLibMaterial& wall = library.Add();
  wall.Name = "Wall";
  wall.Material.FrontProperties.Diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
  wall.Material.MaterialOptions = {moNoLighting};
  auto* plane = world.Objects().AddNewChild<TGLPlane>();
  plane->Material.MaterialLibrary = &library;
  plane->Material.LibMaterialName = "Wall";
  plane->Position = camera->Position + glm::vec3(0.0f, 0.2f, 2.0f);
  plane->Direction = {0.0f, 0.0f, -1.0f};
  RenderFrame();
  SaveScreenshot("sky_behind_plane");
  ExpectColour(Pixel(320, 240), {0, 0, 0}, 0, "the plane in front of the sky");
  ExpectColour(Pixel(320, 100), sky, 0, "the sky around the plane");

  // The sky fills in behind what wrote depth; a plane that writes none would be painted over,
  // so then the sky goes first again.
  plane->NoZWrite = true;
  RenderFrame();
  ExpectColour(Pixel(320, 240), {0, 0, 0}, 0, "a plane without depth writes in front too");
  ExpectColour(Pixel(320, 100), sky, 0, "the sky around it");

  // The same plane drawn by a proxy (which draws its master even when hidden).
  plane->Visible = false;
  auto* proxy = world.Objects().AddNewChild<TGLProxyObject>();
  proxy->SetMasterObject(plane);
  proxy->Position = plane->Position;
  RenderFrame();
  ExpectColour(Pixel(320, 240), {0, 0, 0}, 0, "a proxy of a plane without depth writes");
}

// A cloud layer: a square above the eye with its material's texture scale and drifting
// offset, drawn over what is behind it by its blending, not moving with the eye - alone over
// the cleared window, and over sky faces (black here), where it joins the faces' pass.
TEST_F(SkyBoxTest, CloudLayerRepeatsDriftsAndBlends) {
  constexpr std::array<std::uint8_t, 4> kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
      kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};
  TGLLibMaterial& clouds =
      AddPictureMaterial(library, "Clouds", Picture({{kRed, kGreen}, {kBlue, kWhite}}));
  clouds.Material.FrontProperties.Diffuse = {1.0f, 1.0f, 1.0f, 0.5f};
  clouds.Material.BlendingMode = bmTransparency;
  AddPictureMaterial(library, "Black", Picture({{kBlack}}));
  auto* sky = world.Objects().AddNewChild<TGLSkyBox>();
  sky->MaterialLibrary = &library;
  sky->MatNameClouds = "Clouds";
  sky->CloudsPlaneOffset = 0.2f;
  sky->CloudsPlaneSize = 2.0f;

  // Looking up along a slant (the square's top-face part and side bands), the layer must be
  // the same over black faces as over the black cleared window, pixel for pixel.
  std::vector<std::array<int, 3>> slant;
  for (const bool faces : {false, true}) {
    const std::string where = faces ? " (over faces)" : " (alone)";
    for (std::string* name : {&sky->MatNameFront, &sky->MatNameBack, &sky->MatNameRight,
                              &sky->MatNameLeft, &sky->MatNameTop, &sky->MatNameBottom}) {
      *name = faces ? "Black" : "";
    }
    clouds.TextureScale = {8.0f, 8.0f, 1.0f};
    clouds.TextureOffset = {0.1f, 0.1f, 0.0f};
    camera->Position = {0.0f, 0.0f, 0.0f};

    // Straight up the square's centre: coordinates (0.5, 0.5) * 8 + 0.1 = 4.1, the picture's
    // bottom-left texel; half a repeat further along u, its bottom-right one.
    Look({0, 1, 0}, {0, 0, -1});
    RenderFrame();
    SaveScreenshot(faces ? "sky_clouds_over_faces" : "sky_clouds");
    ExpectColour(Pixel(320, 240), {0, 0, 128}, 2, "half-transparent blue overhead" + where);
    clouds.TextureOffset.x += 0.5f;
    camera->Position = {300.0f, 50.0f, 70.0f};
    RenderFrame();
    ExpectColour(Pixel(320, 240), {128, 128, 128}, 2,
                 "drifted to white, wherever the eye is" + where);

    // Level with the eye the square is far above the line of sight: nothing there.
    Look({0, 0, 1}, {0, 1, 0});
    RenderFrame();
    ExpectColour(Pixel(320, 240), {0, 0, 0}, 0, "the horizon below the cloud layer" + where);
    EXPECT_NE(Pixel(320, 5), (std::array<int, 3>{0, 0, 0})) << "clouds toward the top" << where;

    Look({1, 0.7f, 0.4f}, {0, 1, 0});
    RenderFrame();
    SaveScreenshot(faces ? "sky_clouds_slant_over_faces" : "sky_clouds_slant");
    int different = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (!faces) {
          slant.push_back(Pixel(x, y));
          continue;
        }
        const auto& alone = slant[static_cast<std::size_t>(y * kWidth + x)];
        const auto over = Pixel(x, y);
        for (int c = 0; c < 3; ++c) different += std::abs(over[c] - alone[c]) > 2 ? 1 : 0;
      }
    }
    // Only the square's outline may fall on other pixels.
    EXPECT_LT(different, 1000) << "pixels unlike the layer alone" << where;
  }
  EXPECT_EQ(glError, 0u);
}

// Sky boxes that follow one another stack up: the faces of the first, tinted by their
// material's colour, then every box's cloud layer in tree order, each blended in exactly
// where its square is seen - above the eye on the top face and the upper band of the sides,
// below it on the bottom face and lower band, and only the middle of the top face for a
// square narrower than its height (blue).
TEST_F(SkyBoxTest, CloudLayersOfSeveralBoxesBlendOverTheFacesWhereTheirSquaresAreSeen) {
  struct Layer {
    const char* name;
    std::array<std::uint8_t, 4> colour;
    float alpha, height, size;
  };
  const Layer layers[] = {{"Red", {255, 0, 0, 255}, 0.5f, 0.22f, 2.0f},
                          {"Blue", {0, 0, 255, 255}, 0.25f, 0.2f, 0.3f},
                          {"Green", {0, 255, 0, 255}, 0.4f, -0.3f, 1.5f}};
  TGLSkyBox* faces = AddConventionSky();
  const glm::vec3 tint{0.9f, 0.7f, 0.8f};
  for (const FaceConvention& face : Faces()) {
    library.LibMaterialByName(std::string("Sky") + face.name)->Material.FrontProperties.Diffuse =
        {tint.r, tint.g, tint.b, 1.0f};
  }
  for (const Layer& layer : layers) {
    TGLLibMaterial& m = AddPictureMaterial(library, layer.name, Picture({{layer.colour}}));
    m.Material.FrontProperties.Diffuse = {1.0f, 1.0f, 1.0f, layer.alpha};
    m.Material.BlendingMode = bmTransparency;
    TGLSkyBox* box = &layer == &layers[0] ? faces : world.Objects().AddNewChild<TGLSkyBox>();
    box->MaterialLibrary = &library;
    box->MatNameClouds = layer.name;
    box->CloudsPlaneOffset = layer.height;
    box->CloudsPlaneSize = layer.size;
  }
  // Whether the ray meets a layer's square; undecided within about a pixel of its edge.
  const auto seen = [&](const Layer& layer, const glm::vec3& ray) -> std::optional<bool> {
    const auto inside = [&](const glm::vec3& d) {
      if (d.y * layer.height <= 0.0f) return false;
      const float t = layer.height / d.y, s = layer.size / 2.0f;
      return std::fabs(d.x * t) <= s && std::fabs(d.z * t) <= s;
    };
    const bool centre = inside(ray);
    for (const glm::vec3& nudge : {glm::vec3(0.004f, 0, 0), glm::vec3(0, 0.004f, 0),
                                   glm::vec3(0, 0, 0.004f)}) {
      if (inside(ray + nudge * glm::length(ray)) != centre ||
          inside(ray - nudge * glm::length(ray)) != centre) {
        return std::nullopt;
      }
    }
    return centre;
  };
  const std::vector<std::pair<glm::vec3, glm::vec3>> views{
      {{0, 0.3f, 1}, {0, 1, 0}}, {{1, 0.6f, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}},
      {{-1, -0.5f, 0.2f}, {0, 1, 0}}, {{0.3f, -1, 0}, {1, 0, 0}}};
  for (std::size_t view = 0; view < views.size(); ++view) {
    Look(views[view].first, views[view].second);
    RenderFrame();
    SaveScreenshot("sky_layers_" + std::to_string(view));
    int wrong = 0, checked = 0;
    for (int y = 2; y < kHeight; y += 6) {
      for (int x = 3; x < kWidth; x += 6) {
        const glm::vec3 ray = ViewRay(x, y);
        const auto face = DirectionColour(ray);
        glm::vec3 expected = glm::vec3(face[0], face[1], face[2]) * tint;
        bool decided = true;
        for (const Layer& layer : layers) {
          const std::optional<bool> in = seen(layer, ray);
          decided = decided && in.has_value();
          if (in.value_or(false)) {
            const glm::vec3 colour(layer.colour[0], layer.colour[1], layer.colour[2]);
            expected = expected * (1.0f - layer.alpha) + colour * layer.alpha;
          }
        }
        if (!decided) continue;
        ++checked;
        const auto actual = Pixel(x, y);
        bool ok = true;
        for (int c = 0; c < 3; ++c) ok = ok && std::fabs(actual[c] - expected[c]) <= 7.0f;
        if (!ok && ++wrong <= 3) {
          ADD_FAILURE() << "view " << view << ", pixel (" << x << ", " << y << "): ("
                        << actual[0] << ", " << actual[1] << ", " << actual[2]
                        << ") instead of (" << expected[0] << ", " << expected[1] << ", "
                        << expected[2] << ")";
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "view " << view;
    EXPECT_GT(checked, 7000) << "view " << view;
  }
  EXPECT_EQ(glError, 0u);
}

// Faces wholly out of view are left out of the sky pass; no pixel may change for it. The
// sky seen through the world is compared, pixel for pixel, with the same sky drawn whole, at
// every quarter turn, looking up and down, with a face's edge a pixel inside the window's
// edge, at a cube edge and corner, rolled, through a narrow and a wide lens, and with the eye
// moved away.
TEST_F(SkyBoxTest, FacesLeftOutOfViewChangeNoPixel) {
  TGLSkyBox* sky = AddConventionSky();
  auto* whole = world.Objects().AddNewChild<TGLSkyBox>();
  whole->CullOutOfView = false;
  whole->MaterialLibrary = &library;
  whole->MatNameFront = sky->MatNameFront;
  whole->MatNameBack = sky->MatNameBack;
  whole->MatNameRight = sky->MatNameRight;
  whole->MatNameLeft = sky->MatNameLeft;
  whole->MatNameTop = sky->MatNameTop;
  whole->MatNameBottom = sky->MatNameBottom;
  struct View {
    glm::vec3 direction, up;
    float focal;
  };
  const float focal = camera->FocalLength;
  // Turned so that the cube edge 45 degrees to the left of -z (or above it) lies a pixel or
  // two inside the window's edge: only a sliver of the next face is in view.
  const float tx = camera->ViewTangent(kWidth), ty = camera->ViewTangent(kHeight);
  const auto yawed = [](float angle) { return glm::vec3(std::sin(angle), 0.0f, -std::cos(angle)); };
  const auto pitched = [](float angle) { return glm::vec3(0.0f, std::sin(angle), -std::cos(angle)); };
  const float quarter = 0.7853982f;
  const View slivers[] = {
      {yawed(-quarter + std::atan(0.995f * tx)), {0, 1, 0}, focal},
      {yawed(quarter - std::atan(0.993f * tx)), {0, 1, 0}, focal},
      {pitched(quarter - std::atan(0.992f * ty)), {0, 1, 0}, focal},
      {pitched(-quarter + std::atan(0.996f * ty)), {0, 1, 0}, focal},
  };
  std::vector<View> views(std::begin(slivers), std::end(slivers));
  const View turns[] = {
      {{0, 0, -1}, {0, 1, 0}, focal},         {{1, 0, 0}, {0, 1, 0}, focal},
      {{0, 0, 1}, {0, 1, 0}, focal},          {{-1, 0, 0}, {0, 1, 0}, focal},
      {{0, 1, -1.2f}, {0, 1, 0}, focal},      {{0.3f, -1, 0.8f}, {0, 1, 0}, focal},
      {{0, 1, 0}, {0, 0, -1}, focal},         {{0, -1, 0}, {1, 0, 0}, focal},
      {{1, 0, 1}, {0, 1, 0}, focal},          {{-1, 1, -1}, {0, 1, 0}, focal},
      {{0.2f, 0.1f, -1}, {0.5f, 1, 0}, focal}, {{0, 0, -1}, {0, 1, 0}, focal * 4.0f},
      {{0, 0, -1}, {0, 1, 0}, focal / 3.0f},  {{1, 0.05f, 0.02f}, {0, 1, 0}, focal / 2.0f},
  };
  views.insert(views.end(), std::begin(turns), std::end(turns));
  for (std::size_t view = 0; view < views.size(); ++view) {
    Look(views[view].direction, views[view].up);
    camera->FocalLength = views[view].focal;
    camera->Position = view % 2 == 0 ? glm::vec3(0.0f) : glm::vec3(40.0f, -3.0f, 900.0f);
    std::vector<std::array<int, 3>> frames[2];
    for (const bool culled : {false, true}) {
      sky->Visible = culled;
      whole->Visible = !culled;
      RenderFrame();
      EXPECT_EQ(glError, 0u) << "view " << view;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) frames[culled].push_back(Pixel(x, y));
      }
    }
    SaveScreenshot("sky_culled_" + std::to_string(view));
    int different = 0, black = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) {
      black += frames[0][i] == std::array<int, 3>{0, 0, 0} ? 1 : 0;
      if (frames[1][i] != frames[0][i] && ++different <= 3) {
        ADD_FAILURE() << "view " << view << ", pixel (" << i % kWidth << ", " << i / kWidth
                      << "): (" << frames[1][i][0] << ", " << frames[1][i][1] << ", "
                      << frames[1][i][2] << ") instead of (" << frames[0][i][0] << ", "
                      << frames[0][i][1] << ", " << frames[0][i][2] << ")";
      }
    }
    EXPECT_EQ(different, 0) << "view " << view;
    EXPECT_LT(black, 10) << "view " << view << ": the whole sky covers the window";
  }
}
