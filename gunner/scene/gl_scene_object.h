// gl_scene_object.h - the base of every object in the scene tree.
//
// Index
//   1. TGLObjectRef         - a reference that reads nullptr once its object is freed
//   2. TGLBaseSceneObject   - tree, published properties, transform, component hooks
//   3. TGLMaterialObject       - an object drawn with a material
//
// Orientation: an object's local z axis is its Direction, its local y axis its Up, and its
// local x axis Up x Direction (so the frame is right-handed). Children are placed in their
// parent's local frame: an object's absolute matrix is its parent's absolute matrix times
// translate(Position) * axes * scale(Scale). Direction and Up need not be unit or exactly
// perpendicular: the axes are rebuilt from them (Direction wins, Up is made perpendicular).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gl_effects.h"
#include "gl_material.h"
#include "gl_render_context.h"
#include "gl_types.h"

namespace scene {

class TGLWorld;
class TGLBaseSceneObject;

// -- 1. TGLObjectRef ----------------------------------------------------------------------------
// Links between components (a proxy's master, a navigator's moving object, a viewer's
// camera) are not ownership. Each object carries a life token; a TGLObjectRef watches it, so
// a link to a freed object reads as nullptr instead of dangling.
template <class T>
class TGLObjectRef {
 public:
  TGLObjectRef() = default;
  TGLObjectRef(T* object) { Set(object); }  // NOLINT: implicit like a plain pointer
  void Set(T* object) {
    object_ = object;
    token_ = object != nullptr ? object->LifeToken() : std::weak_ptr<void>();
  }
  T* Get() const { return token_.expired() ? nullptr : object_; }

 private:
  T* object_ = nullptr;
  std::weak_ptr<void> token_;
};

// A run of one drawing pass: objects that follow one another in the pass's order and answer
// the same drawer, each with its world matrix, handed together to that drawer (see
// TGLBaseSceneObject::RunDrawer).
struct TGLRunEntry {
  TGLBaseSceneObject* object;
  glm::mat4 world;
};
using TGLRunDrawer = void (*)(TRenderContext& ctx, std::span<const TGLRunEntry> run);

// Where an object's drawing may write depth: nowhere, anywhere (not known), or inside a box
// of its local frame (TGLBaseSceneObject::DepthBounds).
struct TDepthBounds {
  enum TKind { dbNowhere, dbAnywhere, dbBox };
  TKind Kind = dbAnywhere;
  glm::vec3 Min{0.0f};
  glm::vec3 Max{0.0f};
  static TDepthBounds Nowhere() { return {dbNowhere, {}, {}}; }
  static TDepthBounds Box(const glm::vec3& min, const glm::vec3& max) { return {dbBox, min, max}; }
  // Grows a box (or makes one of nowhere) to hold `p`.
  void Include(const glm::vec3& p) {
    if (Kind != dbBox) {
      *this = Box(p, p);
      return;
    }
    Min = glm::min(Min, p);
    Max = glm::max(Max, p);
  }
};

using TGLProgressEvent =
    std::function<void(TGLBaseSceneObject& sender, double deltaTime, double newTime)>;

// -- 2. TGLBaseSceneObject ----------------------------------------------------------------------
class TGLBaseSceneObject {
 public:
  TGLBaseSceneObject();
  virtual ~TGLBaseSceneObject();
  TGLBaseSceneObject(const TGLBaseSceneObject&) = delete;
  TGLBaseSceneObject& operator=(const TGLBaseSceneObject&) = delete;

  // Tree ---------------------------------------------------------------------------------------
  // Appends a new object of class T (made from `args`) as the last child and returns it,
  // owned by this object.
  template <class T, class... Args>
  T* AddNewChild(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = child.get();
    AddChild(std::move(child));
    return raw;
  }
  TGLBaseSceneObject* AddChild(std::unique_ptr<TGLBaseSceneObject> child);
  int Count() const { return static_cast<int>(children_.size()); }
  // The child at `index`, or nullptr outside 0..Count()-1.
  TGLBaseSceneObject* Children(int index) const;
  TGLBaseSceneObject* Parent() const { return parent_; }
  int Index() const;  // position among the parent's children, -1 without a parent
  // The first object named `name` among the children (and, unless ownChildrenOnly, their
  // descendants, depth first in tree order).
  TGLBaseSceneObject* FindChild(const std::string& name, bool ownChildrenOnly = false) const;
  // Removes the object and its children from the scene and destroys them. The object must
  // not be used afterwards. A progress handler may free its own object.
  void Free();
  // The scene whose tree holds this object, or nullptr while it is not in one.
  TGLWorld* Scene() const;

  // Published properties -----------------------------------------------------------------------
  std::string Name;
  TVector3 Position{0.0f, 0.0f, 0.0f};
  TVector3 Direction{0.0f, 0.0f, 1.0f};
  TVector3 Up{0.0f, 1.0f, 0.0f};
  TVector3 Scale{1.0f, 1.0f, 1.0f};
  bool Visible = true;  // a hidden object is not drawn, nor are its children
  int Tag = 0;
  float TagFloat = 0.0f;
  std::string Hint;
  // Raised once per cadencer step (see TGLWorld::Progress).
  TGLProgressEvent OnProgress;
  TGLEffects& Effects() { return effects_; }
  const TGLEffects& Effects() const { return effects_; }

  // Setting the roll angle turns Up about Direction by the difference (degrees,
  // right-handed about Direction) and stores the value; reading returns the stored value.
  float RollAngle() const { return rollAngle_; }
  void SetRollAngle(float degrees);
  // Moves the object along its own Direction: Position += Direction * distance.
  void Move(float distance);

  // Transform ----------------------------------------------------------------------------------
  glm::mat4 LocalMatrix() const;
  // LocalMatrix without the translation: the object's own turn and scale.
  glm::mat4 OrientationScaleMatrix() const;
  glm::mat4 AbsoluteMatrix() const;
  TVector3 AbsolutePosition() const;
  // Unit axes (x = Up x Direction, y, z = Direction) rebuilt from Direction and Up.
  glm::mat3 Axes() const;

  // Component hooks ----------------------------------------------------------------------------
  // The pass the object draws in; rcNone draws nothing (children are still visited).
  virtual TRenderCategory RenderCategory() const { return rcNone; }
  // Whether drawing the object writes depth wherever it colours a pixel. The world draws the
  // sky after the opaque objects only while every one of them does (see TGLWorld::Render).
  virtual bool WritesDepth() const { return true; }
  // Where the object's last Draw (or BuildList) may have written depth, in its local frame.
  // Anywhere unless a component knows better; the lens flare asks the depth buffer about the
  // sun only where some object may have written (TRenderContext::DepthWritten).
  virtual TDepthBounds DepthBounds() const { return {}; }
  // Objects that draw better together with their like answer one drawer (sky boxes: cloud
  // layers join the faces' pass; proxies of one master: its state is set once); in every
  // pass the world hands each run of consecutive objects answering the same drawer to it
  // instead of calling their Draw. nullptr: drawn alone.
  virtual TGLRunDrawer RunDrawer() const { return nullptr; }
  // Draws the object with its material: TGLMaterialObject applies the material around
  // BuildList. The modelview matrix holds View * ModelMatrix on entry.
  virtual void Draw(TRenderContext& ctx) { BuildList(ctx); }
  // Draws the object's geometry in its local frame (a proxy draws its master through it).
  virtual void BuildList(TRenderContext& ctx) { (void)ctx; }
  // Draws the object once in each of the frames `worlds`, as loading each into the context
  // and calling Draw would. Objects whose state can be set once for all the copies (the
  // free form: material and arrays) override it; a run of proxies of one master calls it.
  virtual void DrawInstances(TRenderContext& ctx, std::span<const glm::mat4> worlds);
  // One cadencer step for this object alone: its effects, then OnProgress. Overrides that
  // age something over time call the inherited one.
  virtual void DoProgress(const TProgressTimes& times);

  std::weak_ptr<void> LifeToken() const { return lifeToken_; }

 protected:
  // The root object overrides this to name its scene.
  virtual TGLWorld* OwnerScene() const { return nullptr; }

 private:
  TGLBaseSceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<TGLBaseSceneObject>> children_;
  TGLEffects effects_{*this};
  float rollAngle_ = 0.0f;
  std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

// -- 3. TGLMaterialObject --------------------------------------------------------------------------
class TGLMaterialObject : public TGLBaseSceneObject {
 public:
  TGLMaterial Material;

  // Opaque unless the (library) material blends.
  TRenderCategory RenderCategory() const override;
  void Draw(TRenderContext& ctx) override;
};

}  // namespace scene
