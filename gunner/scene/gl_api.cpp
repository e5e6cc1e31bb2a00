// gl_api.cpp - the pointers of the OpenGL functions the system's GL library does not export
// (none where it exports them all), and their loader.
#include "gl_api.h"

namespace scene {

namespace glproc {
#define SCENE_GL_DEFINE_POINTER(type, name) type name = nullptr;
SCENE_GL_LOADED_FUNCTIONS(SCENE_GL_DEFINE_POINTER)
#undef SCENE_GL_DEFINE_POINTER
}  // namespace glproc

bool LoadGLFunctions([[maybe_unused]] TGLProcLookup lookup) {
  bool all = true;
#define SCENE_GL_LOAD_POINTER(type, name)                      \
  glproc::name = reinterpret_cast<type>(lookup("gl" #name)); \
  all = all && glproc::name != nullptr;
  SCENE_GL_LOADED_FUNCTIONS(SCENE_GL_LOAD_POINTER)
#undef SCENE_GL_LOAD_POINTER
  return all;
}

}  // namespace scene
