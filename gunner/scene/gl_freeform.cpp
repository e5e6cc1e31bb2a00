// gl_freeform.cpp - the static mesh: loading, scaling and drawing with vertex arrays.
#include "gl_freeform.h"

#include <utility>

namespace scene {

// Loads a mesh, keeps its bounds and buffers in step with it, and draws it singly or as instances.
// Both drawing paths take their material from DrawingMaterial, which prefers the library material
// named by the mesh over the object's own.
void TGLFreeForm::LoadFromFile(const std::string& name) {
  GlsmMesh mesh = LoadGlsmFile(name);
  // Scaling has to precede SetMesh, which computes the bounds from the positions it is given.
  ApplyAutoScaling(mesh, AutoScaling);
  SetMesh(std::move(mesh));
}

void TGLFreeForm::SetMesh(GlsmMesh mesh) {
  mesh_ = std::move(mesh);
  // Marks the buffers stale, as they may still hold the previous mesh's arrays.
  buffers_.Invalidate();
  bounds_ = TDepthBounds::Nowhere();
  for (const glm::vec3& p : mesh_.positions) bounds_.Include(p);
  meshMaterial_.LibMaterialName = mesh_.material;
}

const TGLLibMaterial* TGLFreeForm::MeshLibMaterial() const {
  if (!UseMeshMaterials || mesh_.material.empty() || Material.MaterialLibrary == nullptr) {
    return nullptr;
  }
  return Material.MaterialLibrary->LibMaterialByName(mesh_.material);
}

TRenderCategory TGLFreeForm::RenderCategory() const {
  const TGLLibMaterial* own = MeshLibMaterial();
  // The category must follow the material that will really be drawn, or a transparent mesh
  // material would be sorted by the object's own.
  if (own == nullptr) return TGLMaterialObject::RenderCategory();
  return own->Material.IsTransparent() ? rcTransparent : rcOpaque;
}

const TGLMaterial& TGLFreeForm::DrawingMaterial() {
  if (MeshLibMaterial() == nullptr) return Material;
  // Refreshed on each draw, since Material is open to callers and its library may have been
  // changed after SetMesh.
  meshMaterial_.MaterialLibrary = Material.MaterialLibrary;
  return meshMaterial_;
}

TMeshArrays TGLFreeForm::Arrays() const {
  return TMeshArrays{mesh_.positions, mesh_.normals, mesh_.texCoords, mesh_.indices,
                     BackFaceCulling};
}

void TGLFreeForm::Draw(TRenderContext& ctx) {
  const TAppliedMaterial applied(ctx, DrawingMaterial());
  BuildList(ctx);
}

void TGLFreeForm::BuildList(TRenderContext& ctx) { DrawMeshArrays(ctx, Arrays(), &buffers_); }

void TGLFreeForm::DrawInstances(TRenderContext& ctx, std::span<const glm::mat4> worlds) {
  const TAppliedMaterial applied(ctx, DrawingMaterial());
  DrawMeshInstances(ctx, Arrays(), &buffers_, worlds);
}

}  // namespace scene
