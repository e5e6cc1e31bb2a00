// group_box.cpp - TGroupBox and its widget.
#include "forms/group_box.h"

#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

#include "forms/native.h"

namespace {

class GroupBoxWidget : public Fl_Group, public forms_native::NativeLink {
 public:
  GroupBoxWidget() : Fl_Group(0, 0, 0, 0) {
    box(FL_NO_BOX);
    // The caption is drawn by DrawFrame; an outside label would be drawn again by the parent.
    align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  }

  void draw() override {
    if ((damage() & ~FL_DAMAGE_CHILD) != 0) DrawFrame();
    draw_children();
  }

 private:
  // The frame's top line runs through the middle of the caption, and the caption interrupts
  // it. The frame is drawn three times under clips that leave the caption's place out, so
  // whatever is behind the box shows around the text.
  void DrawFrame() {
    const std::string caption = Owner != nullptr ? Owner->Caption() : std::string();
    fl_font(labelfont(), labelsize());
    const int text_height = fl_height();
    const int frame_top = y() + text_height / 2;
    const int frame_height = h() - (frame_top - y());
    if (caption.empty()) {
      draw_box(FL_ENGRAVED_FRAME, x(), frame_top, w(), frame_height, color());
      return;
    }
    const int text_left = x() + 8;
    const int text_width = static_cast<int>(fl_width(caption.c_str()));
    const int gap_left = text_left - 2;
    const int gap_right = text_left + text_width + 2;
    const struct {
      int x, y, w, h;
    } clips[] = {{x(), y(), gap_left - x(), h()},
                 {gap_right, y(), x() + w() - gap_right, h()},
                 {x(), y() + text_height, w(), h() - text_height}};
    for (const auto& clip : clips) {
      if (clip.w <= 0 || clip.h <= 0) continue;
      fl_push_clip(clip.x, clip.y, clip.w, clip.h);
      draw_box(FL_ENGRAVED_FRAME, x(), frame_top, w(), frame_height, color());
      fl_pop_clip();
    }
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(caption.c_str(), text_left, y() + text_height - fl_descent());
  }
};

}  // namespace

TGroupBox::TGroupBox(TWinControl& parent)
    : TWinControl(&parent, forms_native::MakeNative<GroupBoxWidget>()) {}
