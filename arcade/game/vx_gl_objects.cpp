// vx_gl_objects.cpp - owned texture and display-list names, and the shared sprite square.
#include "vx_gl_objects.h"

#include "textures.h"

// Zeroing Name makes a second call do nothing, so an explicit Release followed by the destructor
// deletes the texture once.
void GlTexture::Release() {
  if (Name != 0) {
    glDeleteTextures(1, &Name);
    Name = 0;
  }
}

void LoadArt(std::string_view file, GlTexture& texture) {
  texture.Release();
  LoadTexture(file, texture.Name);
}

void GlList::Release() {
  if (Name != 0) {
    glDeleteLists(Name, 1);
    Name = 0;
  }
}

// `name` must differ from the one held, which is deleted before the new one is stored.
void GlList::Reset(GLuint name) {
  Release();
  Name = name;
}

// The caller owns the returned list; a `half` of 64 spans -64 to 64, a 128-unit side.
GLuint CompileQuad(GLfloat half) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-half, -half);
  glTexCoord2f(1, 0);
  glVertex2f(half, -half);
  glTexCoord2f(1, 1);
  glVertex2f(half, half);
  glTexCoord2f(0, 1);
  glVertex2f(-half, half);
  glEnd();
  glEndList();
  return list;
}
