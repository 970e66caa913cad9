// The depth-first search's table of the positions it has visited: open
// addressing that grows at half load; each slot keeps the upper half of its
// key's hash, so a probe only reads a stored key when that half matches.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/solver/compact_key.h"

template <typename Key>
class PositionTable {
 public:
  static constexpr uint32_t Missing = UINT32_MAX;

  PositionTable() : slots_(1 << 12) {}

  uint32_t Find(const Key& key, uint64_t hash) const {
    const uint32_t tag = static_cast<uint32_t>(hash >> 32);
    for (size_t slot = hash & Mask(); slots_[slot].index != Missing; slot = (slot + 1) & Mask())
      if (slots_[slot].tag == tag && keys_[slots_[slot].index] == key) return slots_[slot].index;
    return Missing;
  }

  // Stores a key that Find did not find; returns its number.
  uint32_t Add(const Key& key, uint64_t hash) {
    if ((keys_.size() + 1) * 2 > slots_.size()) Grow();
    const uint32_t index = static_cast<uint32_t>(keys_.size());
    keys_.push_back(key);
    Place(hash, index);
    return index;
  }

  size_t Size() const { return keys_.size(); }

 private:
  struct Slot {
    uint32_t tag = 0;
    uint32_t index = Missing;
  };

  size_t Mask() const { return slots_.size() - 1; }

  void Place(uint64_t hash, uint32_t index) {
    size_t slot = hash & Mask();
    while (slots_[slot].index != Missing) slot = (slot + 1) & Mask();
    slots_[slot] = {static_cast<uint32_t>(hash >> 32), index};
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, Slot{});
    for (uint32_t index = 0; index < keys_.size(); ++index) Place(HashCompactKey(keys_[index]), index);
  }

  std::vector<Key> keys_;
  std::vector<Slot> slots_;
};
