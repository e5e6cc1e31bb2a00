// scene_test_window.h - test support: a 640 x 480 OpenGL context on a bare window (under
// Xvfb; GLX on X11, WGL under Windows or Wine; no toolkit) showing a scene through a camera at
// the origin, each frame drawn as a viewer draws it (RenderSceneFrame) and read back. The
// HUD's fonts come from the system, as in the game (gl_system_font.h).
//
// Index
//   1. SceneWindowTest - fixture: world, camera, context, buffer settings; RenderFrame; Pixel
//   2. Helpers         - solid-colour pictures, texture materials, PNG screenshots
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene.h"

// -- 1. SceneWindowTest -------------------------------------------------------------------------
class SceneWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  SceneWindowTest();
  ~SceneWindowTest() override;
  void SetUp() override;
  void TearDown() override;

  // Draws one frame and keeps its pixels.
  void RenderFrame();
  // RGB of pixel (x, y) of the last frame, y counted from the top like window pixels.
  std::array<int, 3> Pixel(int x, int y) const;
  // Writes the last frame as a PNG under $SCENE_SCREENSHOT_DIR (when set).
  void SaveScreenshot(const std::string& name) const;

  scene::TGLMaterialLibrary library;
  scene::TGLWindowsBitmapFont font;
  scene::TGLWorld world;
  scene::TGLCamera* camera = nullptr;
  scene::TGLViewerBuffer buffer;  // how each frame is cleared and lit
  unsigned glError = 0;  // glGetError() after the last frame

 private:
  class TContext;
  std::unique_ptr<TContext> context_;
  scene::TGLCapabilities caps_;
  std::vector<std::uint8_t> pixels_;  // RGBA, bottom row first
};

// -- 2. Helpers ---------------------------------------------------------------------------------
// The context query the fixture installs: the window system's current context.
void* CurrentTestContext();

// A picture from rows of RGBA colours, top row first.
scene::TGLImage Picture(const std::vector<std::vector<std::array<std::uint8_t, 4>>>& rows);

// A library material drawing `picture` unlit with nearest filtering.
scene::TGLLibMaterial& AddPictureMaterial(scene::TGLMaterialLibrary& library,
                                            const std::string& name, scene::TGLImage picture);

// Expects a pixel within `tolerance` of an RGB colour.
void ExpectColour(const std::array<int, 3>& actual, const std::array<int, 3>& expected,
                  int tolerance, const std::string& where);

// Writes RGBA pixels (top row first) as a PNG file.
void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);
