# The libraries the games link, found once per platform and named the same on every one, so a
# folder's CMakeLists.txt never asks which platform it is built for:
#
#   vx::opengl      OpenGL without a window system (the scene pack links only this)
#   vx::gl          OpenGL with the window system's side (GLX on Linux; on Windows the same
#                   opengl32 as vx::opengl, WGL being part of it)
#   vx::glu         GLU
#   vx::sdl2        SDL2 (VxGloam's platform layer)
#   vx::freetype    FreeType
#   vx::turbojpeg   libjpeg-turbo's TurboJPEG API
#   vx::fltk        FLTK 1.3 with its headers; vx::fltk_gl its OpenGL widget library
#   vx::threads     the C++ threads of the platform
#
# Linux only (the X11 and fontconfig sides of the platform units, and the test helpers that
# speak X11): vx::x11, vx::glx, vx::fontconfig.
#
# VX_WINDOWS is true in the Windows tree (cmake/mingw-w64-x86_64.cmake). There a source that
# includes <windows.h> is listed among a component's WINDOWS_API sources (see vx_add): the
# OpenGL headers are otherwise read without <windows.h>, which would bring names such as
# HWND and MessageBox into code of ours that has its own.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(vx_interface name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINITIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_LIBS)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINITIONS})
  endif()
endfunction()

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
vx_interface(vx::sdl2 LIBS PkgConfig::SDL2)
vx_interface(vx::freetype LIBS PkgConfig::FREETYPE)
vx_interface(vx::turbojpeg LIBS PkgConfig::TURBOJPEG)
vx_interface(vx::threads LIBS Threads::Threads)

find_path(VX_FLTK_INCLUDE_DIR FL/Fl.H REQUIRED)
find_library(VX_FLTK_LIBRARY fltk REQUIRED)
find_library(VX_FLTK_GL_LIBRARY fltk_gl REQUIRED)

if(WIN32)
  set(VX_WINDOWS ON)
  # The header-only libraries (stb, GLM) are Debian's, in /usr/include, which the cross compiler
  # must not search as a whole: a folder of links to just those two is put on every include path.
  set(vx_header_only ${CMAKE_BINARY_DIR}/header-only)
  file(MAKE_DIRECTORY ${vx_header_only})
  foreach(library stb glm)
    if(NOT IS_DIRECTORY /usr/include/${library})
      message(FATAL_ERROR "/usr/include/${library} is missing (Debian's lib${library}-dev)")
    endif()
    file(CREATE_LINK /usr/include/${library} ${vx_header_only}/${library} SYMBOLIC)
  endforeach()
  include_directories(SYSTEM ${vx_header_only})
  # <GL/gl.h> of MinGW includes <windows.h> unless these two are defined; opengl32's
  # functions are __stdcall imports (the 64-bit ABI has one calling convention anyway).
  set(vx_gl_stand_ins WINGDIAPI=__declspec\(dllimport\) APIENTRY=__stdcall CALLBACK=__stdcall)
  vx_interface(vx::opengl LIBS opengl32 DEFINITIONS ${vx_gl_stand_ins})
  vx_interface(vx::gl LIBS vx::opengl)
  vx_interface(vx::glu LIBS glu32 vx::opengl)
  # FLTK's static libraries and the Windows libraries they call.
  vx_interface(vx::fltk LIBS ${VX_FLTK_LIBRARY} ole32 uuid comctl32 gdi32 ws2_32 winspool
    INCLUDES ${VX_FLTK_INCLUDE_DIR})
  vx_interface(vx::fltk_gl LIBS ${VX_FLTK_GL_LIBRARY} vx::fltk vx::glu)
else()
  set(VX_WINDOWS OFF)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  vx_interface(vx::opengl LIBS OpenGL::OpenGL)
  vx_interface(vx::gl LIBS OpenGL::GL)
  vx_interface(vx::glu LIBS PkgConfig::GLU)
  vx_interface(vx::fltk LIBS ${VX_FLTK_LIBRARY} PkgConfig::X11 INCLUDES ${VX_FLTK_INCLUDE_DIR})
  vx_interface(vx::fltk_gl LIBS ${VX_FLTK_GL_LIBRARY} vx::fltk vx::gl)
  vx_interface(vx::x11 LIBS PkgConfig::X11)
  vx_interface(vx::glx LIBS OpenGL::GLX)
  vx_interface(vx::fontconfig LIBS PkgConfig::FONTCONFIG)
endif()
