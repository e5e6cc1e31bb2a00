// gl_world.h - the scene: its ordered object tree, its progress pass and its drawing passes.
//
// Index
//   1. TGLWorld - object tree root, find by name, Progress, Render, attached viewers
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gl_render_context.h"
#include "gl_scene_object.h"
#include "gl_types.h"

namespace scene {

class TGLViewer;

// -- 1. TGLWorld --------------------------------------------------------------------------------
class TGLWorld {
 public:
  TGLWorld();
  ~TGLWorld();
  TGLWorld(const TGLWorld&) = delete;
  TGLWorld& operator=(const TGLWorld&) = delete;

  // The root of the tree: top-level objects are its children (Objects().AddNewChild<T>()).
  TGLBaseSceneObject& Objects();
  const TGLBaseSceneObject& Objects() const;
  // The first object of that name anywhere in the tree (depth first, tree order).
  TGLBaseSceneObject* FindSceneObject(const std::string& name) const;

  // The objects' own progress: every object in tree order (parent before its children)
  // runs its effects and then its OnProgress.
  void Progress(double deltaTime, double newTime);

  // Draws the tree with the camera already in ctx (Projection, View, EyePosition) and the
  // matrices loaded. Passes: background, opaque, transparent (farthest first), last, then
  // the overlay in window pixels. Every pass puts back the state it changed.
  void Render(TRenderContext& ctx);

  // Viewers showing this scene; the cadencer renders them once per step.
  void AttachViewer(TGLViewer* viewer);
  void DetachViewer(TGLViewer* viewer);
  const std::vector<TGLViewer*>& Viewers() const { return viewers_; }

 private:
  class TRoot;
  std::unique_ptr<TRoot> root_;
  std::vector<TGLViewer*> viewers_;
};

}  // namespace scene
