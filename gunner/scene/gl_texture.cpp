// gl_texture.cpp - pictures and their lazy preparation as OpenGL textures.
#include "gl_texture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gl_image_file.h"

namespace scene {

// Turns backslashes into slashes, so "maps\sky.bmp" becomes "maps/sky.bmp"; nothing else in the
// name changes.
std::string NativeFileName(const std::string& fileName) {
  std::string native = fileName;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

// -- 3. TGLPicture ------------------------------------------------------------------------------
void TGLPicture::LoadFromFile(const std::string& fileName) {
  // A resolver, when set, has the whole say over the path and receives the name unconverted;
  // NativeFileName serves only without one.
  const std::string path =
      resolver_ != nullptr ? resolver_->ResolveTexturePath(fileName) : NativeFileName(fileName);
  image_ = LoadImageFile(path, fileName);
  // TGLTexture::Prepare compares this counter with the one it recorded at its last upload, so each
  // change of image_ must raise it or the old picture stays on screen.
  ++revision_;
}

void TGLPicture::Assign(TGLImage image) {
  image_ = std::move(image);
  ++revision_;
}

void TGLPicture::Clear() {
  image_ = TGLImage();
  ++revision_;
}

// -- 4. TGLTexture ------------------------------------------------------------------------------
TGLTexture::TTextureName& TGLTexture::TTextureName::operator=(const TTextureName& other) {
  // The other's name belongs to the other texture: this one starts over.
  if (this != &other) Release();
  return *this;
}

// Texture names are numbers local to a context, so deleting one while another context is current
// could destroy an unrelated texture. In that case the name is only forgotten. The flags are
// cleared either way, so the next name gets a full upload and its parameters.
void TGLTexture::TTextureName::Release() {
  if (name_ != 0 && CurrentGLContext() == context_) glDeleteTextures(1, &name_);
  name_ = 0;
  context_ = nullptr;
  uploaded = false;
  parameterised = false;
}

// Release drops the old name and clears both flags; context_ then records who owns the new one.
void TGLTexture::TTextureName::Create(void* context) {
  Release();
  glGenTextures(1, &name_);
  context_ = context;
}

// Decides whether Upload builds all levels. A mipmap filter on a texture with only level 0 makes
// it incomplete, and GL then draws as if texturing were off.
bool IsMipmapFilter(TGLMinFilter filter) { return filter != miNearest && filter != miLinear; }

namespace {
GLint MinFilterEnum(TGLMinFilter filter) {
  switch (filter) {
    case miNearest:
      return GL_NEAREST;
    case miLinear:
      return GL_LINEAR;
    case miNearestMipmapNearest:
      return GL_NEAREST_MIPMAP_NEAREST;
    case miLinearMipmapNearest:
      return GL_LINEAR_MIPMAP_NEAREST;
    case miNearestMipmapLinear:
      return GL_NEAREST_MIPMAP_LINEAR;
    case miLinearMipmapLinear:
      return GL_LINEAR_MIPMAP_LINEAR;
  }
  return GL_LINEAR;
}

// The compressed names are generic ones that leave the actual scheme to the driver. tfDefault is
// treated as tfRGBA.
GLint InternalFormat(TGLTextureFormat format, bool compressed) {
  switch (format) {
    case tfRGB:
      return compressed ? GL_COMPRESSED_RGB : GL_RGB8;
    case tfAlpha:
      return compressed ? GL_COMPRESSED_ALPHA : GL_ALPHA8;
    case tfLuminance:
      return compressed ? GL_COMPRESSED_LUMINANCE : GL_LUMINANCE8;
    case tfLuminanceAlpha:
      return compressed ? GL_COMPRESSED_LUMINANCE_ALPHA : GL_LUMINANCE8_ALPHA8;
    case tfIntensity:
      return compressed ? GL_COMPRESSED_INTENSITY : GL_INTENSITY8;
    case tfDefault:
    case tfRGBA:
      break;
  }
  return compressed ? GL_COMPRESSED_RGBA : GL_RGBA8;
}

// Whether every texel of `format` made from `image` has alpha 1: always for formats without
// alpha, for those that keep the picture's alpha when all of it is 1.
bool OpaqueFormat(TGLTextureFormat format, const TGLImage& image) {
  switch (format) {
    case tfRGB:
    case tfLuminance:
      return true;
    case tfDefault:
    case tfRGBA:
    case tfLuminanceAlpha: {
      const auto& pixels = image.Pixels();
      // Pixels are four bytes each with alpha last, so the alphas sit at 3, 7, 11 and so on; one
      // value below 255 settles it.
      for (std::size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255) return false;
      }
      return true;
    }
    // These formats take their alpha from the picture and are reported as not opaque without
    // looking at the pixels.
    case tfAlpha:
    case tfIntensity:
      break;
  }
  return false;
}

// Rounds down to a power of two within limit: 300 with limit 2048 gives 256, and with limit 128
// gives 128. The result is never below 1.
int PowerOfTwoAtMost(int value, int limit) {
  int p = 1;
  while (p * 2 <= value && p * 2 <= limit) p *= 2;
  return p;
}

// Restores the binding of the active unit when an upload is done.
class TBindingGuard {
 public:
  TBindingGuard() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved_); }
  ~TBindingGuard() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved_)); }
  TBindingGuard(const TBindingGuard&) = delete;
  TBindingGuard& operator=(const TBindingGuard&) = delete;

 private:
  GLint saved_ = 0;
};
}  // namespace

// Works on a copy, so the loaded picture stays unchanged and a later change of gamma or alpha
// starts again from the original.
TGLImage TGLTexture::PreparedImage() const {
  TGLImage image = Image.Image();
  // Alpha first: an alpha made from the colours (intensity, super black) is the picture's as
  // loaded, so gamma brightens the colours without making dark, transparent texels opaque.
  ApplyImageAlpha(image, ImageAlpha);
  ApplyImageGamma(image, ImageGamma);
  // GL takes the first row as the bottom of the texture, so flipping puts the top of the picture
  // at v = 1.
  FlipVertically(image);
  return image;
}

// Returns a texture name ready to bind, doing only the work that changed settings call for, or 0
// when there is nothing to show. The name is not left bound.
GLuint TGLTexture::Prepare(const TGLCapabilities& caps) const {
  if (Disabled || Image.Empty()) return 0;
  void* context = CurrentGLContext();
  if (context == nullptr) return 0;
  if (!handle_.ValidIn(context)) handle_.Create(context);

  // Going from miNearest to miLinear only resets parameters, but going from miLinear to a mipmap
  // filter needs the missing levels, so it counts as an image change.
  const bool mipmaps = IsMipmapFilter(MinFilter);
  const bool imageChanged = !handle_.uploaded || handle_.revision != Image.Revision() ||
                            handle_.gamma != ImageGamma || handle_.alpha != ImageAlpha ||
                            handle_.format != TextureFormat || handle_.compression != Compression ||
                            handle_.mipmaps != mipmaps;
  const bool paramsChanged = !handle_.parameterised || handle_.minFilter != MinFilter ||
                             handle_.magFilter != MagFilter || handle_.quality != FilteringQuality;
  // The usual path once a texture is ready: it leaves before any binding is queried or changed.
  if (!imageChanged && !paramsChanged) return handle_.Name();

  TBindingGuard binding;
  glBindTexture(GL_TEXTURE_2D, handle_.Name());
  if (imageChanged) Upload(caps, mipmaps);
  Parameterise(caps);
  return handle_.Name();
}

// Fills the texture that Prepare has bound, then records the settings used.
void TGLTexture::Upload(const TGLCapabilities& caps, bool mipmaps) const {
  TGLImage image = PreparedImage();
  const bool compressed = Compression != tcNone && caps.Compression;
  const GLint internal = InternalFormat(TextureFormat, compressed);

  // The compression hint is context-wide; it is set for this upload and put back.
  GLint savedHint = GL_DONT_CARE;
  if (compressed) {
    glGetIntegerv(GL_TEXTURE_COMPRESSION_HINT, &savedHint);
    glHint(GL_TEXTURE_COMPRESSION_HINT, Compression == tcHighSpeed ? GL_FASTEST : GL_NICEST);
  }
  TGLPixelStoreGuard pixelStore;
  // Settings left by other code would misread the tightly packed rows: with alignment 8, a row of
  // 3 pixels (12 bytes) would be taken as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  if (mipmaps) {
    // Builds every level, scaling a picture whose sides are not powers of two.
    gluBuild2DMipmaps(GL_TEXTURE_2D, internal, image.Width(), image.Height(), GL_RGBA,
                      GL_UNSIGNED_BYTE, image.Pixels().data());
  } else {
    int width = image.Width();
    int height = image.Height();
    const bool tooLarge = width > caps.MaxTextureSize || height > caps.MaxTextureSize;
    // Once scaling is needed, both sides drop to powers of two. With a limit of 2048, 3000 x 500
    // becomes 2048 x 256, even where other sizes are allowed. A picture that already fits skips
    // the copy.
    if (!caps.NonPowerOfTwo || tooLarge) {
      const int potWidth = PowerOfTwoAtMost(width, caps.MaxTextureSize);
      const int potHeight = PowerOfTwoAtMost(height, caps.MaxTextureSize);
      if (potWidth != width || potHeight != height) {
        std::vector<std::uint8_t> scaled(static_cast<std::size_t>(potWidth) *
                                         static_cast<std::size_t>(potHeight) * 4);
        gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, image.Pixels().data(), potWidth,
                      potHeight, GL_UNSIGNED_BYTE, scaled.data());
        // Replaces the local image, so both the upload and the opacity test below read the scaled
        // pixels.
        image = TGLImage(potWidth, potHeight, std::move(scaled));
        width = potWidth;
        height = potHeight;
      }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels().data());
  }
  if (compressed) glHint(GL_TEXTURE_COMPRESSION_HINT, static_cast<GLenum>(savedHint));

  // These are the values Prepare compares. A new setting that affects the pixels must be recorded
  // here and tested there, or changing it will have no effect.
  handle_.revision = Image.Revision();
  handle_.gamma = ImageGamma;
  handle_.alpha = ImageAlpha;
  handle_.format = TextureFormat;
  handle_.compression = Compression;
  handle_.mipmaps = mipmaps;
  handle_.uploaded = true;
  // Judged on the prepared pixels, after ImageAlpha has been applied, not on the picture as
  // loaded.
  handle_.opaque = OpaqueFormat(TextureFormat, image);
}

// Sets the bound texture's parameters. The wrap mode is not recorded in handle_, so a clamp set
// elsewhere lasts only until this runs again, which an image change alone also causes.
void TGLTexture::Parameterise(const TGLCapabilities& caps) const {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilterEnum(MinFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  MagFilter == maNearest ? GL_NEAREST : GL_LINEAR);
  // Without the extension the parameter is unknown to GL and would raise an error. Where it
  // exists, 1 is written explicitly so that leaving tfAnisotropic switches the effect off.
  if (caps.MaxAnisotropy > 0.0f) {
    // Anisotropic quality takes the largest anisotropy the driver offers.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                    FilteringQuality == tfAnisotropic ? caps.MaxAnisotropy : 1.0f);
  }
  // Recorded for the paramsChanged test in Prepare.
  handle_.minFilter = MinFilter;
  handle_.magFilter = MagFilter;
  handle_.quality = FilteringQuality;
  handle_.parameterised = true;
}

}  // namespace scene
