// gl_proxy.cpp - drawing a master object at the proxy's place.
#include "gl_proxy.h"

namespace scene {

namespace {
// Proxies of proxies are allowed, but a chain that leads back to itself would never end.
constexpr int kMaxProxyDepth = 8;
int proxyDepth = 0;

class TDepthCount {
 public:
  TDepthCount() { ++proxyDepth; }
  ~TDepthCount() { --proxyDepth; }
  TDepthCount(const TDepthCount&) = delete;
  TDepthCount& operator=(const TDepthCount&) = delete;
};

void DrawSubtree(TRenderContext& ctx, TGLBaseSceneObject& object, const glm::mat4& world,
                 bool withChildren) {
  ctx.LoadModelMatrix(world);
  object.Draw(ctx);
  if (!withChildren) return;
  for (int i = 0; i < object.Count(); ++i) {
    TGLBaseSceneObject& child = *object.Children(i);
    if (child.Visible) DrawSubtree(ctx, child, world * child.LocalMatrix(), true);
  }
}

// Whether what DrawSubtree draws of `object` all writes depth (see WritesDepth).
bool SubtreeWritesDepth(const TGLBaseSceneObject& object, bool withChildren) {
  if (object.RenderCategory() != rcNone && !object.WritesDepth()) return false;
  if (!withChildren) return true;
  for (int i = 0; i < object.Count(); ++i) {
    const TGLBaseSceneObject& child = *object.Children(i);
    if (child.Visible && !SubtreeWritesDepth(child, true)) return false;
  }
  return true;
}

bool HasDrawing(const TGLBaseSceneObject& object) {
  if (object.RenderCategory() != rcNone) return true;
  for (int i = 0; i < object.Count(); ++i) {
    if (HasDrawing(*object.Children(i))) return true;
  }
  return false;
}
}  // namespace

TRenderCategory TGLProxyObject::RenderCategory() const {
  const TGLBaseSceneObject* master = MasterObject();
  if (master == nullptr || master == this) return rcNone;
  const TRenderCategory own = master->RenderCategory();
  if (own != rcNone) return own;
  return ProxyOptions.Contains(pooObjects) && HasDrawing(*master) ? rcOpaque : rcNone;
}

bool TGLProxyObject::WritesDepth() const {
  const TGLBaseSceneObject* master = MasterObject();
  if (master == nullptr || master == this || proxyDepth >= kMaxProxyDepth) return true;
  const TDepthCount depth;
  return SubtreeWritesDepth(*master, ProxyOptions.Contains(pooObjects));
}

void TGLProxyObject::Draw(TRenderContext& ctx) {
  TGLBaseSceneObject* master = MasterObject();
  if (master == nullptr || master == this || proxyDepth >= kMaxProxyDepth) return;
  const TDepthCount depth;
  const glm::mat4 own = ctx.ModelMatrix;
  glm::mat4 world = own;
  if (ProxyOptions.Contains(pooTransformation)) world = own * master->OrientationScaleMatrix();
  DrawSubtree(ctx, *master, world, ProxyOptions.Contains(pooObjects));
  ctx.LoadModelMatrix(own);
}

}  // namespace scene
