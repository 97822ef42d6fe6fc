#pragma once
// Generation-checked ids for objects and components.
//
// Every GameObject and Component takes a slot when it is created. A slot holds
// the live pointer and a generation; destroying the owner bumps the generation,
// so any id handed out before no longer resolves. Slots are reused through a
// free list, so the table stays as large as the most entities alive at once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace yoink {

struct EntityId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation
  friend bool operator==(EntityId, EntityId) = default;
};

class EntityRegistry {
 public:
  EntityId Acquire(void* ptr) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({nullptr, 0});
    }
    Slot& s = slots_[index];
    s.ptr = ptr;
    s.generation = NextGeneration(s.generation);
    return {index, s.generation};
  }

  // The id stops resolving at once; the slot is recycled.
  void Release(EntityId id) {
    if (!Valid(id)) return;
    Slot& s = slots_[id.index];
    s.ptr = nullptr;
    s.generation = NextGeneration(s.generation);
    free_.push_back(id.index);
  }

  bool Valid(EntityId id) const {
    return id.generation != 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].ptr != nullptr;
  }

  void* Resolve(EntityId id) const { return Valid(id) ? slots_[id.index].ptr : nullptr; }
  size_t Live() const { return slots_.size() - free_.size(); }

 private:
  static uint32_t NextGeneration(uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }
  struct Slot {
    void* ptr;
    uint32_t generation;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace yoink
