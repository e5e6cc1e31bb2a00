// gl_world.cpp - the scene tree's progress and drawing passes.
#include "gl_world.h"

#include <algorithm>
#include <utility>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "gl_state.h"

namespace scene {

class TGLWorld::TRoot : public TGLBaseSceneObject {
 public:
  explicit TRoot(TGLWorld& world) : world_(world) { Name = "Scene root"; }

 protected:
  TGLWorld* OwnerScene() const override { return &world_; }

 private:
  TGLWorld& world_;
};

TGLWorld::TGLWorld() : root_(std::make_unique<TRoot>(*this)) {}
TGLWorld::~TGLWorld() = default;

TGLBaseSceneObject& TGLWorld::Objects() { return *root_; }
const TGLBaseSceneObject& TGLWorld::Objects() const { return *root_; }

TGLBaseSceneObject* TGLWorld::FindSceneObject(const std::string& name) const {
  return root_->FindChild(name, false);
}

// -- Progress -----------------------------------------------------------------------------------
namespace {
// Children are walked by position and the count is read again after every call, because a
// handler may free its own object (the next sibling then takes its position) or add objects.
void ProgressChildren(TGLBaseSceneObject& parent, const TProgressTimes& times) {
  for (int i = 0; i < parent.Count();) {
    TGLBaseSceneObject* child = parent.Children(i);
    const std::weak_ptr<void> alive = child->LifeToken();
    child->DoProgress(times);
    if (alive.expired()) continue;
    ProgressChildren(*child, times);
    ++i;
  }
}
}  // namespace

void TGLWorld::Progress(double deltaTime, double newTime) {
  ProgressChildren(*root_, TProgressTimes{deltaTime, newTime});
}

// -- Render -------------------------------------------------------------------------------------
namespace {
struct TDrawEntry {
  TGLBaseSceneObject* object;
  glm::mat4 world;
  float distance;  // from the eye, for the transparent pass
};

struct TDrawLists {
  std::vector<TDrawEntry> background, opaque, transparent, last, overlay;
};

void Collect(TGLBaseSceneObject& parent, const glm::mat4& parentWorld, const glm::vec3& eye,
             TDrawLists& lists) {
  for (int i = 0; i < parent.Count(); ++i) {
    TGLBaseSceneObject& child = *parent.Children(i);
    if (!child.Visible) continue;
    const glm::mat4 world = parentWorld * child.LocalMatrix();
    const TDrawEntry entry{&child, world, glm::length(glm::vec3(world[3]) - eye)};
    switch (child.RenderCategory()) {
      case rcNone:
        break;
      case rcBackground:
        lists.background.push_back(entry);
        break;
      case rcOpaque:
        lists.opaque.push_back(entry);
        break;
      case rcTransparent:
        lists.transparent.push_back(entry);
        break;
      case rcLast:
        lists.last.push_back(entry);
        break;
      case rcOverlay:
        lists.overlay.push_back(entry);
        break;
    }
    Collect(child, world, eye, lists);
  }
}

// Adds where the object just drawn may have written depth to the frame's footprint.
void NoteDepthWritten(TRenderContext& ctx, const TGLBaseSceneObject& object,
                      const glm::mat4& world) {
  const TDepthBounds bounds = object.DepthBounds();
  switch (bounds.Kind) {
    case TDepthBounds::dbNowhere:
      return;
    case TDepthBounds::dbAnywhere:
      ctx.DepthWritten.AddEverywhere();
      return;
    case TDepthBounds::dbBox:
      ctx.DepthWritten.AddBox(bounds.Min, bounds.Max, ctx.Projection * ctx.View * world,
                              ctx.ViewportWidth, ctx.ViewportHeight);
      return;
  }
}

// One pass: objects that follow one another and answer the same run drawer are handed over
// together (sky boxes, so that cloud layers can join the pass of the faces beneath them;
// proxies, so that their master sets its state once); the others draw alone.
void DrawList(TRenderContext& ctx, const std::vector<TDrawEntry>& list) {
  std::vector<TGLRunEntry> run;
  TGLRunDrawer runDrawer = nullptr;
  const auto drawRun = [&] {
    if (run.empty()) return;
    runDrawer(ctx, run);
    for (const TGLRunEntry& entry : run) NoteDepthWritten(ctx, *entry.object, entry.world);
    run.clear();
  };
  for (const TDrawEntry& entry : list) {
    if (const TGLRunDrawer drawer = entry.object->RunDrawer()) {
      if (drawer != runDrawer) drawRun();
      runDrawer = drawer;
      run.push_back({entry.object, entry.world});
      continue;
    }
    drawRun();
    ctx.LoadModelMatrix(entry.world);
    entry.object->Draw(ctx);
    NoteDepthWritten(ctx, *entry.object, entry.world);
  }
  drawRun();
}
}  // namespace

// The sky behind the opaque objects.
//
// The sky boxes fill the whole view, and most of what they fill is then painted over: the
// sea, the ships and the launcher cover a third of the picture or more. On a software
// rasterizer every one of those sky pixels is paid for - a filtered texture read per face
// pixel and one more per cloud layer - so the sky is drawn after the opaque objects instead,
// with the depth test on and every sky fragment placed exactly at the far end of the depth
// range (TGLSkyBox::Draw). Depth was cleared to the far end, and an opaque surface can only
// have lowered it (the scene's test is "less"), so the sky now fills exactly the pixels it
// used to show through: the same picture, while the rasterizer skips the covered blocks
// before it reads any texture.
//
// That holds only while every opaque object writes depth where it draws. One that does not
// (a plane or sprite with NoZWrite) would be painted over, so then the sky goes first, as
// the tree order says.
//
// For the same reason the opaque objects are then drawn nearest first (by the distance of
// their origin; ties in tree order). With every one of them writing depth, their order does
// not change the picture - only which of two surfaces at exactly the same depth shows - but
// drawn after the launcher, the sea and the ships skip the blocks it covers before reading a
// texture for them. With an object that writes no depth, the tree order is the painter's
// order, and it is kept.
void TGLWorld::Render(TRenderContext& ctx) {
  TDrawLists lists;
  Collect(*root_, glm::mat4(1.0f), ctx.EyePosition, lists);
  // Farthest first, so nearer transparent surfaces blend over farther ones; equal distances
  // keep tree order.
  std::stable_sort(
      lists.transparent.begin(), lists.transparent.end(),
      [](const TDrawEntry& a, const TDrawEntry& b) { return a.distance > b.distance; });

  {
    const TGLMatrixGuard modelView(GL_MODELVIEW);
    const bool skyAfterOpaque =
        std::all_of(lists.opaque.begin(), lists.opaque.end(),
                    [](const TDrawEntry& entry) { return entry.object->WritesDepth(); });
    if (skyAfterOpaque) {
      std::stable_sort(
          lists.opaque.begin(), lists.opaque.end(),
          [](const TDrawEntry& a, const TDrawEntry& b) { return a.distance < b.distance; });
    } else {
      DrawList(ctx, lists.background);
    }
    DrawList(ctx, lists.opaque);
    if (skyAfterOpaque) {
      ctx.BackgroundAfterOpaque = true;
      DrawList(ctx, lists.background);
      ctx.BackgroundAfterOpaque = false;
    }
    DrawList(ctx, lists.transparent);
    DrawList(ctx, lists.last);
  }
  if (lists.overlay.empty()) return;

  // The overlay: window pixels with y downward, over everything drawn so far.
  const TGLAttribGuard attribs(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  const TGLMatrixGuard projection(GL_PROJECTION);
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(ctx.ViewportWidth),
                                      static_cast<float>(ctx.ViewportHeight), 0.0f, -1.0f, 1.0f);
  glLoadMatrixf(glm::value_ptr(pixels));
  const TGLMatrixGuard modelView(GL_MODELVIEW);
  const glm::mat4 savedView = ctx.View;
  ctx.View = glm::mat4(1.0f);
  ctx.InOverlay = true;
  for (const TDrawEntry& entry : lists.overlay) {
    ctx.LoadModelMatrix(glm::mat4(1.0f));
    entry.object->Draw(ctx);
  }
  ctx.InOverlay = false;
  ctx.View = savedView;
}

// -- Redraw listeners ---------------------------------------------------------------------------
TGLWorld::TRedrawHandle TGLWorld::ListenForRedraw(std::function<void()> redraw) {
  auto handle = std::make_shared<std::function<void()>>(std::move(redraw));
  redrawListeners_.push_back(handle);
  return handle;
}

bool TGLWorld::RequestRedraw() {
  std::erase_if(redrawListeners_, [](const auto& listener) { return listener.expired(); });
  // Copied: a listener may register or drop another while it runs.
  const auto listeners = redrawListeners_;
  for (const auto& listener : listeners) {
    if (const auto redraw = listener.lock(); redraw && *redraw) (*redraw)();
  }
  return !listeners.empty();
}

int TGLWorld::RedrawListenerCount() const {
  return static_cast<int>(std::count_if(redrawListeners_.begin(), redrawListeners_.end(),
                                        [](const auto& listener) { return !listener.expired(); }));
}

}  // namespace scene
