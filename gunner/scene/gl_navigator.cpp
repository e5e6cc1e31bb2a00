// gl_navigator.cpp - player-style turns and moves.
#include "gl_navigator.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace scene {

namespace {
glm::vec3 Rotated(const glm::vec3& v, float degrees, const glm::vec3& axis) {
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis);
  return glm::vec3(turn * glm::vec4(v, 0.0f));
}

glm::vec3 UnitOr(const glm::vec3& v, const glm::vec3& fallback) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

// Rounding in repeated turns slowly bends the axes; they are made unit and perpendicular
// again after every turn (Direction keeps its line, Up is straightened against it).
void Orthonormalise(TGLBaseSceneObject& object) {
  const glm::mat3 axes = object.Axes();
  object.Direction = axes[2];
  object.Up = axes[1];
}
}  // namespace

void TGLNavigator::TurnHorizontal(float degrees) {
  TGLBaseSceneObject* object = MovingObject();
  if (object == nullptr || degrees == 0.0f) return;
  glm::vec3 axis;
  if (UseVirtualUp) {
    axis = UnitOr(VirtualUp, {0.0f, 1.0f, 0.0f});
    if (InvertHorizontalSteeringWhenUpsideDown && glm::dot(object->Up, axis) < 0.0f) {
      degrees = -degrees;
    }
  } else {
    axis = object->Axes()[1];
  }
  // Clockwise seen from above is a negative (right-handed) turn about the up axis.
  object->Direction = Rotated(object->Direction, -degrees, axis);
  object->Up = Rotated(object->Up, -degrees, axis);
  Orthonormalise(*object);
}

void TGLNavigator::TurnVertical(float degrees) {
  TGLBaseSceneObject* object = MovingObject();
  if (object == nullptr) return;
  if (AngleLock) {
    if (CurrentVAngle + degrees > MaxAngle) degrees = MaxAngle - CurrentVAngle;
    if (CurrentVAngle + degrees < MinAngle) degrees = MinAngle - CurrentVAngle;
  }
  if (degrees == 0.0f) return;
  CurrentVAngle += degrees;
  // Direction toward Up: a right-handed turn about the local x axis (Up x Direction) by -a
  // takes Direction to Direction cos a + Up sin a.
  const glm::mat3 axes = object->Axes();
  const glm::vec3 direction = axes[2];
  const glm::vec3 up = axes[1];
  const float radians = glm::radians(degrees);
  object->Direction = direction * std::cos(radians) + up * std::sin(radians);
  object->Up = up * std::cos(radians) - direction * std::sin(radians);
  Orthonormalise(*object);
}

// Looking straight along the virtual up (at the angle lock's ±90), Direction x VirtualUp
// vanishes. The horizontal heading is then held by Up: the direction the object faced before
// it tilted is -Up when it looks up the axis and +Up when it looks down it.
TVector3 TGLNavigator::StrafeVector() const {
  const TGLBaseSceneObject* object = MovingObject();
  if (object == nullptr) return TVector3(0.0f);
  const glm::mat3 axes = object->Axes();
  if (!UseVirtualUp) return glm::cross(axes[2], axes[1]);
  const glm::vec3 up = UnitOr(VirtualUp, {0.0f, 1.0f, 0.0f});
  glm::vec3 direction = axes[2];
  glm::vec3 side = glm::cross(direction, up);
  if (glm::length(side) < 1e-6f) {
    direction = glm::dot(direction, up) > 0.0f ? -axes[1] : axes[1];
    side = glm::cross(direction, up);
  }
  return UnitOr(side, glm::vec3(0.0f));
}

TVector3 TGLNavigator::ForwardVector() const {
  const TGLBaseSceneObject* object = MovingObject();
  if (object == nullptr) return TVector3(0.0f);
  const glm::mat3 axes = object->Axes();
  if (!UseVirtualUp || MoveUpWhenMovingForward) return axes[2];
  const glm::vec3 up = UnitOr(VirtualUp, {0.0f, 1.0f, 0.0f});
  return glm::cross(up, StrafeVector());
}

void TGLNavigator::MoveForward(float distance) {
  if (TGLBaseSceneObject* object = MovingObject()) object->Position += ForwardVector() * distance;
}

void TGLNavigator::StrafeHorizontal(float distance) {
  if (TGLBaseSceneObject* object = MovingObject()) object->Position += StrafeVector() * distance;
}

}  // namespace scene
