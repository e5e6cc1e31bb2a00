// gl_api.h - OpenGL for the scene pack and its adapter: the one header of the pack that
// includes the system's OpenGL headers. Every file that calls OpenGL includes it, never
// <GL/gl.h> itself.
//
// Functions newer than OpenGL 1.1
// --------------------------------
// The pack draws with a few functions that came after OpenGL 1.1: multitexturing (1.3),
// buffer objects and occlusion queries (1.5), framebuffer objects (3.0). Where the system's GL
// library exports them (libGL and libOpenGL on Linux), they are called directly, their
// prototypes declared by <GL/glext.h>. Windows' opengl32.dll exports OpenGL 1.1 only; the rest
// is the driver's, asked of the current context with wglGetProcAddress. There each of those
// functions is a pointer, filled by LoadGLFunctions once a context is current, and the GL name
// is a macro that calls through the pointer, so the drawing code reads the same on every
// platform. The pointers live in a namespace of ours under names without the "gl" prefix: they
// can never collide with a function of the GL name that some header or library declares.
// The adapter (scene_fltk) passes the window system's lookup in; the pack links no window
// system.
#pragma once

#if defined(_WIN32)

#include <GL/gl.h>
#include <GL/glext.h>  // the PFNGL...PROC types (no prototypes: opengl32 has none of these)
#include <GL/glu.h>

// X(type of the pointer, name without "gl"): every later function the pack calls.
#define SCENE_GL_LOADED_FUNCTIONS(X)                                        \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                  \
  X(PFNGLCLIENTACTIVETEXTUREPROC, ClientActiveTexture)                      \
  X(PFNGLMULTITEXCOORD2FPROC, MultiTexCoord2f)                              \
  X(PFNGLMULTITEXCOORD4FPROC, MultiTexCoord4f)                              \
  X(PFNGLMULTITEXCOORD4FVPROC, MultiTexCoord4fv)                            \
  X(PFNGLPOINTPARAMETERFPROC, PointParameterf)                              \
  X(PFNGLPOINTPARAMETERFVPROC, PointParameterfv)                            \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                        \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                  \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                        \
  X(PFNGLBUFFERDATAPROC, BufferData)                                        \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                  \
  X(PFNGLGENQUERIESPROC, GenQueries)                                        \
  X(PFNGLDELETEQUERIESPROC, DeleteQueries)                                  \
  X(PFNGLBEGINQUERYPROC, BeginQuery)                                        \
  X(PFNGLENDQUERYPROC, EndQuery)                                            \
  X(PFNGLGETQUERYOBJECTUIVPROC, GetQueryObjectuiv)                          \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                              \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                        \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                              \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)              \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                              \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                            \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                      \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                            \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                      \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLGETRENDERBUFFERPARAMETERIVPROC, GetRenderbufferParameteriv)

namespace scene::glproc {
#define SCENE_GL_DECLARE_POINTER(type, name) extern type name;
SCENE_GL_LOADED_FUNCTIONS(SCENE_GL_DECLARE_POINTER)
#undef SCENE_GL_DECLARE_POINTER
}  // namespace scene::glproc

#define glActiveTexture ::scene::glproc::ActiveTexture
#define glClientActiveTexture ::scene::glproc::ClientActiveTexture
#define glMultiTexCoord2f ::scene::glproc::MultiTexCoord2f
#define glMultiTexCoord4f ::scene::glproc::MultiTexCoord4f
#define glMultiTexCoord4fv ::scene::glproc::MultiTexCoord4fv
#define glPointParameterf ::scene::glproc::PointParameterf
#define glPointParameterfv ::scene::glproc::PointParameterfv
#define glGenBuffers ::scene::glproc::GenBuffers
#define glDeleteBuffers ::scene::glproc::DeleteBuffers
#define glBindBuffer ::scene::glproc::BindBuffer
#define glBufferData ::scene::glproc::BufferData
#define glBufferSubData ::scene::glproc::BufferSubData
#define glGenQueries ::scene::glproc::GenQueries
#define glDeleteQueries ::scene::glproc::DeleteQueries
#define glBeginQuery ::scene::glproc::BeginQuery
#define glEndQuery ::scene::glproc::EndQuery
#define glGetQueryObjectuiv ::scene::glproc::GetQueryObjectuiv
#define glGenFramebuffers ::scene::glproc::GenFramebuffers
#define glDeleteFramebuffers ::scene::glproc::DeleteFramebuffers
#define glBindFramebuffer ::scene::glproc::BindFramebuffer
#define glCheckFramebufferStatus ::scene::glproc::CheckFramebufferStatus
#define glFramebufferRenderbuffer ::scene::glproc::FramebufferRenderbuffer
#define glBlitFramebuffer ::scene::glproc::BlitFramebuffer
#define glGenRenderbuffers ::scene::glproc::GenRenderbuffers
#define glDeleteRenderbuffers ::scene::glproc::DeleteRenderbuffers
#define glBindRenderbuffer ::scene::glproc::BindRenderbuffer
#define glRenderbufferStorage ::scene::glproc::RenderbufferStorage
#define glRenderbufferStorageMultisample ::scene::glproc::RenderbufferStorageMultisample
#define glGetRenderbufferParameteriv ::scene::glproc::GetRenderbufferParameteriv

#else

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#define SCENE_GL_LOADED_FUNCTIONS(X)  // the GL library exports every function the pack calls

#endif

namespace scene {

// A window system's way of finding a GL function of the current context by name (nullptr
// when it has none), as a plain function so the adapter can pass wglGetProcAddress's answer.
using TGLProc = void (*)();
using TGLProcLookup = TGLProc (*)(const char* name);

// Fills the pointers of the later functions from the current context (above); where the GL
// library exports them it has nothing to do. Returns false when one is missing, which the
// context then does not offer: call it again for every new context.
bool LoadGLFunctions(TGLProcLookup lookup);

}  // namespace scene
