// gl_viewer_native.h - what the viewer asks of the window system's OpenGL side, defined once
// for each (gl_viewer_glx.cpp, gl_viewer_wgl.cpp). Private to the adapter.
#pragma once

#include "gl_api.h"

namespace scene::native_gl {

// The current context's identity (for the scene's texture ownership), nullptr for none.
void* CurrentContext();
// A GL function of the current context by name, nullptr when it has none.
TGLProc ProcAddress(const char* name);

}  // namespace scene::native_gl
