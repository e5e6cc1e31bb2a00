// gunner_art_test.cpp - the generated art, read back from the ready-to-run folder the way
// the game reads it: every file at a size the renderer takes, a sky cube without seams,
// overlays whose transparency works, a burst the sprite animation can play, and model
// files the game's readers accept.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glsm.h"
#include "smd_actor_data.h"

namespace {

// ---- Reading pictures ------------------------------------------------------------------

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // top row first

  const unsigned char* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  int Level(int x, int y) const { return (At(x, y)[0] + At(x, y)[1] + At(x, y)[2]) / 3; }
  bool Black(int x, int y) const { return At(x, y)[0] == 0 && At(x, y)[1] == 0 && At(x, y)[2] == 0; }
};

Image Load(const std::string& path) {
  Image image;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (data != nullptr) {
    image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
  }
  return image;
}

std::vector<unsigned char> Bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// ---- Every picture ---------------------------------------------------------------------

struct PictureFile {
  const char* name;
  int width, height;
  int bitsPerPixel;  // checked in the header of BMP and TGA files; 0 for JPEG
};

constexpr PictureFile kPictures[] = {
    {"icecraterlf.jpg", 512, 512, 0}, {"icecraterrt.jpg", 512, 512, 0}, {"icecraterup.jpg", 512, 512, 0},
    {"icecraterdn.jpg", 512, 512, 0}, {"icecraterft.jpg", 512, 512, 0}, {"icecraterbk.jpg", 512, 512, 0},
    {"clouds1.jpg", 512, 512, 0},     {"sky1.jpg", 512, 512, 0},        {"clouds01.bmp", 512, 512, 24},
    {"crosshair.tga", 32, 32, 32},    {"scope.bmp", 512, 512, 24},      {"boom.jpg", 512, 512, 0},
    {"shiptex1.jpg", 512, 512, 0},    {"shiptex2.jpg", 256, 256, 0},    {"blowpipe.bmp", 512, 512, 24},
    {"hand.bmp", 256, 256, 24},       {"rocket.bmp", 256, 256, 24},
};

TEST(GunnerArtPictures, EveryPictureIsThereWithPowerOfTwoSides) {
  for (const PictureFile& p : kPictures) {
    SCOPED_TRACE(p.name);
    const std::string path = std::string("textures/") + p.name;
    const Image image = Load(path);
    ASSERT_FALSE(image.rgba.empty()) << stbi_failure_reason();
    EXPECT_EQ(image.width, p.width);
    EXPECT_EQ(image.height, p.height);
    EXPECT_TRUE(PowerOfTwo(image.width) && PowerOfTwo(image.height));

    const std::vector<unsigned char> header = Bytes(path);
    const std::string extension = path.substr(path.size() - 3);
    if (extension == "bmp") {
      ASSERT_GE(header.size(), 30u);
      EXPECT_EQ(header[0], 'B');
      EXPECT_EQ(header[28] | header[29] << 8, p.bitsPerPixel);
    } else if (extension == "tga") {
      ASSERT_GE(header.size(), 18u);
      EXPECT_EQ(header[2], 2) << "uncompressed true colour";
      EXPECT_EQ(header[16], p.bitsPerPixel);
    }
  }
}

// ---- Sky cube --------------------------------------------------------------------------

// The sky box renderer's face convention: the direction of pixel (u, v), v downward.
struct Face {
  const char* suffix;
  int axis, sign;  // the face's own axis (0 = x, 1 = y, 2 = z) and its sign
  std::array<float, 3> (*direction)(float u, float v);
};

const std::array<Face, 6> kFaces{{
    {"ft", 2, 1, [](float u, float v) { return std::array<float, 3>{1 - 2 * u, 1 - 2 * v, 1}; }},
    {"bk", 2, -1, [](float u, float v) { return std::array<float, 3>{2 * u - 1, 1 - 2 * v, -1}; }},
    {"rt", 0, -1, [](float u, float v) { return std::array<float, 3>{-1, 1 - 2 * v, 1 - 2 * u}; }},
    {"lf", 0, 1, [](float u, float v) { return std::array<float, 3>{1, 1 - 2 * v, 2 * u - 1}; }},
    {"up", 1, 1, [](float u, float v) { return std::array<float, 3>{2 * u - 1, 1, 1 - 2 * v}; }},
    {"dn", 1, -1, [](float u, float v) { return std::array<float, 3>{1 - 2 * u, -1, 1 - 2 * v}; }},
}};

// The (u, v) at which `face` sees direction d, by searching the face's own mapping: each
// mapping is affine in u and v once d is scaled to the face's plane.
std::array<float, 2> FaceUv(const Face& face, std::array<float, 3> d) {
  const float scale = 1.0f / std::fabs(d[face.axis]);
  for (float& c : d) c *= scale;
  const std::array<float, 3> origin = face.direction(0, 0), du = face.direction(1, 0), dv = face.direction(0, 1);
  float u = 0, v = 0;
  for (int c = 0; c < 3; ++c) {
    if (du[c] != origin[c]) u = (d[c] - origin[c]) / (du[c] - origin[c]);
    if (dv[c] != origin[c]) v = (d[c] - origin[c]) / (dv[c] - origin[c]);
  }
  return {u, v};
}

TEST(GunnerArtSky, AdjacentFacesMatchAlongEveryEdge) {
  std::array<Image, 6> images;
  for (int f = 0; f < 6; ++f) images[f] = Load(std::string("textures/icecrater") + kFaces[f].suffix + ".jpg");
  const int n = images[0].width;

  // Walk the four edges of every face; each edge pixel's direction, taken on the edge
  // itself, lies on the edge of exactly one other face: compare with the pixel there. The
  // two pixels sit one pixel apart, so across the seam the picture may change as much as
  // it does from the edge pixel to its neighbour inside the face, and no more.
  for (int f = 0; f < 6; ++f) {
    for (int edge = 0; edge < 4; ++edge) {
      double seam = 0, inside = 0;
      for (int i = 0; i < n; ++i) {
        const float along = (i + 0.5f) / n;
        const float u = edge <= 1 ? along : (edge == 2 ? 0.0f : 1.0f);
        const float v = edge <= 1 ? (edge == 0 ? 0.0f : 1.0f) : along;
        const std::array<float, 3> d = kFaces[f].direction(u, v);
        int other = -1;
        for (int g = 0; g < 6; ++g)
          if (kFaces[g].axis != kFaces[f].axis && std::fabs(std::fabs(d[kFaces[g].axis]) - 1.0f) < 1e-4f &&
              (d[kFaces[g].axis] > 0) == (kFaces[g].sign > 0))
            other = g;
        ASSERT_GE(other, 0);
        const std::array<float, 2> uv = FaceUv(kFaces[other], d);
        const int x0 = std::clamp(static_cast<int>(u * n), 0, n - 1), y0 = std::clamp(static_cast<int>(v * n), 0, n - 1);
        const int x1 = std::clamp(static_cast<int>(uv[0] * n), 0, n - 1);
        const int y1 = std::clamp(static_cast<int>(uv[1] * n), 0, n - 1);
        const int xIn = edge == 2 ? 1 : edge == 3 ? n - 2 : x0, yIn = edge == 0 ? 1 : edge == 1 ? n - 2 : y0;
        for (int c = 0; c < 3; ++c) {
          seam += std::abs(images[f].At(x0, y0)[c] - images[other].At(x1, y1)[c]);
          inside += std::abs(images[f].At(x0, y0)[c] - images[f].At(xIn, yIn)[c]);
        }
      }
      SCOPED_TRACE(std::string(kFaces[f].suffix) + " edge " + std::to_string(edge));
      EXPECT_LT(seam / (3.0 * n), 4.0) << "mean difference across the seam";
      EXPECT_LT(seam, 1.5 * inside + 3.0 * n) << "the seam stands out from the picture beside it";
    }
  }
}

TEST(GunnerArtSky, HorizonIsLandscapeUnderAPaleSky) {
  // Straight ahead at the horizon: the middle row of a side face. Above it sky, brighter
  // than the icy ground below; the sun side glows.
  const Image front = Load("textures/icecraterft.jpg");
  const Image down = Load("textures/icecraterdn.jpg");
  const int n = front.width;
  EXPECT_GT(front.Level(n / 2, n / 8), 150) << "pale sky high up";
  EXPECT_GT(front.Level(n / 2, 2), front.Level(n / 2, n / 4)) << "the sun's glow over the front face";
  EXPECT_LT(down.Level(n / 2, n / 2), 140) << "dark icy ground straight down";
}

// ---- Tiling pictures -------------------------------------------------------------------

// Across the wrap-around seam a tiling picture changes no more than between neighbouring
// pixels inside it.
TEST(GunnerArtPictures, CloudLayersAndSeaWrapWithoutSeams) {
  for (const char* name : {"clouds1.jpg", "sky1.jpg", "clouds01.bmp"}) {
    SCOPED_TRACE(name);
    const Image image = Load(std::string("textures/") + name);
    const int n = image.width;
    double inside = 0, seamX = 0, seamY = 0;
    for (int i = 0; i < n; ++i) {
      inside += std::abs(image.Level(n / 2, i) - image.Level(n / 2 + 1, i));
      seamX += std::abs(image.Level(0, i) - image.Level(n - 1, i));
      seamY += std::abs(image.Level(i, 0) - image.Level(i, n - 1));
    }
    EXPECT_LT(seamX, 2.0 * inside + 2.0 * n);
    EXPECT_LT(seamY, 2.0 * inside + 2.0 * n);
  }
}

// ---- Overlays --------------------------------------------------------------------------

TEST(GunnerArtOverlays, CrossHairLivesInTheAlphaChannelOnly) {
  const Image cross = Load("textures/crosshair.tga");
  ASSERT_EQ(cross.width, 32);
  int partial = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int alpha = cross.At(x, y)[3];
      const bool inArmBands = (x >= 14 && x <= 17) || (y >= 14 && y <= 17);
      if (!inArmBands) {
        EXPECT_EQ(alpha, 0) << x << "," << y;
      }
      if (alpha > 0 && alpha < 255) ++partial;
    }
  }
  for (auto [x, y] : {std::pair{15, 5}, {16, 5}, {5, 15}, {5, 16}, {26, 15}, {15, 26}}) EXPECT_EQ(cross.At(x, y)[3], 255);
  EXPECT_EQ(cross.At(15, 13)[3], 0) << "a gap between the arms and the centre dot";
  EXPECT_GT(partial, 0) << "antialiased ends";
}

TEST(GunnerArtOverlays, ScopeLensIsExactlyBlackAndEverythingElseIsNot) {
  const Image scope = Load("textures/scope.bmp");
  const int n = scope.width;
  const float centre = n / 2.0f, lens = 0.46f * n;
  int reticle = 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r > lens + 1) {
        ASSERT_FALSE(scope.Black(x, y)) << "tube wall at " << x << "," << y;
      } else if (r < lens - 1) {
        const bool offTheHairs = std::fabs(dx) > 0.03f * n && std::fabs(dy) > 0.03f * n;
        if (offTheHairs) {
          ASSERT_TRUE(scope.Black(x, y)) << "lens at " << x << "," << y;
        }
        if (!scope.Black(x, y)) {
          ++reticle;
          EXPECT_LT(scope.Level(x, y), 60) << "the reticle is a dark grey";
        }
      }
    }
  }
  EXPECT_FALSE(scope.Black(n / 2, n / 4)) << "vertical hair";
  EXPECT_FALSE(scope.Black(n / 4, n / 2)) << "horizontal hair";
  EXPECT_GT(reticle, n) << "cross hairs run across the lens";
}

// ---- Explosion sheet -------------------------------------------------------------------

struct Cell {
  double mean = 0;  // average level
  int peak = 0;     // brightest level
  int border = 0;   // brightest channel on the cell's outer ring
  double red = 0, blue = 0;
};

// Sheet entry n as the sprite animation addresses it: row 0 of its table is the bottom
// strip of the picture as viewed, rows 1..3 run down from the top strip.
Cell MeasureEntry(const Image& sheet, int entry) {
  const int size = sheet.width / 4;
  const int tableRow = entry / 4;
  const int top = (tableRow == 0 ? 3 : tableRow - 1) * size, left = (entry % 4) * size;
  Cell cell;
  for (int y = top; y < top + size; ++y) {
    for (int x = left; x < left + size; ++x) {
      const int level = sheet.Level(x, y);
      cell.mean += level;
      cell.peak = std::max(cell.peak, level);
      cell.red += sheet.At(x, y)[0];
      cell.blue += sheet.At(x, y)[2];
      if (x < left + 3 || x >= left + size - 3 || y < top + 3 || y >= top + size - 3)
        for (int c = 0; c < 3; ++c) cell.border = std::max(cell.border, static_cast<int>(sheet.At(x, y)[c]));
    }
  }
  cell.mean /= size * size;
  return cell;
}

TEST(GunnerArtExplosion, EntriesEightToFifteenPlayAWholeBurst) {
  const Image sheet = Load("textures/boom.jpg");
  std::array<Cell, 16> cells;
  for (int e = 0; e < 16; ++e) {
    cells[e] = MeasureEntry(sheet, e);
    EXPECT_LE(cells[e].border, 12) << "entry " << e << " must stay black at its edges";
    EXPECT_GT(cells[e].peak, 0) << "entry " << e << " is filled";
  }
  EXPECT_GE(cells[8].peak, 250) << "white-hot flash first";
  EXPECT_GT(cells[10].red, 1.6 * cells[10].blue) << "an orange fireball";
  for (int e = 12; e < 15; ++e) EXPECT_GT(cells[e].mean, cells[e + 1].mean) << "fading from entry " << e;
  // The last entry stays up for the rest of the two seconds: thin smoke, still visible.
  EXPECT_LT(cells[15].mean, 0.8 * cells[12].mean) << "the last entry is thinner smoke";
  EXPECT_GT(cells[15].mean, 0.3 * cells[12].mean) << "the last entry is still a cloud";
  EXPECT_LT(cells[15].peak, 60);
}

// ---- Launcher model files --------------------------------------------------------------

// The actor loads the launcher as the game does: the tube as the model, then the hand, the
// rocket and the four animations added in order.
SmdActorData LoadLauncher() {
  SmdActorData actor;
  actor.LoadFromFile("models\\blowpipe.smd");
  for (const char* name : {"models\\rpg_hand.smd", "models\\rpg_rocket.smd", "models\\idle.smd", "models\\fidget.smd",
                           "models\\fire.smd", "models\\reload.smd"})
    actor.AddDataFromFile(name);
  return actor;
}

TEST(GunnerArtLauncher, LoadsAsTheGameLoadsItWithAllTexturesPresent) {
  const SmdActorData actor = LoadLauncher();
  ASSERT_EQ(actor.Animations().size(), 7u);
  for (int a = 3; a <= 6; ++a) {
    const SmdAnimation& animation = actor.Animations()[a];
    const int frames = animation.endFrame - animation.startFrame + 1;
    EXPECT_GE(frames, 20) << animation.name;
    EXPECT_LE(frames, 40) << animation.name;
  }
  EXPECT_EQ(actor.Meshes().size(), 3u) << "tube, hand and rocket each with its own texture";
  for (const std::string& texture : actor.TextureNames()) {
    if (IsNoPictureTexture(texture)) continue;
    EXPECT_TRUE(std::filesystem::is_regular_file("textures/" + texture)) << texture;
  }
}

TEST(GunnerArtLauncher, NothingComesCloseEnoughToTheEyeToBeClipped) {
  // The eye is the model's origin; the near plane is a few hundredths of a scene unit,
  // 0.04 units being 40 model units. No vertex of any frame may come that close.
  const SmdActorData actor = LoadLauncher();
  for (int frame = 0; frame < actor.FrameCount(); ++frame) {
    for (const SmdPosedMesh& mesh : actor.PoseMeshes(actor.SkinMatrices(frame))) {
      for (const glm::vec3& p : mesh.positions)
        ASSERT_GE(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 40.0f) << "frame " << frame;
    }
  }
}

TEST(GunnerArtLauncher, IdleAndFidgetLoopAndReloadEndsWhereIdleBegins) {
  // A loop's last frame must lead smoothly into its first, and reload hands over to the
  // idle animations without a jump.
  const SmdActorData actor = LoadLauncher();
  const auto distance = [&](int a, int b) {
    float worst = 0;
    const auto posedA = actor.PoseMeshes(actor.SkinMatrices(a)), posedB = actor.PoseMeshes(actor.SkinMatrices(b));
    for (std::size_t m = 0; m < posedA.size(); ++m)
      for (std::size_t v = 0; v < posedA[m].positions.size(); ++v)
        worst = std::max(worst, glm::length(posedA[m].positions[v] - posedB[m].positions[v]));
    return worst;
  };
  for (int a : {3, 4}) {
    const SmdAnimation& loop = actor.Animations()[a];
    EXPECT_LT(distance(loop.endFrame, loop.startFrame), 8.0f) << loop.name;
  }
  EXPECT_LT(distance(actor.Animations()[6].endFrame, actor.Animations()[3].startFrame), 1.0f);
  EXPECT_LT(distance(actor.Animations()[5].startFrame, actor.Animations()[3].startFrame), 1.0f);
}

// ---- Ship ------------------------------------------------------------------------------

TEST(GunnerArtShip, MeshFitsTheShipRowAndSitsOnTheSea) {
  const GlsmMesh ship = LoadGlsmFile("models\\ship.glsm");
  EXPECT_GE(ship.TriangleCount(), 300u);
  glm::vec3 low(1e9f), high(-1e9f);
  for (const glm::vec3& p : ship.positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  // 80 long (0.4 scene units, the row's ships stand 0.5 apart), about 12 wide; the
  // proxies stand 50 units (0.25 scene units) above the sea, where the waterline must be.
  EXPECT_NEAR(high.x - low.x, 82.0f, 4.0f);
  EXPECT_NEAR(high.y - low.y, 12.0f, 2.5f);
  EXPECT_LT(low.z, -50.0f);
  EXPECT_GT(low.z, -54.0f);
  EXPECT_GT(high.z, -35.0f);
  for (std::size_t i = 0; i < ship.VertexCount(); ++i) {
    EXPECT_NEAR(glm::length(ship.normals[i]), 1.0f, 1e-3f);
    EXPECT_TRUE(ship.texCoords[i].x >= 0 && ship.texCoords[i].x <= 1 && ship.texCoords[i].y >= 0 &&
                ship.texCoords[i].y <= 1);
  }
}

}  // namespace
