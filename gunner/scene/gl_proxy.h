// gl_proxy.h - an object that draws another object (its master) at its own place.
//
// Index
//   1. TGLProxyObjectOption - what of the master is reproduced
//   2. TGLProxyObject       - MasterObject, ProxyOptions
#pragma once

#include <cstdint>

#include "gl_scene_object.h"

namespace scene {

// -- 1. TGLProxyObjectOption --------------------------------------------------------------------
enum TGLProxyObjectOption : std::uint8_t {
  pooObjects,        // the master's children are drawn too
  pooTransformation  // the master's own Direction, Up and Scale turn and scale the drawing
};
using TGLProxyObjectOptions = TEnumSet<TGLProxyObjectOption>;

// -- 2. TGLProxyObject --------------------------------------------------------------------------
// Draws the master (through its Draw: its material and geometry) in the proxy's frame,
// turned and scaled by the master's own orientation and scale, but not moved by the master's
// position. The master is drawn even when it is hidden; without a master (or once the master
// is freed) the proxy draws nothing. Masters may be any scene object, including ones that
// other components define later (meshes, actors): the proxy only calls their hooks.
//
// Proxies of one master that follow one another in a pass are drawn as one run: the master
// draws itself at all their places through DrawInstances, so a mesh applies its material
// and sets its arrays up once for the whole row instead of once a copy (gl_proxy.cpp).
class TGLProxyObject : public TGLBaseSceneObject {
 public:
  TGLProxyObjectOptions ProxyOptions{pooObjects, pooTransformation};

  TGLBaseSceneObject* MasterObject() const { return master_.Get(); }
  void SetMasterObject(TGLBaseSceneObject* master) { master_.Set(master); }

  TRenderCategory RenderCategory() const override;
  // True when everything the proxy draws of its master writes depth.
  bool WritesDepth() const override;
  // The master's, carried into the proxy's frame; anywhere when it draws the master's children.
  TDepthBounds DepthBounds() const override;
  void Draw(TRenderContext& ctx) override;
  TGLRunDrawer RunDrawer() const override;

  // Where the master is drawn for a proxy whose world matrix is `own`.
  glm::mat4 MasterWorld(const TGLBaseSceneObject& master, const glm::mat4& own) const;
  // Whether the proxy draws its master alone, without children to follow it.
  bool DrawsMasterAlone(const TGLBaseSceneObject& master) const;

 private:

  TGLObjectRef<TGLBaseSceneObject> master_;
};

}  // namespace scene
