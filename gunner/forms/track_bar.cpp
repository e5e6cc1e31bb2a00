// track_bar.cpp - TTrackBar and its widget, drawn and driven here so that the ticks line up
// exactly with the places the thumb stops at.
#include "forms/track_bar.h"

#include <FL/Fl.H>
#include <FL/Fl_Valuator.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "forms/events.h"
#include "forms/native.h"

namespace {

// Geometry, from the top of the control: the thumb stands on the groove and the ticks hang
// below it.
constexpr int kThumbWidth = 11;
constexpr int kThumbTop = 2;
constexpr int kThumbHeight = 19;
constexpr int kGrooveTop = 9;
constexpr int kGrooveHeight = 4;
constexpr int kTickTop = 23;
constexpr int kTickLength = 3;
constexpr int kEndMargin = 11;  // from each side to the first and last thumb centre

// Holds the range, position and tick settings that TTrackBar's accessors read. Fl_Valuator stores
// the value and calls back from handle_drag when it changes; this class turns pixels and keys into
// whole positions and draws the bar.
class TrackWidget : public Fl_Valuator, public forms_native::NativeLink {
 public:
  TrackWidget() : Fl_Valuator(0, 0, 0, 0, nullptr) {
    box(FL_NO_BOX);
    step(1);
    bounds(0, 10);
    when(FL_WHEN_CHANGED);
  }

  int frequency = 1;
  int page_size = 2;

  void draw() override {
    const Fl_Color ink = active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR);
    draw_box(FL_THIN_DOWN_BOX, Left() - 3, y() + kGrooveTop, Right() - Left() + 7, kGrooveHeight,
             FL_BACKGROUND2_COLOR);
    fl_color(ink);
    const int low = static_cast<int>(minimum());
    const int high = static_cast<int>(maximum());
    if (frequency > 0) {
      // The maximum is left out of the loop and drawn once below, which also covers uneven ranges:
      // 0 to 10 at frequency 3 gives 0, 3, 6, 9 and then 10.
      for (int position = low; position < high; position += frequency) Tick(position);
    } else {
      Tick(low);
    }
    Tick(high);
    const int centre = XOf(value());
    draw_box(FL_UP_BOX, centre - kThumbWidth / 2, y() + kThumbTop, kThumbWidth, kThumbHeight,
             FL_BACKGROUND_COLOR);
    if (Fl::focus() == this && Fl::visible_focus()) draw_focus(FL_NO_BOX, x(), y(), w(), h());
  }

  int handle(int event) override {
    switch (event) {
      case FL_PUSH: {
        if (Fl::visible_focus()) take_focus();
        handle_push();
        const int centre = XOf(value());
        const bool on_thumb = std::abs(Fl::event_x() - centre) <= kThumbWidth / 2;
        // A push within 5 pixels of the centre keeps its distance, so the thumb doesn't jump when
        // grabbed; a push elsewhere brings the centre to the pointer.
        grab_offset_ = on_thumb ? Fl::event_x() - centre : 0;
        handle_drag(ValueAt(Fl::event_x() - grab_offset_));
        return 1;
      }
      case FL_DRAG:
        handle_drag(ValueAt(Fl::event_x() - grab_offset_));
        return 1;
      case FL_RELEASE:
        handle_release();
        return 1;
      case FL_KEYBOARD:
        // Keys without a use here give 0, so Tab, Enter and Esc stay free for the form.
        return Key(Fl::event_key());
      case FL_FOCUS:
      case FL_UNFOCUS:
        if (!Fl::visible_focus()) return 0;
        forms_native::RedrawWithBackground(*this);
        return 1;
      case FL_ENTER:
      case FL_LEAVE:
        return 1;
      default:
        return Fl_Valuator::handle(event);
    }
  }

  // A new place for the thumb leaves the old one to be painted over by what is behind it.
  void value_damage() override { forms_native::RedrawWithBackground(*this); }

 private:
  int Left() const { return x() + kEndMargin; }
  int Right() const { return x() + w() - 1 - kEndMargin; }

  // Maps a position to the pixel of the thumb centre. For a bar 345 wide at 0 with range 0 to 40,
  // position 20 gives 11 + 20 * 322 / 40 = 172. An empty range has no span to divide by and puts
  // the thumb at the left end.
  int XOf(double position) const {
    const double span = maximum() - minimum();
    if (span <= 0) return Left();
    return Left() + static_cast<int>(std::lround((position - minimum()) * (Right() - Left()) / span));
  }

  // Reverses XOf: rounds to the nearest whole position, then clamps, so a pointer dragged past
  // either end stays at the minimum or maximum. A bar 23 pixels wide or less has no travel and
  // gives the minimum.
  double ValueAt(int pixel) const {
    const int width = Right() - Left();
    const double span = maximum() - minimum();
    if (width <= 0) return minimum();
    const double raw = minimum() + static_cast<double>(pixel - Left()) * span / width;
    return std::clamp(std::round(raw), minimum(), maximum());
  }

  void Tick(int position) const {
    const int at = XOf(position);
    fl_yxline(at, y() + kTickTop, y() + kTickTop + kTickLength - 1);
  }

  // Plays a key as a push, drag and release, so OnChange is raised the same way as for the mouse.
  // At the end of the range the target is clamped to the current value: the key is used up but
  // nothing is raised.
  int Key(int key) {
    double target = value();
    switch (key) {
      case FL_Left:
      case FL_Up: target -= 1; break;
      case FL_Right:
      case FL_Down: target += 1; break;
      case FL_Page_Up: target -= page_size; break;
      case FL_Page_Down: target += page_size; break;
      case FL_Home: target = minimum(); break;
      case FL_End: target = maximum(); break;
      default: return 0;
    }
    handle_push();
    handle_drag(std::clamp(target, minimum(), maximum()));
    handle_release();
    return 1;
  }

  int grab_offset_ = 0;
};

TrackWidget& Track(const TTrackBar& bar) { return *static_cast<TrackWidget*>(bar.NativeWidget()); }

}  // namespace

TTrackBar::TTrackBar(TWinControl& parent)
    : TControl(&parent, forms_native::MakeNative<TrackWidget>()) {
  NativeWidget()->callback(&RaiseNotify<TTrackBar, &TTrackBar::OnChange>, this);
}

int TTrackBar::Min() const { return static_cast<int>(Track(*this).minimum()); }
int TTrackBar::Max() const { return static_cast<int>(Track(*this).maximum()); }
int TTrackBar::Position() const { return static_cast<int>(Track(*this).value()); }

// Raises the maximum if it would fall below the new minimum: SetMin(50) on 0 to 40 gives 50 to 50.
// FLTK's bounds() doesn't move the value, so the position is clamped again afterwards.
void TTrackBar::SetMin(int value) {
  TrackWidget& track = Track(*this);
  track.bounds(value, std::max(value, Max()));
  SetPosition(Position());
  forms_native::RedrawWithBackground(track);
}

void TTrackBar::SetMax(int value) {
  TrackWidget& track = Track(*this);
  track.bounds(std::min(value, Min()), value);
  SetPosition(Position());
  // SetPosition repaints when the value changes, but a new range moves the ticks even when it
  // doesn't.
  forms_native::RedrawWithBackground(track);
}

// Clamping needs Min() <= Max(), which SetMin and SetMax keep. Setting the value from code doesn't
// run the FLTK callback, so OnChange stays quiet.
void TTrackBar::SetPosition(int value) { Track(*this).value(std::clamp(value, Min(), Max())); }

int TTrackBar::PageSize() const { return Track(*this).page_size; }

void TTrackBar::SetPageSize(int value) { Track(*this).page_size = std::max(1, value); }

int TTrackBar::Frequency() const { return Track(*this).frequency; }

void TTrackBar::SetFrequency(int value) {
  // Negative values become 0, which leaves ticks at the two ends alone.
  Track(*this).frequency = std::max(0, value);
  forms_native::RedrawWithBackground(Track(*this));
}
