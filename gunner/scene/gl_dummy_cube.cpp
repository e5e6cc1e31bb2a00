// gl_dummy_cube.cpp - grouping object.
#include "gl_dummy_cube.h"

#include <glm/gtc/type_ptr.hpp>

#include "gl_state.h"

namespace scene {

// Draws the cube's twelve edges as plain coloured lines centred on the local origin, and only
// takes part in rendering when VisibleAtRunTime is set.
TRenderCategory TGLDummyCube::RenderCategory() const {
  return VisibleAtRunTime ? rcOpaque : rcNone;
}

void TGLDummyCube::BuildList(TRenderContext& ctx) {
  (void)ctx;
  const TGLAttribGuard attribs(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glColor4fv(glm::value_ptr(EdgeColor));
  const float h = CubeSize / 2.0f;
  glBegin(GL_LINES);
  for (int axis = 0; axis < 3; ++axis) {
    // The two bits of corner choose the signs on the other two axes. For axis 1, corner 2 and size
    // 1, the edge runs along y at z = -0.5, x = 0.5.
    for (int corner = 0; corner < 4; ++corner) {
      glm::vec3 a(0.0f);
      glm::vec3 b(0.0f);
      const float u = (corner & 1) != 0 ? h : -h;
      const float v = (corner & 2) != 0 ? h : -h;
      a[axis] = -h;
      b[axis] = h;
      a[(axis + 1) % 3] = b[(axis + 1) % 3] = u;
      a[(axis + 2) % 3] = b[(axis + 2) % 3] = v;
      glVertex3fv(glm::value_ptr(a));
      glVertex3fv(glm::value_ptr(b));
    }
  }
  glEnd();
}

}  // namespace scene
