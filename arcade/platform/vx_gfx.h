// vx_gfx.h - VxGfx, the arcade's one context object: the window, the OpenGL context, the input
// state that WndProc writes and the game polls, projections and the pixel overlay, frame timing
// and the bitmap font. Exactly one instance exists, reached through Gfx (vx_program.h).
//
// The main header of the platform library, the only code of VxGloam that calls SDL. Its other
// headers:
//   vx_program.h   - Gfx, the one context, and WndProc, which writes its input state
//   textures.h     - the Textures unit: LoadTexture, TGA files into mipmapped textures
//   tga_decode.h   - DecodeTga, TGA bytes into pixels (no OpenGL, no files)
//   vx_system.h    - tick, message boxes, cursor, file reading and the input/output failure
//   vx_utils.h     - IntToString, the random generator
//   vx_types.h     - window messages, virtual-key codes, projection modes
//   vx_field_view.h - the field's letterbox in a window of any size, the window's placement
//   vx_scale.h     - FieldScaler, the off-screen field and the pass that shows it scaled
//
// Index of VxGfx
//   1. Fields          - in the order the design lists them, then the frame pacing's and the
//                        window's around the field
//   2. Window          - InitWindow and the internal steps of opening and closing it, the
//                        client size, full screen and the placement (vx_gfx.cpp)
//   3. Messages        - PumpMessage, WaitMessage (vx_pump.cpp)
//   4. Frame           - Resize, SetProjection, Begin/EndOverlay, Begin/SwapFrame, PresentFrame,
//                        SetPacing
//                        (vx_frame.cpp)
//   5. Timing          - StartTimer, FrameRate (vx_frame.cpp)
//   6. Text            - BuildFont, KillFont, PrintText (vx_font.cpp)
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vx_field_view.h"
#include "vx_system_os.h"
#include "vx_types.h"

class FieldScaler;

class VxGfx {
 public:
  VxGfx();
  virtual ~VxGfx();
  VxGfx(const VxGfx&) = delete;
  VxGfx& operator=(const VxGfx&) = delete;

  // -- 1. Fields --------------------------------------------------------------------------------
  MSG LastMsg{};
  HWND Wnd = nullptr;
  HWND DC = nullptr;        // on X11 the window itself is what buffers are swapped on
  void* RC = nullptr;       // the SDL OpenGL context
  bool Active = false;
  bool Done = false;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t CaptionHeight = 0;
  std::uint32_t ColorBits = 0;
  ProjectionMode ProjMode = ProjOrtho;
  ProjectionMode PrevProjMode = ProjOrtho;
  std::uint32_t FontBase = 0;
  std::string Title;
  bool Fullscreen = false;
  std::uint32_t LastTick = 0;
  std::uint32_t Fps = 0;
  std::uint32_t TickAccum = 0;
  std::uint32_t TickFrames = 0;
  std::int32_t MouseX = 0;
  std::int32_t MouseY = 0;
  bool MouseLeft = false;
  bool MouseRight = false;
  std::array<bool, 256> Keys{};
  WindowProc WndProcPtr = nullptr;
  // Frame pacing (see BeginFrame): on unless a benchmark turns it off with SetPacing.
  bool Paced = true;
  std::uint64_t LastFrameTick = ~std::uint64_t{0};  // the real tick the last frame was drawn in
  vxos::FineTimer FineWaits;  // the pacing's short sleeps end on time for as long as the context lives
  // The window around the field. `Width` and `Height` are the field the game draws, whatever
  // the window's size; the client area (ClientWidth by ClientHeight, kept by the size messages)
  // shows it scaled and letterboxed (View). `Fullscreen` is whether the window covers the
  // monitor now. `Placement` is read by InitWindow (the remembered window) and holds the
  // windowed size and place while the window is full screen; CurrentPlacement reads it back.
  std::int32_t ClientWidth = 0;
  std::int32_t ClientHeight = 0;
  WindowPlacement Placement;
  std::unique_ptr<FieldScaler> Scaler;  // made with the context

  // -- 2. Window --------------------------------------------------------------------------------
  void InitWindow(const std::string& title, std::int32_t width, std::int32_t height,
                  std::int32_t colorBits, bool fullscreen);
  // A size message's client size. The field keeps its size; only where it is shown changes.
  void ResizeClient(std::int32_t width, std::int32_t height);
  // Full screen on the window's monitor (no change of the display mode), or back to the window.
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!Fullscreen); }
  // The field's rectangle in the client area now.
  FieldView View() const;
  // The window's size, place and full screen now, to be remembered.
  WindowPlacement CurrentPlacement() const;

  // -- 3. Messages ------------------------------------------------------------------------------
  bool PumpMessage();
  // PumpMessage that, finding the queue empty, sleeps until a message comes or `timeoutMs` pass.
  bool WaitMessage(std::uint32_t timeoutMs);

  // -- 4. Frame ---------------------------------------------------------------------------------
  void Resize(std::int32_t width, std::int32_t height);
  void SetProjection(ProjectionMode mode);
  bool BeginFrame();
  // Shows the frame: PresentFrame, then the buffer swap.
  void SwapFrame();
  // When the frame was drawn into the off-screen field, draws it scaled into the window's back
  // buffer (the window's framebuffer is bound again afterwards); otherwise does nothing.
  void PresentFrame();
  void BeginOverlay();
  void EndOverlay();
  // Pacing on: at most one frame per tick of the game clock, and a swap that waits for the
  // display where the driver allows it. Off: frames as fast as they can be drawn and swapped,
  // for benchmarks that weigh what a frame costs.
  void SetPacing(bool paced);

  // -- 5. Timing --------------------------------------------------------------------------------
  void StartTimer();
  std::uint32_t FrameRate();

  // -- 6. Text ----------------------------------------------------------------------------------
  void BuildFont();
  void KillFont();
  void PrintText(std::int32_t x, std::int32_t y, std::string_view text);

 private:
  HWND MakeWindow(std::int32_t width, std::int32_t height, std::int32_t colorBits, bool fullscreen);
  void SetFullscreenMode(std::int32_t width, std::int32_t height, std::int32_t colorBits);
  void SetupPixelFormat(HWND dc);
  void InitGL();
  void KillWindow(HWND wnd, bool fullscreen);
};

// An OpenGL function of the current context by name, or null: those after OpenGL 1.1, which
// Windows' opengl32 does not export (on Linux they may be linked directly as well).
void* GlFunction(const char* name);
