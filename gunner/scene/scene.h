// scene.h - the scene-graph pack of ridgegun: every component, and how to add one.
//
// The pack draws with OpenGL and knows no window system: it links neither FLTK nor X11. A
// window system reaches it through three narrow doors: a view draws frames with
// RenderSceneFrame and listens for redraws (TGLWorld::ListenForRedraw), the cadencer's idle
// stepping and flush are TGLCadencerHooks, and mouse look's cursor is a TCursorSource given
// to TGLUserInterface; the context query for texture ownership is SetCurrentGLContextQuery.
// The FLTK side of all four is the adapter library gunner/scene_fltk/ (scene_fltk.h).
//
// Index
//   1. Components            - the headers, one per component
//   2. Frame of one step     - the order in which time passes and frames are drawn
//   3. Adding a component    - render order, transparency pass, progress hook
//
// -- 1. Components -------------------------------------------------------------------------------
//   gl_types.h          vectors, colours, TEnumSet, TProgressTimes, TRenderCategory, mouse types
//   gl_callback_guard.h TGLCallbackGuard: the wrapper around game code called from the loop
//   gl_state.h          RAII guards for OpenGL state, TGLCapabilities, CurrentGLContext
//   gl_render_context.h TRenderContext: what a drawing object knows about the frame
//   gl_image.h          TGLImage, image gamma and alpha
//   gl_image_file.h     DecodeImage, LoadImageFile: the JPEG/BMP/TGA readers
//   gl_texture.h        TGLTexture, TGLPicture: settings applied when next prepared
//   gl_material.h       TGLMaterial, TGLLibMaterial, TGLMaterialLibrary, TAppliedMaterial
//   gl_effects.h        TGLObjectEffect, TGLEffects: named per-object effects
//   gl_scene_object.h   TGLBaseSceneObject, TGLMaterialObject, TGLObjectRef
//   gl_world.h          TGLWorld: the tree, its progress pass and drawing passes, redraw
//                       listeners
//   gl_scene_buffer.h   TGLViewerBuffer, RenderSceneFrame: one frame through a camera
//   gl_dummy_cube.h     TGLDummyCube
//   gl_camera.h         TGLCamera
//   gl_plane.h          TGLPlane
//   gl_sprite.h         TGLSprite
//   gl_hud_sprite.h     TGLHUDSprite
//   gl_bitmap_font.h    TGLWindowsBitmapFont
//   gl_hud_text.h       TGLHUDText
//   gl_proxy.h          TGLProxyObject
//   gl_skybox.h         TGLSkyBox: face pictures at infinity and a drifting cloud layer
//   gl_lens_flare.h     TGLLensFlare: the sun's glow, streaks and rings, hidden by nearer geometry
//   gl_particles.h      TGLPerlinPFXManager, TGLSourcePFXEffect, TGLParticleFXRenderer: smoke
//   gl_mesh_arrays.h    DrawMeshArrays: triangle lists from vertex arrays (meshes, actors)
//   gl_freeform.h       TGLFreeForm: a static mesh from the game's mesh file
//   gl_actor.h          TGLActor: a skeletal model from SMD files, animated and skinned
//   gl_cadencer.h       TGLCadencer, TGLCadenceAbleComponent, TGLCadencerHooks
//   gl_navigator.h      TGLNavigator
//   gl_user_interface.h TGLUserInterface, TCursorSource
//
// -- 2. Frame of one step ------------------------------------------------------------------------
//   TGLCadencer::Progress: (1) every scene object in tree order, parent before children: its
//   Effects' DoProgress, then its OnProgress; (2) subscribed TGLCadenceAbleComponents (the
//   managers that age over time); (3) the cadencer's OnProgress(deltaTime, newTime); (4) the
//   scene's redraw listeners (every view showing it), then the hooks' StepDone, which draws
//   them (one frame each).
//
// -- 3. Adding a component -----------------------------------------------------------------------
//   One header and one source file per component, in this folder, added to CMakeLists.txt.
//
//   Scene objects derive from TGLBaseSceneObject (no material) or TGLMaterialObject (drawn with
//   its Material) and override:
//   - RenderCategory(): the pass. Objects that draw better as a run of their kind answer
//     RunDrawer() (sky boxes, proxies). The world draws, in this order: rcOpaque (nearest first
//     when every opaque object writes depth, else tree order),
//     rcBackground (tree order; sky boxes: drawn around the eye without writing depth, only
//     where no opaque object was drawn; before the opaque objects when one of them writes no
//     depth, see WritesDepth),
//     rcTransparent (sorted by the object's distance from the eye, farthest first; ties in
//     tree order), rcLast (tree order, 3D, after everything else in 3D: particle renderers,
//     lens flares), rcOverlay (tree order, window pixels, depth test off: HUD). TGLMaterialObject
//     answers rcOpaque or rcTransparent from its material's blending. Hidden objects and
//     all their children are skipped.
//   - BuildList(ctx): the geometry in the object's local frame (the modelview matrix holds
//     View * ModelMatrix). Give texture coordinates through ctx.TexCoord(u, v) so a material's
//     second texture follows. A proxy draws any master through Draw/BuildList, so a mesh or
//     an actor only needs these hooks to be shown by TGLProxyObject.
//   - Draw(ctx) only to change how the material wraps BuildList (e.g. several passes).
//   - Every drawing pass sets the state it needs and puts it back: TGLAttribGuard,
//     TGLMatrixGuard, TGLTextureUnitGuard (never push GL_TEXTURE_BIT, see gl_state.h), and
//     TAppliedMaterial for materials.
//   - Progress hook: override DoProgress(times) and call the inherited one (it runs the
//     object's effects and then OnProgress). Effects derive from TGLObjectEffect (Name,
//     DoProgress) and live in the object's Effects(). Components outside the tree that age
//     over time (particle managers) derive from TGLCadenceAbleComponent and subscribe to the
//     cadencer with SetCadencer.
//   - Links to other objects are TGLObjectRef<T>, which reads nullptr once the object is freed.
#pragma once

#include "gl_actor.h"
#include "gl_bitmap_font.h"
#include "gl_cadencer.h"
#include "gl_callback_guard.h"
#include "gl_camera.h"
#include "gl_dummy_cube.h"
#include "gl_effects.h"
#include "gl_freeform.h"
#include "gl_hud_sprite.h"
#include "gl_hud_text.h"
#include "gl_image.h"
#include "gl_image_file.h"
#include "gl_lens_flare.h"
#include "gl_material.h"
#include "gl_mesh_arrays.h"
#include "gl_navigator.h"
#include "gl_particles.h"
#include "gl_plane.h"
#include "gl_proxy.h"
#include "gl_render_context.h"
#include "gl_scene_buffer.h"
#include "gl_scene_object.h"
#include "gl_skybox.h"
#include "gl_sprite.h"
#include "gl_state.h"
#include "gl_texture.h"
#include "gl_types.h"
#include "gl_user_interface.h"
#include "gl_world.h"
