// gl_navigator.h - turns and moves one scene object as a walking, looking player would.
//
// Conventions (in the moved object's frame; the camera of the gunner looks along minus the
// moved object's Direction):
//   - TurnHorizontal(a) turns Direction and Up about the virtual up axis by a degrees,
//     clockwise seen from above (from +VirtualUp): a positive a swings that view to the right.
//   - TurnVertical(a) tilts Direction toward Up by a degrees (about the object's local x
//     axis): a positive a tilts that view down. The navigator sums the vertical turns in
//     CurrentVAngle; with AngleLock a turn that would pass MaxAngle or MinAngle is cut to end
//     exactly on the limit, so a turn at the limit does nothing.
//   - MoveForward(d) moves by d along the horizontal unit vector of Direction,
//     VirtualUp x normalised(Direction x VirtualUp); StrafeHorizontal(d) moves by d along
//     normalised(Direction x VirtualUp). Both stay horizontal.
#pragma once

#include "gl_scene_object.h"

namespace scene {

class TGLNavigator {
 public:
  TGLBaseSceneObject* MovingObject() const { return moving_.Get(); }
  void SetMovingObject(TGLBaseSceneObject* object) { moving_.Set(object); }

  bool UseVirtualUp = false;
  TVector3 VirtualUp{0.0f, 1.0f, 0.0f};
  bool AngleLock = false;
  float MinAngle = -90.0f;
  float MaxAngle = 90.0f;
  // With a virtual up, forward moves follow Direction itself (climbing) instead of staying
  // horizontal.
  bool MoveUpWhenMovingForward = false;
  // With a virtual up, horizontal turns are reversed while the object is upside down.
  bool InvertHorizontalSteeringWhenUpsideDown = false;

  // The sum of the vertical turns made (after the angle lock), in degrees.
  float CurrentVAngle = 0.0f;

  void TurnHorizontal(float degrees);
  void TurnVertical(float degrees);
  void MoveForward(float distance);
  void StrafeHorizontal(float distance);

  // The unit vectors the two moves follow (zero without a moving object).
  TVector3 ForwardVector() const;
  TVector3 StrafeVector() const;

 private:
  TGLObjectRef<TGLBaseSceneObject> moving_;
};

}  // namespace scene
