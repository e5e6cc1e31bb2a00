// gl_effects.cpp - the effects list of a scene object.
#include "gl_effects.h"

#include <algorithm>
#include <stdexcept>

namespace scene {

// Owns a scene object's effects in the order they were added and runs their step hooks in that
// order. Add stamps each effect with the owner, and lookups by name return the first match, since
// duplicate names are accepted.
TGLObjectEffect& TGLEffects::Add(std::unique_ptr<TGLObjectEffect> effect) {
  if (!effect) throw std::invalid_argument("No effect to add");
  effect->owner_ = &owner_;
  items_.push_back(std::move(effect));
  return *items_.back();
}

TGLObjectEffect& TGLEffects::Items(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Effect index out of range");
  return *items_[static_cast<std::size_t>(index)];
}

int TGLEffects::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<std::size_t>(i)]->Name == name) return i;
  }
  return -1;
}

TGLObjectEffect* TGLEffects::GetByName(const std::string& name) const {
  const int index = IndexOfName(name);
  return index < 0 ? nullptr : items_[static_cast<std::size_t>(index)].get();
}

void TGLEffects::Free(TGLObjectEffect* effect) {
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [effect](const auto& item) { return item.get() == effect; });
  if (it != items_.end()) items_.erase(it);
}

void TGLEffects::DoProgress(const TProgressTimes& times) {
  // Walked by position and re-checked after every call, since a hook may remove effects.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    TGLObjectEffect* effect = items_[i].get();
    effect->DoProgress(times);
    // Stepping back makes the next pass visit the effect that slid into this slot. At position 0
    // the unsigned index wraps around and the loop's increment brings it back to 0.
    if (i < items_.size() && items_[i].get() != effect) --i;  // it removed itself
  }
}

}  // namespace scene
