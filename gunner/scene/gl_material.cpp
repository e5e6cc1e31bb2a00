// gl_material.cpp - materials, the library and applying a material for drawing.
#include "gl_material.h"

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace scene {

// -- 3. TGLMaterial -----------------------------------------------------------------------------
TGLLibMaterial* TGLMaterial::LibMaterial() const {
  // The name is looked up afresh on each call and no pointer is kept, so renaming a library
  // material or changing LibMaterialName takes effect at the next use. A name that matches nothing
  // gives nullptr, and the callers then fall back to the material's own fields.
  if (MaterialLibrary == nullptr || LibMaterialName.empty()) return nullptr;
  return MaterialLibrary->LibMaterialByName(LibMaterialName);
}

namespace {
// The library material whose texture goes on the second unit, when there is one.
const TGLLibMaterial* SecondLayer(const TGLLibMaterial* lib) {
  if (lib == nullptr || lib->Texture2Name.empty()) return nullptr;
  const TGLLibMaterial* second = lib->Library().LibMaterialByName(lib->Texture2Name);
  // A material that names itself as its second texture counts as having none, so the same picture
  // is not layered over itself.
  return second != lib ? second : nullptr;
}
}  // namespace

// Makes the same choices as the TAppliedMaterial constructor: the library material replaces this
// one, and the second texture is reached only when the first has a name and multitexturing exists.
// A change to one must be made in the other, or a texture would first be prepared in the middle of
// drawing.
void TGLMaterial::PrepareTextures(const TGLCapabilities& caps) const {
  const TGLLibMaterial* lib = LibMaterial();
  const TGLMaterial& m = lib != nullptr ? lib->Material : *this;
  if (m.Texture.Prepare(caps) == 0 || !caps.Multitexture) return;
  if (const TGLLibMaterial* second = SecondLayer(lib)) second->Material.Texture.Prepare(caps);
}

TGLBlendingMode TGLMaterial::EffectiveBlending() const {
  const TGLLibMaterial* lib = LibMaterial();
  return lib != nullptr ? lib->Material.BlendingMode : BlendingMode;
}

// -- 4. TGLLibMaterial --------------------------------------------------------------------------
TGLLibMaterial::TGLLibMaterial(TGLMaterialLibrary& library) : library_(&library) {
  Material.Texture.Image.SetResolver(library_);
}

glm::mat4 TGLLibMaterial::TextureMatrix() const {
  // The right-hand factor acts first, so the scale does not touch the offset. With scale 2 and
  // offset 0.25, t = 0.5 becomes 1.25; the opposite order would give 1.5.
  return glm::translate(glm::mat4(1.0f), TextureOffset) * glm::scale(glm::mat4(1.0f), TextureScale);
}

void TGLLibMaterial::Assign(const TGLLibMaterial& source) {
  if (&source == this) return;
  Material = source.Material;
  // Has to come after the copy of Material, so that this library is the resolver whatever the
  // assignment left there.
  Material.Texture.Image.SetResolver(library_);
  TextureOffset = source.TextureOffset;
  TextureScale = source.TextureScale;
  Texture2Name = source.Texture2Name;
  Tag = source.Tag;
}

// -- 5. TGLMaterialLibrary ----------------------------------------------------------------------
TGLLibMaterial& TGLMaterialLibrary::Materials(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Material index out of range");
  return *materials_[static_cast<std::size_t>(index)];
}

TGLLibMaterial& TGLMaterialLibrary::Add() {
  // Each material has its own allocation, so references handed out earlier stay valid when the
  // vector grows.
  materials_.push_back(std::make_unique<TGLLibMaterial>(*this));
  return *materials_.back();
}

TGLLibMaterial& TGLMaterialLibrary::AddTextureMaterial(const std::string& name,
                                                       const std::string& fileName) {
  TGLPicture picture;
  // This picture does not belong to a library material yet, so it needs the resolver set by hand
  // to search TexturePaths.
  picture.SetResolver(this);
  picture.LoadFromFile(fileName);
  TGLLibMaterial& material = AddTextureMaterial(name);
  material.Material.Texture.Image.Assign(picture.Image());
  return material;
}

TGLLibMaterial& TGLMaterialLibrary::AddTextureMaterial(const std::string& name) {
  TGLLibMaterial& material = Add();
  material.Name = name;
  TGLTexture& texture = material.Material.Texture;
  texture.Disabled = false;
  texture.TextureMode = tmModulate;
  texture.MagFilter = maLinear;
  texture.MinFilter = miLinearMipmapLinear;
  return material;
}

TGLLibMaterial* TGLMaterialLibrary::LibMaterialByName(const std::string& name) const {
  // Searches in the order of adding. With duplicate names the later material cannot be reached by
  // name, only by index.
  for (const auto& material : materials_) {
    if (material->Name == name) return material.get();
  }
  return nullptr;
}

namespace {
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}
}  // namespace

std::string TGLMaterialLibrary::ResolveTexturePath(const std::string& fileName) const {
  const bool absolute = fileName.find(':') != std::string::npos ||
                        (!fileName.empty() && (fileName[0] == '\\' || fileName[0] == '/'));
  if (!absolute) {
    std::size_t start = 0;
    // At the last entry end is the string's size, so start becomes size + 1 and the loop stops.
    // For "a;b" (size 3) start runs 0, 2, 4. An empty string gives one empty entry, which is
    // skipped.
    while (start <= TexturePaths.size()) {
      std::size_t end = TexturePaths.find(';', start);
      if (end == std::string::npos) end = TexturePaths.size();
      std::string entry = Trimmed(TexturePaths.substr(start, end - start));
      // Advances before the empty-entry test, since the continue below would otherwise repeat the
      // same entry forever.
      start = end + 1;
      if (entry.empty()) continue;
      if (entry.back() != '\\' && entry.back() != '/') entry += '\\';
      const std::string candidate = NativeFileName(entry + fileName);
      std::error_code error;
      // The error_code form does not throw on a file system error, so a folder that cannot be
      // examined counts as not holding the file and the search goes on.
      if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
  }
  // Also reached when no entry holds the file: the caller gets a path that may not exist, and the
  // failure shows only on loading.
  return NativeFileName(fileName);
}

// -- 6. TAppliedMaterial ------------------------------------------------------------------------
namespace {
GLint EnvironmentMode(TGLTextureMode mode) {
  switch (mode) {
    case tmDecal:
      return GL_DECAL;
    case tmModulate:
      return GL_MODULATE;
    case tmBlend:
      return GL_BLEND;
    case tmReplace:
      return GL_REPLACE;
  }
  return GL_MODULATE;
}

void ApplyFace(GLenum face, const TGLFaceProperties& props) {
  glMaterialfv(face, GL_AMBIENT, glm::value_ptr(props.Ambient));
  glMaterialfv(face, GL_DIFFUSE, glm::value_ptr(props.Diffuse));
  glMaterialfv(face, GL_EMISSION, glm::value_ptr(props.Emission));
  glMaterialfv(face, GL_SPECULAR, glm::value_ptr(props.Specular));
  glMaterialf(face, GL_SHININESS, props.Shininess);
}

bool Lit(const TGLMaterial& m, bool lighting) {
  return lighting && !m.MaterialOptions.Contains(moNoLighting);
}

void ApplyColours(const TGLMaterial& m, bool lighting) {
  // While colour material is enabled, glColor also writes into the lighting material, so it goes
  // off before the colour is set.
  glDisable(GL_COLOR_MATERIAL);
  glColor4fv(glm::value_ptr(m.FrontProperties.Diffuse));
  if (Lit(m, lighting)) {
    glEnable(GL_LIGHTING);
    ApplyFace(GL_FRONT, m.FrontProperties);
    ApplyFace(GL_BACK, m.BackProperties);
  } else {
    glDisable(GL_LIGHTING);
  }
}

void ApplyBlending(TGLBlendingMode mode) {
  if (mode == bmOpaque) {
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    return;
  }
  // Fully transparent texels are also kept out of the depth buffer.
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);
  // For a source colour of 0.5 with alpha 0.4 over 0.3, transparency gives 0.5 * 0.4 + 0.3 * 0.6 =
  // 0.38 and additive gives 0.2 + 0.3 = 0.5.
  glBlendFunc(GL_SRC_ALPHA, mode == bmAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void ApplyMapping(TGLTextureMappingMode mode) {
  if (mode == tmmUser) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    return;
  }
  // The linear modes use whatever generation planes the context holds, as none are set here.
  const GLint gen = mode == tmmSphere         ? GL_SPHERE_MAP
                    : mode == tmmObjectLinear ? GL_OBJECT_LINEAR
                                              : GL_EYE_LINEAR;
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, gen);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, gen);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
}

// Binds `name` on the active unit (already saved by its guard) with the texture's mapping
// and the library material's scale and offset as the texture matrix.
void BindOnActiveUnit(GLuint name, const TGLTexture& texture, GLint envMode,
                      const TGLLibMaterial* lib) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
  ApplyMapping(texture.MappingMode);
  const glm::mat4 matrix = lib != nullptr ? lib->TextureMatrix() : glm::mat4(1.0f);
  GLint mode = GL_MODELVIEW;
  // The matrix mode is not among the attribute groups TAppliedMaterial saves, so it is read and
  // put back here. The identity is loaded too when there is no library material, so that an
  // earlier texture matrix does not carry over.
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(glm::value_ptr(matrix));
  glMatrixMode(static_cast<GLenum>(mode));
}
}  // namespace

// The context's values and the attribute groups are saved in the initialiser list, before the body
// changes anything. Each early return below leaves a complete state for fewer layers.
TAppliedMaterial::TAppliedMaterial(TRenderContext& ctx, const TGLMaterial& material)
    : ctx_(ctx),
      savedLayers_(ctx.TextureLayers),
      savedGenerated_(ctx.GeneratedLayers),
      savedNormalsUsed_(ctx.NormalsUsed),
      attribs_(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT) {
  const TGLLibMaterial* lib = material.LibMaterial();
  const TGLMaterial& m = lib != nullptr ? lib->Material : material;
  // A library material's own library reference is not followed further: one level only.
  const GLuint first = m.Texture.Prepare(ctx.Capabilities);

  ApplyColours(m, ctx.Lighting);
  ApplyBlending(m.BlendingMode);
  ctx_.NormalsUsed = Lit(m, ctx.Lighting);

  unit0_.emplace(0);
  ctx_.TextureLayers = 1;
  ctx_.GeneratedLayers = 0;
  // Without a texture the object draws in its plain colour, and the second layer is not
  // considered. TextureLayers stays 1.
  if (first == 0) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    return;
  }
  BindOnActiveUnit(first, m.Texture, EnvironmentMode(m.Texture.TextureMode), lib);
  if (m.Texture.MappingMode == tmmSphere) ctx_.NormalsUsed = true;
  // Bit 0 stands for unit 0 and bit 1 for unit 1: generated coordinates on both give 3, on the
  // second alone 2.
  if (m.Texture.MappingMode != tmmUser) ctx_.GeneratedLayers |= 1u;

  if (!ctx.Capabilities.Multitexture) return;
  const TGLLibMaterial* second = SecondLayer(lib);
  if (second == nullptr) return;
  const GLuint secondName = second->Material.Texture.Prepare(ctx.Capabilities);
  if (secondName == 0) return;
  unit1_.emplace(1);
  const GLint env = second->Material.BlendingMode == bmAdditive
                        ? GL_ADD
                        : EnvironmentMode(second->Material.Texture.TextureMode);
  BindOnActiveUnit(secondName, second->Material.Texture, env, second);
  if (second->Material.Texture.MappingMode == tmmSphere) ctx_.NormalsUsed = true;
  if (second->Material.Texture.MappingMode != tmmUser) ctx_.GeneratedLayers |= 2u;
  // Leaves unit 0 active, so that later texture calls do not land on the second unit.
  glActiveTexture(GL_TEXTURE0);
  ctx_.TextureLayers = 2;
}

// The body restores the context's fields; the guards then end in reverse order of declaration:
// unit 1, unit 0, attributes. Nested applied materials must therefore end in the reverse order of
// their creation.
TAppliedMaterial::~TAppliedMaterial() {
  ctx_.TextureLayers = savedLayers_;
  ctx_.GeneratedLayers = savedGenerated_;
  ctx_.NormalsUsed = savedNormalsUsed_;
}

}  // namespace scene
