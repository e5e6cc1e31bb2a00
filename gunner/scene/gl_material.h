// gl_material.h - materials and the material library.
//
// Index
//   1. Enumerations        - blending modes, material options
//   2. TGLFaceProperties   - the colours of one face side
//   3. TGLMaterial         - colours, blending, options, texture; or a library material
//   4. TGLLibMaterial      - a named library material with texture scale, offset, 2nd texture
//   5. TGLMaterialLibrary  - the ordered list of library materials and the texture search
//   6. TAppliedMaterial    - RAII: a material applied for one drawing pass
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gl_render_context.h"
#include "gl_state.h"
#include "gl_texture.h"
#include "gl_types.h"

namespace scene {

class TGLMaterialLibrary;
class TGLLibMaterial;

// -- 1. Enumerations ----------------------------------------------------------------------------
enum TGLBlendingMode : std::uint8_t {
  bmOpaque,        // no blending
  bmTransparency,  // source alpha over what is drawn
  bmAdditive       // source colour times alpha added to what is drawn
};
enum TMaterialOption : std::uint8_t { moIgnoreFog, moNoLighting };
using TMaterialOptions = TEnumSet<TMaterialOption>;

// -- 2. TGLFaceProperties -----------------------------------------------------------------------
struct TGLFaceProperties {
  TColor Ambient{0.2f, 0.2f, 0.2f, 1.0f};
  TColor Diffuse{0.8f, 0.8f, 0.8f, 1.0f};
  TColor Emission{0.0f, 0.0f, 0.0f, 1.0f};
  TColor Specular{0.0f, 0.0f, 0.0f, 1.0f};
  float Shininess = 0.0f;
};

// -- 3. TGLMaterial -----------------------------------------------------------------------------
// An object's material. When MaterialLibrary and LibMaterialName name an existing library
// material, that material is used and the fields below are ignored. Without lighting (the
// viewer's buffer or moNoLighting) the front diffuse colour is the drawing colour.
class TGLMaterial {
 public:
  TGLFaceProperties FrontProperties;
  TGLFaceProperties BackProperties;
  TGLBlendingMode BlendingMode = bmOpaque;
  TMaterialOptions MaterialOptions;
  TGLTexture Texture;

  TGLMaterialLibrary* MaterialLibrary = nullptr;
  std::string LibMaterialName;

  // The library material this material refers to, or nullptr.
  TGLLibMaterial* LibMaterial() const;
  // The blending actually used (the library material's when there is one).
  TGLBlendingMode EffectiveBlending() const;
  bool IsTransparent() const { return EffectiveBlending() != bmOpaque; }
  // Makes the textures that applying the material would bind ready in the current context
  // (uploaded, parameters set) without changing any drawing state.
  void PrepareTextures(const TGLCapabilities& caps) const;
};

// -- 4. TGLLibMaterial --------------------------------------------------------------------------
class TGLLibMaterial {
 public:
  explicit TGLLibMaterial(TGLMaterialLibrary& library);
  TGLLibMaterial(const TGLLibMaterial&) = delete;
  TGLLibMaterial& operator=(const TGLLibMaterial&) = delete;

  std::string Name;
  TGLMaterial Material;
  // The texture matrix maps a surface coordinate t to t * TextureScale + TextureOffset.
  TVector3 TextureOffset{0.0f, 0.0f, 0.0f};
  TVector3 TextureScale{1.0f, 1.0f, 1.0f};
  glm::mat4 TextureMatrix() const;
  // A library material of the same library whose texture is layered over this one's (on the
  // second texture unit, combined by its blending: additive adds, otherwise its texture mode).
  std::string Texture2Name;
  int Tag = 0;

  TGLMaterialLibrary& Library() const { return *library_; }
  // Copies everything but the name: material and texture settings, picture, texture offset
  // and scale, second-texture name and tag. The copy's picture then loads through this
  // material's library.
  void Assign(const TGLLibMaterial& source);

 private:
  TGLMaterialLibrary* library_;
};

// -- 5. TGLMaterialLibrary ----------------------------------------------------------------------
class TGLMaterialLibrary : public TGLTextureFileResolver {
 public:
  TGLMaterialLibrary() = default;
  TGLMaterialLibrary(const TGLMaterialLibrary&) = delete;
  TGLMaterialLibrary& operator=(const TGLMaterialLibrary&) = delete;

  // Folders searched for image files, separated by ";" ("textures", "a;b\c").
  std::string TexturePaths;

  int Count() const { return static_cast<int>(materials_.size()); }
  TGLLibMaterial& Materials(int index) const;  // throws std::out_of_range
  // Appends an empty material (no name, texture disabled).
  TGLLibMaterial& Add();
  // Appends a material named `name` whose texture is enabled (modulate, linear
  // magnification, linear-mipmap-linear minification) with the picture of `fileName` loaded
  // through the search path. The picture is read first: when it cannot be, nothing is added.
  TGLLibMaterial& AddTextureMaterial(const std::string& name, const std::string& fileName);
  // The same material with no picture (it draws in its colour until one is assigned).
  TGLLibMaterial& AddTextureMaterial(const std::string& name);
  // The first material of that name, or nullptr.
  TGLLibMaterial* LibMaterialByName(const std::string& name) const;

  // A name with no ":" that does not begin with "\" (or "/") is looked for under each
  // TexturePaths entry in turn (trimmed, "\" appended when missing); the first entry under
  // which the file exists wins. Otherwise the name is used as it is, relative to the working
  // directory. "\" separators become "/" in the result.
  std::string ResolveTexturePath(const std::string& fileName) const override;

 private:
  std::vector<std::unique_ptr<TGLLibMaterial>> materials_;
};

// -- 6. TAppliedMaterial ------------------------------------------------------------------------
// Applies a material (colours, lighting, blending, texture with its matrix and mapping, the
// second texture) for the lifetime of the object and puts every changed state back when it
// ends. Geometry drawn meanwhile gives texture coordinates through TRenderContext::TexCoord.
class TAppliedMaterial {
 public:
  TAppliedMaterial(TRenderContext& ctx, const TGLMaterial& material);
  ~TAppliedMaterial();
  TAppliedMaterial(const TAppliedMaterial&) = delete;
  TAppliedMaterial& operator=(const TAppliedMaterial&) = delete;

 private:
  TRenderContext& ctx_;
  int savedLayers_;
  unsigned savedGenerated_;
  bool savedNormalsUsed_;
  TGLAttribGuard attribs_;
  std::optional<TGLTextureUnitGuard> unit0_;
  std::optional<TGLTextureUnitGuard> unit1_;
};

}  // namespace scene
