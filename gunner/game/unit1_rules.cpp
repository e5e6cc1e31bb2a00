// unit1_rules.cpp - the game form's unit, part two: the gunner state and the small rules the
// handlers apply (kept apart from the handlers so they can be checked without a scene).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "unit1.h"

// -- 1. Gunner state ----------------------------------------------------------------------------
bool Charging = false;
float ShotPower = 0.0f;
int NextShot = 0;

// -- 2. Rules -----------------------------------------------------------------------------------
float ChargedShotPower(float power, double deltaTime) {
  if (power >= kMaxShotPower) return power;
  return static_cast<float>(power + 3.0 * deltaTime);
}

std::string ShotPowerText(float power) {
  char text[64];
  std::snprintf(text, sizeof text, "Shot Power - %1.2f", static_cast<double>(power));
  return text;
}

std::string FrameRateCaption(double framesPerSecond) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f FPS", 1, framesPerSecond);
  return text;
}

// The angles this rule serves start at 0 and only grow, so k is 0 until the angle rounds to
// 360 (that is, from 359.5 on), and the factor (1 - k) then turns the sum into exactly 0.
// Rounding is to the nearest integer with halves to the even neighbour (nearbyint in the
// default rounding mode), and the division truncates toward zero as integer division does.
float AdvanceWrapped(float angle, float step) {
  if (!std::isfinite(angle)) return angle;
  const long long k = std::llround(std::nearbyint(static_cast<double>(angle))) / 360;
  return static_cast<float>(1 - k) * (angle + step);
}

// The assembly writes std::to_string(index); only that exact text is accepted (no sign, no
// blanks, no leading zeros), and only for an index of the table.
int ShotIndexOfHint(const std::string& hint) {
  int index = -1;
  const char* first = hint.data();
  const char* last = first + hint.size();
  const auto [end, error] = std::from_chars(first, last, index);
  if (error != std::errc() || end != last) return -1;
  if (index < 0 || index >= kShotCount) return -1;
  if (std::to_string(index) != hint) return -1;
  return index;
}

TFitSize FitWithin(int width, int height, int areaW, int areaH) {
  if (width <= areaW && height <= areaH) return {width, height, false};
  if (areaW <= 0 || areaH <= 0) return {width, height, false};  // no area known: as asked
  // Scale by the tighter of the two ratios, rounding down so the result fits.
  if (static_cast<long long>(width) * areaH >= static_cast<long long>(height) * areaW) {
    return {areaW, std::max(1, static_cast<int>(static_cast<long long>(height) * areaW / width)),
            true};
  }
  return {std::max(1, static_cast<int>(static_cast<long long>(width) * areaH / height)), areaH,
          true};
}
