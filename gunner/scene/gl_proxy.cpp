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

TDepthBounds TGLProxyObject::DepthBounds() const {
  const TGLBaseSceneObject* master = MasterObject();
  if (master == nullptr || master == this || proxyDepth >= kMaxProxyDepth) {
    return TDepthBounds::Nowhere();
  }
  if (!DrawsMasterAlone(*master)) return {};
  const TDepthCount depth;
  const TDepthBounds own = master->DepthBounds();
  if (own.Kind != TDepthBounds::dbBox) return own;
  const glm::mat4 frame = MasterWorld(*master, glm::mat4(1.0f));
  TDepthBounds bounds = TDepthBounds::Nowhere();
  for (int i = 0; i < 8; ++i) {
    bounds.Include(glm::vec3(frame * glm::vec4(BoxCorner(own.Min, own.Max, i), 1.0f)));
  }
  return bounds;
}

glm::mat4 TGLProxyObject::MasterWorld(const TGLBaseSceneObject& master,
                                      const glm::mat4& own) const {
  return ProxyOptions.Contains(pooTransformation) ? own * master.OrientationScaleMatrix() : own;
}

bool TGLProxyObject::DrawsMasterAlone(const TGLBaseSceneObject& master) const {
  if (!ProxyOptions.Contains(pooObjects)) return true;
  for (int i = 0; i < master.Count(); ++i) {
    if (master.Children(i)->Visible) return false;
  }
  return true;
}

void TGLProxyObject::Draw(TRenderContext& ctx) {
  TGLBaseSceneObject* master = MasterObject();
  if (master == nullptr || master == this || proxyDepth >= kMaxProxyDepth) return;
  const TDepthCount depth;
  const glm::mat4 own = ctx.ModelMatrix;
  DrawSubtree(ctx, *master, MasterWorld(*master, own), ProxyOptions.Contains(pooObjects));
  ctx.LoadModelMatrix(own);
}

// A run of proxies. Consecutive proxies that draw the same master alone hand it all their
// places at once; the master's DrawInstances then draws exactly what each proxy's Draw would
// have, in the same order, with its state set once (a mesh's material is some forty calls,
// its arrays a dozen more, against three for each further copy). A proxy that also draws
// the master's children, or has no master, draws itself as before.
namespace {
void DrawProxyRun(TRenderContext& ctx, std::span<const TGLRunEntry> run) {
  std::vector<glm::mat4> worlds;
  for (std::size_t first = 0; first < run.size();) {
    // Only proxies answer this drawer, so every object of the run is one.
    const auto& proxy = static_cast<const TGLProxyObject&>(*run[first].object);
    TGLBaseSceneObject* master = proxy.MasterObject();
    const auto alone = [&](std::size_t i) {
      const auto& p = static_cast<const TGLProxyObject&>(*run[i].object);
      return master != nullptr && p.MasterObject() == master && master != &p &&
             proxyDepth < kMaxProxyDepth && p.DrawsMasterAlone(*master);
    };
    if (!alone(first)) {
      ctx.LoadModelMatrix(run[first].world);
      run[first].object->Draw(ctx);
      ++first;
      continue;
    }
    worlds.clear();
    std::size_t next = first;
    for (; next < run.size() && alone(next); ++next) {
      const auto& p = static_cast<const TGLProxyObject&>(*run[next].object);
      worlds.push_back(p.MasterWorld(*master, run[next].world));
    }
    const TDepthCount depth;
    master->DrawInstances(ctx, worlds);
    first = next;
  }
}
}  // namespace

TGLRunDrawer TGLProxyObject::RunDrawer() const { return DrawProxyRun; }

}  // namespace scene
