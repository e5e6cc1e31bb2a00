// gl_types.h - small types shared by every component of the scene pack.
//
// Index
//   1. Vectors and colours - glm aliases used in every published property
//   2. TEnumSet            - a set of enumeration values (material options, plane style, ...)
//   3. TProgressTimes      - the two times every progress event receives
//   4. TRenderCategory     - the pass in which an object is drawn
//   5. Mouse buttons and shift state of the viewer's mouse events
//   6. TPoint              - an integer screen position
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>

namespace scene {

// -- 1. Vectors and colours ---------------------------------------------------------------------
using TVector3 = glm::vec3;
using TColor = glm::vec4;  // red, green, blue, alpha in 0..1

// -- 2. TEnumSet --------------------------------------------------------------------------------
// A set of values of a small enumeration (at most 32 values), as the published "set of"
// properties are: empty by default, built from a brace list, tested with Contains.
template <class E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  constexpr void Include(E e) { bits_ |= Bit(e); }
  constexpr void Exclude(E e) { bits_ &= ~Bit(e); }
  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

 private:
  static constexpr std::uint32_t Bit(E e) { return 1u << static_cast<unsigned>(e); }
  std::uint32_t bits_ = 0;
};

// -- 3. TProgressTimes --------------------------------------------------------------------------
// Seconds since the previous cadencer step and seconds since the cadencer's origin.
struct TProgressTimes {
  double deltaTime = 0.0;
  double newTime = 0.0;
};

// -- 4. TRenderCategory -------------------------------------------------------------------------
// The pass an object is drawn in; see "Adding a component" in scene.h for the order.
enum TRenderCategory : std::uint8_t {
  rcNone,         // draws nothing itself (its children are still visited)
  rcBackground,   // tree order, behind everything (sky boxes; see TGLWorld::Render)
  rcOpaque,       // tree order, depth tested and written
  rcTransparent,  // after every opaque object, farthest first
  rcLast,         // 3D, after the transparent objects, in tree order (particles, flares)
  rcOverlay       // window pixels over the finished 3D view, in tree order (HUD)
};

// -- 5. Mouse buttons and shift state -----------------------------------------------------------
enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle };
using TShiftState = TEnumSet<TShiftStateItem>;

// -- 6. TPoint ----------------------------------------------------------------------------------
struct TPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(TPoint, TPoint) = default;
};

}  // namespace scene
