// gl_viewer_glx.cpp - the viewer's GLX side: the visuals the display offers, the visual pin,
// swap control and the current context.
#include <FL/Fl.H>

#include <cstring>
#include <deque>

#include "gl_viewer.h"
#include "gl_viewer_native.h"

// clang-format off
// X11 headers last: Xlib's macros (None, Bool, Status) must not reach the headers above.
#include <FL/x.H>
#include <GL/glx.h>
#include <dlfcn.h>
// clang-format on

// -- The visual pin -------------------------------------------------------------------------------
// FLTK 1.3 picks a GL window's visual with glXChooseVisual, which prefers the largest sizes of
// at least those asked (a 16-bit depth wish gets 32 bits) and cannot be told one visual. The
// viewer chooses its visual itself (ChooseVisual) and writes a list that starts with
// GLX_VISUAL_ID and the visual's id; this definition, which takes the place of GLX's for the
// whole program, answers such a list with exactly that visual and passes every other list on to
// GLX's own glXChooseVisual unchanged.
extern "C" XVisualInfo* glXChooseVisual(Display* display, int screen, int* attributes) {
  if (attributes != nullptr && attributes[0] == GLX_VISUAL_ID) {
    XVisualInfo wanted{};
    wanted.visualid = static_cast<VisualID>(static_cast<unsigned int>(attributes[1]));
    wanted.screen = screen;
    int count = 0;
    return XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
  }
  using Choose = XVisualInfo* (*)(Display*, int, int*);
  static const auto glx = reinterpret_cast<Choose>(dlsym(RTLD_NEXT, "glXChooseVisual"));
  return glx != nullptr ? glx(display, screen, attributes) : nullptr;
}

namespace scene {

void* native_gl::CurrentContext() { return static_cast<void*>(glXGetCurrentContext()); }

TGLProc native_gl::ProcAddress(const char* name) {
  return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

std::vector<TGLVisualOffer> DisplayVisualOffers() {
  fl_open_display();
  std::vector<TGLVisualOffer> offers;
  int count = 0;
  GLXFBConfig* configs = glXGetFBConfigs(fl_display, fl_screen, &count);
  for (int i = 0; i < count; ++i) {
    const auto get = [&](int attribute) {
      int value = 0;
      glXGetFBConfigAttrib(fl_display, configs[i], attribute, &value);
      return value;
    };
    if ((get(GLX_RENDER_TYPE) & GLX_RGBA_BIT) == 0 ||
        (get(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) == 0 || get(GLX_DOUBLEBUFFER) == 0 ||
        get(GLX_X_VISUAL_TYPE) != GLX_TRUE_COLOR || get(GLX_VISUAL_ID) == 0 ||
        get(GLX_LEVEL) != 0) {
      continue;
    }
    TGLVisualOffer offer;
    offer.visualId = static_cast<unsigned long>(get(GLX_VISUAL_ID));
    offer.red = get(GLX_RED_SIZE);
    offer.green = get(GLX_GREEN_SIZE);
    offer.blue = get(GLX_BLUE_SIZE);
    offer.alpha = get(GLX_ALPHA_SIZE);
    offer.depth = get(GLX_DEPTH_SIZE);
    offer.stencil = get(GLX_STENCIL_SIZE);
    offer.samples = get(GLX_SAMPLE_BUFFERS) != 0 ? get(GLX_SAMPLES) : 0;
    offer.slow = get(GLX_CONFIG_CAVEAT) != GLX_NONE;
    offers.push_back(offer);
  }
  if (configs != nullptr) XFree(configs);
  return offers;
}

// -- Context ------------------------------------------------------------------------------------
namespace {
using TAttributeList = std::array<int, 32>;

// FLTK remembers the visual it chose for an attribute list by the list's address, for the
// whole process, and keeps the pointer. So every distinct list gets one place that lives as
// long as the process: a viewer made where an earlier one was cannot be given the earlier
// one's visual, and equal lists share one.
const int* InternedAttributes(const TAttributeList& list) {
  static std::deque<TAttributeList> lists;
  for (const TAttributeList& known : lists) {
    if (known == list) return known.data();
  }
  return lists.emplace_back(list).data();
}
}  // namespace

// The visual nearest the buffer's wish becomes a GLX attribute list that pins it by its id
// (see the visual pin above), followed by its exact sizes. With a fixed view size the
// anti-aliasing is the offscreen target's, so the window asks for none. A list the server
// cannot satisfy falls back to FLTK's plain double-buffered RGB with depth.
void TGLViewer::ApplyPixelFormat() {
  TGLVisualWish wish = WishOf(Buffer);
  if (FixedViewSize()) wish.samples = 0;
  const std::vector<TGLVisualOffer> offers = DisplayVisualOffers();
  const int chosen = ChooseVisual(offers, wish);
  TAttributeList list{};
  std::size_t n = 0;
  const auto put = [&](int value) { list[n++] = value; };
  if (chosen >= 0) {
    const TGLVisualOffer& offer = offers[static_cast<std::size_t>(chosen)];
    put(GLX_VISUAL_ID);  // the pin (above): first, or GLX would not be told
    put(static_cast<int>(offer.visualId));
    put(GLX_RGBA);
    put(GLX_DOUBLEBUFFER);
    put(GLX_RED_SIZE);
    put(offer.red);
    put(GLX_GREEN_SIZE);
    put(offer.green);
    put(GLX_BLUE_SIZE);
    put(offer.blue);
    put(GLX_DEPTH_SIZE);
    put(offer.depth);
    if (offer.samples > 0) {
      put(GLX_SAMPLE_BUFFERS);
      put(1);
      put(GLX_SAMPLES);
      put(offer.samples);
    }
  } else {
    put(GLX_RGBA);
    put(GLX_DOUBLEBUFFER);
    put(GLX_DEPTH_SIZE);
    put(wish.depthBits);
  }
  put(0);  // None
  attributes_ = InternedAttributes(list);
  if (Fl_Gl_Window::can_do(attributes_) != 0) {
    mode(attributes_);
  } else {
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
  }
}

namespace {
bool HasGlxExtension(const char* name) {
  const char* extensions = glXQueryExtensionsString(fl_display, fl_screen);
  if (extensions == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(extensions, name); at != nullptr;
       at = std::strstr(at + 1, name)) {
    if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
      return true;
  }
  return false;
}
}  // namespace

// Sets the swap interval VSync asks for where the driver offers swap control (EXT, MESA or
// SGI, in that order) and reads it back where it can: facts_ holds what the context has.
void TGLViewer::ApplySwapInterval() {
  const int interval = VSync == vsmSync ? 1 : 0;
  const GLXDrawable drawable = glXGetCurrentDrawable();
  facts_.swapControl = false;
  facts_.swapInterval = 0;
  const auto proc = [](const char* name) {
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
  };
  if (HasGlxExtension("GLX_EXT_swap_control")) {
    using SwapExt = void (*)(Display*, GLXDrawable, int);
    if (auto fn = reinterpret_cast<SwapExt>(proc("glXSwapIntervalEXT"))) {
      fn(fl_display, drawable, interval);
      unsigned int value = 0;
      glXQueryDrawable(fl_display, drawable, GLX_SWAP_INTERVAL_EXT, &value);
      facts_.swapControl = true;
      facts_.swapInterval = static_cast<int>(value);
      return;
    }
  }
  if (HasGlxExtension("GLX_MESA_swap_control")) {
    using SwapMesa = int (*)(unsigned int);
    using GetMesa = int (*)();
    auto set = reinterpret_cast<SwapMesa>(proc("glXSwapIntervalMESA"));
    auto get = reinterpret_cast<GetMesa>(proc("glXGetSwapIntervalMESA"));
    if (set != nullptr) {
      set(static_cast<unsigned int>(interval));
      facts_.swapControl = true;
      facts_.swapInterval = get != nullptr ? get() : interval;
      return;
    }
  }
  if (HasGlxExtension("GLX_SGI_swap_control")) {
    // SGI's can only turn the wait on, and says nothing back.
    using SwapSgi = int (*)(int);
    if (auto fn = reinterpret_cast<SwapSgi>(proc("glXSwapIntervalSGI"))) {
      facts_.swapControl = true;
      if (interval > 0 && fn(interval) == 0) facts_.swapInterval = interval;
    }
  }
}

void TGLViewer::show() {
  if (!shown()) ApplyPixelFormat();
  Fl_Gl_Window::show();
}

}  // namespace scene
