// gl_scene_object.cpp - the scene tree's base object.
#include "gl_scene_object.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace scene {

// Holds the scene as a tree in which each parent owns its children and a child keeps a plain
// pointer back. Position, Direction, Up and Scale are public fields, so no matrix is cached: Axes
// rebuilds a frame from them, LocalMatrix adds scale and translation, and AbsoluteMatrix
// multiplies up the parent chain on each call. Per step, an object advances its effects and then
// raises its handler; for drawing, a material object wraps its geometry in its material.
TGLBaseSceneObject::TGLBaseSceneObject() = default;
TGLBaseSceneObject::~TGLBaseSceneObject() = default;

// -- Tree ---------------------------------------------------------------------------------------
TGLBaseSceneObject* TGLBaseSceneObject::AddChild(std::unique_ptr<TGLBaseSceneObject> child) {
  if (!child) throw std::invalid_argument("No object to add");
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

TGLBaseSceneObject* TGLBaseSceneObject::Children(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

int TGLBaseSceneObject::Index() const {
  if (parent_ == nullptr) return -1;
  // The position is searched for, not stored, so it stays right when an earlier sibling is freed.
  for (int i = 0; i < parent_->Count(); ++i) {
    if (parent_->children_[static_cast<std::size_t>(i)].get() == this) return i;
  }
  return -1;
}

TGLBaseSceneObject* TGLBaseSceneObject::FindChild(const std::string& name,
                                                  bool ownChildrenOnly) const {
  for (const auto& child : children_) {
    if (child->Name == name) return child.get();
    if (!ownChildrenOnly) {
      // A child's whole subtree is searched before its next sibling, so with duplicate names a
      // grandchild under the first child wins over the second child.
      if (TGLBaseSceneObject* found = child->FindChild(name, false)) return found;
    }
  }
  return nullptr;
}

void TGLBaseSceneObject::Free() {
  if (parent_ == nullptr) throw std::logic_error("The scene root cannot be freed");
  auto& siblings = parent_->children_;
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& sibling) { return sibling.get() == this; });
  if (it == siblings.end()) return;
  // Moved out first so that the sibling list is consistent while the destructors run.
  std::unique_ptr<TGLBaseSceneObject> self = std::move(*it);
  // The slot is already null here; the object and its subtree die when `self` leaves scope, so
  // `this` dangles once the call returns.
  siblings.erase(it);
}

TGLWorld* TGLBaseSceneObject::Scene() const {
  const TGLBaseSceneObject* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  // A detached subtree's top answers with the base OwnerScene, which gives nullptr.
  return top->OwnerScene();
}

// -- Published properties -----------------------------------------------------------------------
void TGLBaseSceneObject::SetRollAngle(float degrees) {
  // Only the change is applied: going from 30 to 45 turns Up by 15 degrees. With a zero Direction
  // the value is stored but Up stays put.
  const float difference = degrees - rollAngle_;
  const float length = glm::length(Direction);
  if (difference != 0.0f && length > 0.0f) {
    const glm::mat4 turn =
        glm::rotate(glm::mat4(1.0f), glm::radians(difference), Direction / length);
    Up = glm::vec3(turn * glm::vec4(Up, 0.0f));
  }
  rollAngle_ = degrees;
}

void TGLBaseSceneObject::Move(float distance) {
  const float length = glm::length(Direction);
  // Dividing by the length makes `distance` independent of it: Direction (0, 0, 2) and distance 3
  // add 3 to z.
  if (length > 0.0f) Position += Direction / length * distance;
}

// -- Transform ----------------------------------------------------------------------------------
glm::mat3 TGLBaseSceneObject::Axes() const {
  glm::vec3 z = Direction;
  if (glm::length(z) <= 0.0f) z = {0.0f, 0.0f, 1.0f};
  z = glm::normalize(z);
  glm::vec3 x = glm::cross(Up, z);
  // A zero Up also lands here; normalizing so short a vector would give unusable axes.
  if (glm::length(x) < 1e-6f) {
    // Up along Direction: any perpendicular will do; prefer one keeping x horizontal.
    x = glm::cross(std::fabs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::mat3(x, y, z);
}

glm::mat4 TGLBaseSceneObject::OrientationScaleMatrix() const {
  const glm::mat3 axes = Axes();
  glm::mat4 m(1.0f);
  // Scaling the columns applies Scale along the object's own axes, before the turn.
  m[0] = glm::vec4(axes[0] * Scale.x, 0.0f);
  m[1] = glm::vec4(axes[1] * Scale.y, 0.0f);
  m[2] = glm::vec4(axes[2] * Scale.z, 0.0f);
  return m;
}

glm::mat4 TGLBaseSceneObject::LocalMatrix() const {
  glm::mat4 m = OrientationScaleMatrix();
  m[3] = glm::vec4(Position, 1.0f);
  return m;
}

glm::mat4 TGLBaseSceneObject::AbsoluteMatrix() const {
  glm::mat4 m = LocalMatrix();
  for (const TGLBaseSceneObject* p = parent_; p != nullptr; p = p->parent_) {
    // Ancestors multiply from the left: a child at x = 1 under an unturned parent at x = 10 with
    // scale 2 ends at x = 12.
    m = p->LocalMatrix() * m;
  }
  return m;
}

TVector3 TGLBaseSceneObject::AbsolutePosition() const { return TVector3(AbsoluteMatrix()[3]); }

// -- Component hooks ----------------------------------------------------------------------------
void TGLBaseSceneObject::DoProgress(const TProgressTimes& times) {
  // Effects go first because the handler may free the object that holds them.
  effects_.DoProgress(times);
  if (!OnProgress) return;
  // The handler may detach itself (OnProgress = nullptr) or free this object while it runs;
  // it is called through a local copy, and nothing of the object is touched afterwards.
  const TGLProgressEvent handler = OnProgress;
  handler(*this, times.deltaTime, times.newTime);
}

void TGLBaseSceneObject::DrawInstances(TRenderContext& ctx, std::span<const glm::mat4> worlds) {
  for (const glm::mat4& world : worlds) {
    ctx.LoadModelMatrix(world);
    Draw(ctx);
  }
}

// -- 3. TGLMaterialObject --------------------------------------------------------------------------
TRenderCategory TGLMaterialObject::RenderCategory() const {
  return Material.IsTransparent() ? rcTransparent : rcOpaque;
}

void TGLMaterialObject::Draw(TRenderContext& ctx) {
  // A named local, so that it outlives the BuildList call.
  const TAppliedMaterial applied(ctx, Material);
  BuildList(ctx);
}

}  // namespace scene
