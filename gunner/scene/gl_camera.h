// gl_camera.h - the eye of a viewer.
//
// Index
//   1. TGLCameraStyle - perspective, orthogonal, infinite perspective
//   2. TGLCamera      - lens settings, projection and view matrices
//
// The camera looks along its own Direction with its Up upward on screen (screen right is
// Direction x Up). The field of view follows the focal length and the viewer's size: the
// tangent of half the horizontal view angle is 6.35 * width / (96 * FocalLength *
// SceneScale), and likewise for the height. At 640 x 480 pixels, focal length 50 and scene
// scale 1 that is about 80.5 by 64.8 degrees; a scene scale of 3 magnifies three times.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "gl_scene_object.h"

namespace scene {

// -- 1. TGLCameraStyle --------------------------------------------------------------------------
enum TGLCameraStyle : std::uint8_t {
  csPerspective,         // near plane to near plane + DepthOfView
  csOrthogonal,          // parallel projection; the half extents are the perspective
                         // tangents, in scene units
  csInfinitePerspective  // perspective with no far clipping plane
};

// -- 2. TGLCamera -------------------------------------------------------------------------------
class TGLCamera : public TGLBaseSceneObject {
 public:
  TGLCamera();

  float FocalLength = 50.0f;
  float SceneScale = 1.0f;
  // The near clipping distance is NearPlaneBias * kBaseNearPlane. The base is small because a
  // first-person model (the gunner's launcher) sits a few thousandths of a unit from the eye;
  // a bias of 0.01 puts the near plane at 0.0001.
  float NearPlaneBias = 1.0f;
  float DepthOfView = 100.0f;
  TGLCameraStyle CameraStyle = csPerspective;

  static constexpr float kBaseNearPlane = 0.01f;
  float NearPlane() const;
  // tan(half view angle) across `pixels` (the viewer's width or height).
  float ViewTangent(int pixels) const;
  glm::mat4 ProjectionMatrix(int width, int height) const;
  // World to eye (OpenGL eye space: x right, y up, looking along -z).
  glm::mat4 ViewMatrix() const;
};

}  // namespace scene
