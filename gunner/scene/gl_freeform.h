// gl_freeform.h - a static triangle mesh loaded from the game's mesh file.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "gl_mesh_arrays.h"
#include "gl_scene_object.h"
#include "glsm.h"

namespace scene {

// Draws its mesh in its local frame with vertex arrays: positions, normals (for lighting and
// sphere-mapped second textures) and texture coordinates on every texture unit the material
// layers. Through a proxy it draws the same mesh at the proxy's place. The arrays are kept in
// buffer objects, filled again after the mesh changes (gl_mesh_arrays.h).
//
// A mesh file holds solids wound counter-clockwise seen from outside, so back faces are
// culled (BackFaceCulling). Only sub-pixel slivers can differ from drawing both sides: a
// part thinner than a pixel may cover a pixel centre with its far side only.
//
// Material: with UseMeshMaterials set and a mesh that names a material, the library material
// of that name in Material.MaterialLibrary is used when there is one; in every other case
// the object's own Material (itself usually a library reference, as the ships' "Ship").
class TGLFreeForm : public TGLMaterialObject {
 public:
  // Applied to the positions of every mesh loaded afterwards (glsm.h, ApplyAutoScaling).
  glm::vec3 AutoScaling{1.0f, 1.0f, 1.0f};
  bool UseMeshMaterials = true;
  bool BackFaceCulling = true;

  // Replaces the mesh with the file's ("models\ship.glsm", folders separated by '\'), then
  // scales it by AutoScaling. Throws ModelFileError ("File not found: \"models\\ship.glsm\"",
  // "Cannot open file models\ship.glsm") or ModelFormatError; a failed load keeps the old mesh.
  void LoadFromFile(const std::string& name);
  // Replaces the mesh with one already in memory (not scaled).
  void SetMesh(GlsmMesh mesh);
  const GlsmMesh& Mesh() const { return mesh_; }

  TRenderCategory RenderCategory() const override;
  void Draw(TRenderContext& ctx) override;
  void BuildList(TRenderContext& ctx) override;
  // The material applied once, the arrays set up once, the mesh drawn in every frame.
  void DrawInstances(TRenderContext& ctx, std::span<const glm::mat4> worlds) override;
  // The box around the mesh's vertices.
  TDepthBounds DepthBounds() const override { return bounds_; }

 private:
  // The material the mesh is drawn with (see above).
  const TGLMaterial& DrawingMaterial();
  TMeshArrays Arrays() const;
  // The library material the mesh names, when UseMeshMaterials lets it be used; else nullptr.
  const TGLLibMaterial* MeshLibMaterial() const;

  GlsmMesh mesh_;
  TMeshBuffers buffers_;
  TDepthBounds bounds_ = TDepthBounds::Nowhere();
  TGLMaterial meshMaterial_;  // a library reference to the mesh's own material name
};

}  // namespace scene
