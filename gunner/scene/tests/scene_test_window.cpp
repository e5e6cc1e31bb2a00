// scene_test_window.cpp - the test window's fixture: a scene drawn as a viewer draws it, and
// read back. The context itself is the window system's (scene_test_window_glx.cpp,
// scene_test_window_wgl.cpp).
#include "scene_test_window.h"

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "gl_system_font.h"
#include "scene_test_context.h"

using namespace scene;

// Defaulted here rather than in the header because destroying the unique_ptr to TContext needs the
// complete type, which scene_test_context.h supplies.
SceneWindowTest::SceneWindowTest() = default;
SceneWindowTest::~SceneWindowTest() = default;

// The order matters: scene and buffer settings come first, then the context, then the steps that
// call OpenGL. A failed ASSERT returns from here at once, and googletest then skips the test body,
// so no test runs without a first frame drawn.
void SceneWindowTest::SetUp() {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server: run under xvfb-run";
  camera = world.Objects().AddNewChild<TGLCamera>();
  camera->CameraStyle = csInfinitePerspective;
  camera->NearPlaneBias = 0.01f;
  buffer.BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  buffer.Lighting = false;
  buffer.DepthPrecision = dp16bits;
  buffer.ColorDepth = cd16bits;
  font.Font.Name = "Arial";
  font.Font.Height = -11;
  font.Font.Bold = true;
  font.Ranges = {TGLFontRange{' ', 'z', 0}};
  SetCurrentGLContextQuery(CurrentTestContext);
  UseSystemFonts();
  context_ = std::make_unique<TContext>(kWidth, kHeight);
  ASSERT_TRUE(context_->Current()) << "no OpenGL context on the X display: "
                                    << context_->Failure();
  caps_ = TGLCapabilities::Query();
  RenderFrame();
}

// Runs even after SetUp fails, when context_ may still be null; reset() accepts that. The context
// goes before the fixture's other members are destroyed.
void SceneWindowTest::TearDown() { context_.reset(); }

// One frame as the viewer draws it, read back before the buffers would be swapped.
void SceneWindowTest::RenderFrame() {
  glViewport(0, 0, kWidth, kHeight);
  {
    const TGLContextFrame current;
    RenderSceneFrame(buffer, camera, kWidth, kHeight, caps_);
  }
  // glReadPixels writes through a raw pointer, so the vector must already hold 640 * 480 * 4 =
  // 1228800 bytes. Zeroing it also keeps a failed read from showing the previous frame.
  pixels_.assign(static_cast<std::size_t>(kWidth * kHeight * 4), 0);
  const TGLPixelStoreGuard store;
  // Rows are packed without padding, which the offsets in Pixel and SaveScreenshot rely on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  glError = glGetError();
}

// OpenGL stores the bottom row first, so y is flipped: (0, 0) reads row 479, at byte 479 * 640 * 4
// = 1226240. Nothing checks the range; x must be 0 to 639 and y 0 to 479.
std::array<int, 3> SceneWindowTest::Pixel(int x, int y) const {
  const std::size_t offset =
      (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
  return {pixels_[offset], pixels_[offset + 1], pixels_[offset + 2]};
}

void SceneWindowTest::SaveScreenshot(const std::string& name) const {
  const char* dir = std::getenv("SCENE_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  std::vector<std::uint8_t> topDown(pixels_.size());
  const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
  // Reverses the row order for WritePng, leaving pixels_ unchanged for later Pixel calls.
  for (int y = 0; y < kHeight; ++y) {
    std::copy_n(pixels_.begin() +
                    static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(kHeight - 1 - y)),
                row,
                topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  }
  WritePng((std::filesystem::path(dir) / (name + ".png")).string(), kWidth, kHeight, topDown);
}

// Needs at least one row, and rows of equal length, since the first alone sets the width.
TGLImage Picture(const std::vector<std::vector<std::array<std::uint8_t, 4>>>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  std::vector<std::uint8_t> pixels;
  for (const auto& row : rows) {
    for (const auto& p : row) pixels.insert(pixels.end(), p.begin(), p.end());
  }
  return TGLImage(width, height, std::move(pixels));
}

TGLLibMaterial& AddPictureMaterial(TGLMaterialLibrary& library, const std::string& name,
                                   TGLImage picture) {
  TGLLibMaterial& material = library.Add();
  material.Name = name;
  material.Material.FrontProperties.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  material.Material.MaterialOptions = {moNoLighting};
  TGLTexture& texture = material.Material.Texture;
  texture.Disabled = false;
  // Nearest filtering keeps texel colours unblended, so tests can compare them.
  texture.MinFilter = miNearest;
  texture.MagFilter = maNearest;
  texture.Image.Assign(std::move(picture));
  return material;
}

void ExpectColour(const std::array<int, 3>& actual, const std::array<int, 3>& expected,
                  int tolerance, const std::string& where) {
  // EXPECT_NEAR does not stop the test, so each channel that is off gets reported. The tolerance
  // is inclusive: 250 against 255 passes with 5.
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(actual[static_cast<std::size_t>(c)], expected[static_cast<std::size_t>(c)],
                tolerance)
        << where << ": channel " << c << " of (" << actual[0] << ", " << actual[1] << ", "
        << actual[2] << ")";
  }
}

void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
  stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
}
