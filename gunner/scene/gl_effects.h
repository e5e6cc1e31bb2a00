// gl_effects.h - named effects attached to a scene object (a particle source is one).
//
// Index
//   1. TGLObjectEffect - base class: a name, the owning object, a per-step hook
//   2. TGLEffects      - the object's owned, ordered list of effects
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gl_types.h"

namespace scene {

class TGLBaseSceneObject;

// -- 1. TGLObjectEffect -------------------------------------------------------------------------
class TGLObjectEffect {
 public:
  virtual ~TGLObjectEffect() = default;

  std::string Name;
  TGLBaseSceneObject* OwnerObject() const { return owner_; }

  // Called once per cadencer step, before the owner's OnProgress.
  virtual void DoProgress(const TProgressTimes& times) { (void)times; }

 private:
  friend class TGLEffects;
  TGLBaseSceneObject* owner_ = nullptr;
};

// -- 2. TGLEffects ------------------------------------------------------------------------------
class TGLEffects {
 public:
  explicit TGLEffects(TGLBaseSceneObject& owner) : owner_(owner) {}
  TGLEffects(const TGLEffects&) = delete;
  TGLEffects& operator=(const TGLEffects&) = delete;

  // Appends a new effect of class T and returns it.
  template <class T, class... Args>
  T& AddNew(Args&&... args) {
    auto effect = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *effect;
    Add(std::move(effect));
    return ref;
  }
  TGLObjectEffect& Add(std::unique_ptr<TGLObjectEffect> effect);

  int Count() const { return static_cast<int>(items_.size()); }
  TGLObjectEffect& Items(int index) const;                    // throws std::out_of_range
  int IndexOfName(const std::string& name) const;             // -1 when absent
  TGLObjectEffect* GetByName(const std::string& name) const;  // first of that name

  // Removes and destroys the effect; an effect this list does not hold is ignored.
  void Free(TGLObjectEffect* effect);
  void Clear() { items_.clear(); }

  // Runs every effect's per-step hook in list order. An effect may free itself or another.
  void DoProgress(const TProgressTimes& times);

 private:
  TGLBaseSceneObject& owner_;
  std::vector<std::unique_ptr<TGLObjectEffect>> items_;
};

}  // namespace scene
