// gl_camera.cpp - projection and view of the camera.
#include "gl_camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace scene {

TGLCamera::TGLCamera() { Direction = {0.0f, 0.0f, -1.0f}; }

float TGLCamera::NearPlane() const { return std::max(NearPlaneBias, 1e-6f) * kBaseNearPlane; }

float TGLCamera::ViewTangent(int pixels) const {
  float lens = FocalLength * SceneScale;
  if (!(lens > 0.0f)) lens = 1.0f;  // a zero or negative lens would flip or void the view
  return 6.35f * static_cast<float>(std::max(pixels, 1)) / (96.0f * lens);
}

glm::mat4 TGLCamera::ProjectionMatrix(int width, int height) const {
  const float tx = ViewTangent(width);
  const float ty = ViewTangent(height);
  const float n = NearPlane();
  switch (CameraStyle) {
    case csOrthogonal:
      return glm::ortho(-tx, tx, -ty, ty, -std::max(DepthOfView, n), std::max(DepthOfView, n));
    case csPerspective:
      return glm::frustum(-n * tx, n * tx, -n * ty, n * ty, n, n + std::max(DepthOfView, n));
    case csInfinitePerspective:
      break;
  }
  // The limit of the frustum matrix as the far plane goes to infinity, nudged by a tiny
  // epsilon so that points at infinity still land inside the depth range in float precision.
  constexpr float kEpsilon = 2.4e-7f;
  glm::mat4 m(0.0f);
  m[0][0] = 1.0f / tx;
  m[1][1] = 1.0f / ty;
  m[2][2] = kEpsilon - 1.0f;
  m[2][3] = -1.0f;
  m[3][2] = (kEpsilon - 2.0f) * n;
  return m;
}

glm::mat4 TGLCamera::ViewMatrix() const {
  const glm::mat4 absolute = AbsoluteMatrix();
  const glm::vec3 direction = glm::normalize(glm::vec3(absolute[2]));
  glm::vec3 up = glm::vec3(absolute[1]);
  up = glm::normalize(up - direction * glm::dot(up, direction));
  const glm::vec3 right = glm::cross(direction, up);
  // Eye axes as columns: x right, y up, z backward (OpenGL looks along -z).
  glm::mat4 eye(1.0f);
  eye[0] = glm::vec4(right, 0.0f);
  eye[1] = glm::vec4(up, 0.0f);
  eye[2] = glm::vec4(-direction, 0.0f);
  eye[3] = absolute[3];
  return glm::inverse(eye);
}

}  // namespace scene
