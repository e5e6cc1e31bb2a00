// gl_texture.h - a material's texture: its picture and the settings that shape how the
// picture becomes an OpenGL texture.
//
// Index
//   1. Settings enumerations   - mode, filters, quality, compression, format, mapping
//   2. TGLTextureFileResolver  - turns an image file name into a path (the library's search)
//   3. TGLPicture              - the texture's image: loaded from a file or given pixels
//   4. TGLTexture              - settings, picture and the lazily prepared OpenGL texture
//
// Settings are plain fields. A texture compares them with the ones it was last prepared
// with when it is next prepared for drawing, and re-uploads or re-parameterises only what
// changed. So every setter "takes effect when the texture is next prepared", and copying a
// texture copies settings and picture but never the OpenGL texture name.
#pragma once

#include "gl_api.h"

#include <cstdint>
#include <string>

#include "gl_image.h"
#include "gl_state.h"

namespace scene {

// -- 1. Settings enumerations -------------------------------------------------------------------
enum TGLTextureMode : std::uint8_t { tmDecal, tmModulate, tmBlend, tmReplace };
enum TGLMinFilter : std::uint8_t {
  miNearest,
  miLinear,
  miNearestMipmapNearest,
  miLinearMipmapNearest,
  miNearestMipmapLinear,
  miLinearMipmapLinear
};
enum TGLMagFilter : std::uint8_t { maNearest, maLinear };
enum TGLTextureFilteringQuality : std::uint8_t { tfIsotropic, tfAnisotropic };
enum TGLTextureCompression : std::uint8_t { tcNone, tcHighSpeed, tcHighQuality };
enum TGLTextureFormat : std::uint8_t {
  tfDefault,  // RGBA
  tfRGB,
  tfRGBA,
  tfAlpha,  // alpha only, taken from the picture's alpha
  tfLuminance,
  tfLuminanceAlpha,
  tfIntensity
};
enum TGLTextureMappingMode : std::uint8_t { tmmUser, tmmObjectLinear, tmmEyeLinear, tmmSphere };

// -- 2. TGLTextureFileResolver ------------------------------------------------------------------
class TGLTextureFileResolver {
 public:
  virtual ~TGLTextureFileResolver() = default;
  virtual std::string ResolveTexturePath(const std::string& fileName) const = 0;
};

// The search-free resolution: '\' separators become '/'.
std::string NativeFileName(const std::string& fileName);

// -- 3. TGLPicture ------------------------------------------------------------------------------
class TGLPicture {
 public:
  // Replaces the picture with the file's, found through the resolver of the texture's owner
  // (the material library) or, without one, relative to the working directory. Throws
  // EGLImageError ("Could not open file: %s" when the file is not found).
  void LoadFromFile(const std::string& fileName);
  // Replaces the picture with the given pixels.
  void Assign(TGLImage image);
  void Clear();

  int Width() const { return image_.Width(); }
  int Height() const { return image_.Height(); }
  bool Empty() const { return image_.Empty(); }
  const TGLImage& Image() const { return image_; }
  // Grows with every change of the pixels; a prepared texture compares it.
  std::uint64_t Revision() const { return revision_; }

  void SetResolver(const TGLTextureFileResolver* resolver) { resolver_ = resolver; }

 private:
  TGLImage image_;
  std::uint64_t revision_ = 0;
  const TGLTextureFileResolver* resolver_ = nullptr;
};

// -- 4. TGLTexture ------------------------------------------------------------------------------
class TGLTexture {
 public:
  bool Disabled = true;
  TGLTextureMode TextureMode = tmModulate;
  TGLMinFilter MinFilter = miLinearMipmapLinear;
  TGLMagFilter MagFilter = maLinear;
  TGLTextureFilteringQuality FilteringQuality = tfIsotropic;
  TGLTextureCompression Compression = tcNone;
  float ImageGamma = 1.0f;
  TGLTextureImageAlpha ImageAlpha = tiaDefault;
  TGLTextureFormat TextureFormat = tfDefault;
  TGLTextureMappingMode MappingMode = tmmUser;
  TGLPicture Image;

  bool Enabled() const { return !Disabled; }
  void SetEnabled(bool enabled) { Disabled = !enabled; }

  // Makes the OpenGL texture of the current context match the settings and picture, and
  // returns its name; 0 when the texture is disabled or has no picture. Restores the
  // binding of the active unit. Needs a current context.
  GLuint Prepare(const TGLCapabilities& caps) const;

  // True when every texel of the prepared texture has alpha 1 (so a layer of it can be mixed
  // over another by a constant alpha instead of blended by its texels').
  bool OpaqueTexels() const { return handle_.uploaded && handle_.opaque; }

  // The picture as it is uploaded: alpha from the picture as loaded, then gamma on the
  // colours, bottom row first (no scaling).
  TGLImage PreparedImage() const;

 private:
  // An OpenGL texture name with the context it belongs to. Copies start empty: a copied
  // texture prepares its own. The name is deleted only while its own context is current
  // (a destroyed context has freed it already).
  class TTextureName {
   public:
    TTextureName() = default;
    TTextureName(const TTextureName&) {}
    TTextureName& operator=(const TTextureName& other);
    ~TTextureName() { Release(); }
    void Release();
    bool ValidIn(void* context) const { return name_ != 0 && context_ == context; }
    void Create(void* context);
    GLuint Name() const { return name_; }

    // What the texture was last uploaded and parameterised with.
    std::uint64_t revision = 0;
    float gamma = 1.0f;
    TGLTextureImageAlpha alpha = tiaDefault;
    TGLTextureFormat format = tfDefault;
    TGLTextureCompression compression = tcNone;
    bool mipmaps = false;
    bool uploaded = false;
    bool opaque = false;
    TGLMinFilter minFilter = miLinearMipmapLinear;
    TGLMagFilter magFilter = maLinear;
    TGLTextureFilteringQuality quality = tfIsotropic;
    bool parameterised = false;

   private:
    GLuint name_ = 0;
    void* context_ = nullptr;
  };

  void Upload(const TGLCapabilities& caps, bool mipmaps) const;
  void Parameterise(const TGLCapabilities& caps) const;

  // A cache of what the driver holds, so preparing a const texture may update it.
  mutable TTextureName handle_;
};

bool IsMipmapFilter(TGLMinFilter filter);

}  // namespace scene
