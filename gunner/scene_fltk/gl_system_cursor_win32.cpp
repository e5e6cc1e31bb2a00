// gl_system_cursor_win32.cpp - the Windows pointer for mouse look.
#include <windows.h>

#include <FL/Fl.H>

#include "gl_system_cursor.h"

namespace scene {

namespace {

// GetCursorPos and SetCursorPos in the desktop's pixels. While hidden the pointer is kept in
// our window under the screen's centre (ClipCursor), so a fast turn cannot click another
// program's window between two warps back to the centre; the centre stays inside, or the
// warps would be clamped and the view would turn by itself.
class TWin32CursorSource : public TCursorSource {
 public:
  ~TWin32CursorSource() override {
    if (clipped_) ClipCursor(nullptr);
  }

  TPoint ScreenSize() override {
    return TPoint{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }

  TPoint CursorPos() override {
    POINT at{};
    if (GetCursorPos(&at) == FALSE) return TPoint{};
    return TPoint{static_cast<int>(at.x), static_cast<int>(at.y)};
  }

  void SetCursorPos(TPoint pos) override { ::SetCursorPos(pos.x, pos.y); }

  void SetCursorVisible(bool visible) override {
    if (visible) {
      hider_.Show();
      if (clipped_) ClipCursor(nullptr);
      clipped_ = false;
      return;
    }
    hider_.Hide();
    const TPoint size = ScreenSize();
    const POINT centre{size.x / 2, size.y / 2};
    const HWND over = GetAncestor(WindowFromPoint(centre), GA_ROOT);
    if (over == nullptr || GetWindowThreadProcessId(over, nullptr) != GetCurrentThreadId())
      return;
    RECT area{};
    if (GetWindowRect(over, &area) != FALSE) clipped_ = ClipCursor(&area) != FALSE;
  }

 private:
  TFltkCursorHider hider_;
  bool clipped_ = false;
};

}  // namespace

std::unique_ptr<TCursorSource> MakeSystemCursorSource() {
  return std::make_unique<TWin32CursorSource>();
}

}  // namespace scene
