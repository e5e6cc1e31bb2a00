// gl_world.h - the scene: its ordered object tree, its progress pass and its drawing passes.
//
// The world knows nothing of the windows that show it: whoever shows it listens for redraws
// (ListenForRedraw), and the cadencer asks for one after every step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gl_render_context.h"
#include "gl_scene_object.h"
#include "gl_types.h"

namespace scene {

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

  // Redraw listeners: a view showing this scene registers what to do when a new frame is
  // due and keeps the handle; the listener is dropped when the handle goes.
  using TRedrawHandle = std::shared_ptr<std::function<void()>>;
  [[nodiscard]] TRedrawHandle ListenForRedraw(std::function<void()> redraw);
  // Calls every live listener in the order they registered; false when nothing shows the
  // scene (no listener is left).
  bool RequestRedraw();
  int RedrawListenerCount() const;

 private:
  class TRoot;
  std::unique_ptr<TRoot> root_;
  std::vector<std::weak_ptr<std::function<void()>>> redrawListeners_;
};

}  // namespace scene
