// vx_gl_objects.h - OpenGL names owned by the game object that made them.
//
// Every drawable class of the game keeps its art as texture names and its textured square as a
// display list. Holding each name in a small owner that deletes it on destruction lets a list
// that the new-game state replaces take its art with it, so repeated games never pile up
// textures or lists. Owners are released while the rendering context is still current: the
// game releases its objects when its loop ends (RunGame), before the context goes.
//
// Index
//   1. GlTexture    - one texture name; LoadArt fills it from a TGA file
//   2. GlList       - one display-list name
//   3. CompileQuad  - the textured square centred on the origin that the sprites share
#pragma once

#include <GL/gl.h>

#include <string_view>

// -- 1. GlTexture -------------------------------------------------------------------------------
class GlTexture {
 public:
  GLuint Name = 0;  // 0: no image (a refused file leaves it so, and drawing shows only colour)

  GlTexture() = default;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  ~GlTexture() { Release(); }

  void Release();
};

// Deletes whatever `texture` held, then loads the TGA file `file` into it.
void LoadArt(std::string_view file, GlTexture& texture);

// -- 2. GlList ----------------------------------------------------------------------------------
class GlList {
 public:
  GLuint Name = 0;

  GlList() = default;
  GlList(const GlList&) = delete;
  GlList& operator=(const GlList&) = delete;
  ~GlList() { Release(); }

  void Release();
  // Deletes the list held so far and takes `name` instead.
  void Reset(GLuint name);
};

// -- 3. CompileQuad -----------------------------------------------------------------------------
// A new display list holding one GL_QUADS square of half-size `half`, corners in the order
// (-h,-h) (h,-h) (h,h) (-h,h) with texture coordinates (0,0) (1,0) (1,1) (0,1).
GLuint CompileQuad(GLfloat half);
