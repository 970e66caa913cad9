// The exhaustive search's store: one sorted array of positions per layer
// (the positions first reached after that many moves), with no link back to
// how a position was reached. A new layer collects its positions in chunks,
// each sorted, freed of duplicates and of the positions of the layers before,
// then merged in: a position costs its key and nothing more.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// A growing array of keys in one block from malloc. Growing a block of
// gigabytes by realloc remaps its pages instead of copying them, so the
// largest layer is never held twice, as a vector's growth would hold it.
template <typename Key>
class KeyArray {
  static_assert(std::is_trivially_copyable_v<Key>);

 public:
  KeyArray() = default;
  KeyArray(const KeyArray&) = delete;
  KeyArray& operator=(const KeyArray&) = delete;
  KeyArray(KeyArray&& other) noexcept { *this = std::move(other); }
  KeyArray& operator=(KeyArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  ~KeyArray() { std::free(data_); }

  void Resize(size_t size) {
    if (size > capacity_) Reallocate(std::max(size, capacity_ + capacity_ / 2 + 16));
    size_ = size;
  }
  void PushBack(const Key& key) {
    Resize(size_ + 1);
    data_[size_ - 1] = key;
  }
  void ShrinkToFit() {
    if (size_ != 0 && size_ != capacity_) Reallocate(size_);
  }

  Key* begin() { return data_; }
  Key* end() { return data_ + size_; }
  const Key* begin() const { return data_; }
  const Key* end() const { return data_ + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Key& operator[](size_t index) { return data_[index]; }
  const Key& operator[](size_t index) const { return data_[index]; }

 private:
  void Reallocate(size_t capacity) {
    void* grown = std::realloc(static_cast<void*>(data_), capacity * sizeof(Key));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<Key*>(grown);
    capacity_ = capacity;
  }

  Key* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

template <typename Key>
bool LayerHolds(const KeyArray<Key>& layer, const Key& key) {
  return std::binary_search(layer.begin(), layer.end(), key);
}

// Removes from the sorted `keys` those that `known` (sorted) holds. Each key
// is looked for from where the one before it was, in steps that double, so a
// small chunk against a large layer reads only a little of it.
template <typename Key>
void EraseKnown(KeyArray<Key>& keys, const KeyArray<Key>& known) {
  const Key* from = known.begin();
  const Key* const end = known.end();
  size_t kept = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Key& key = keys[i];
    size_t step = 1;
    const Key* probe = from;
    while (probe < end && *probe < key) {
      from = probe + 1;
      probe = end - from > static_cast<std::ptrdiff_t>(step) ? from + step : end;
      step *= 2;
    }
    from = std::lower_bound(from, probe, key);
    if (from == end || *from != key) keys[kept++] = key;
  }
  keys.Resize(kept);
}

// Builds one layer from the positions its moves reach, duplicates and
// positions of earlier layers included.
template <typename Key>
class LayerBuilder {
 public:
  static constexpr size_t DefaultSmallestChunk = size_t{1} << 20;

  explicit LayerBuilder(const std::vector<KeyArray<Key>>& earlier, size_t smallestChunk = DefaultSmallestChunk)
      : earlier_(earlier), smallestChunk_(smallestChunk) {}

  void Add(const Key& key) {
    chunk_.PushBack(key);
    // A chunk a sixteenth of the layer keeps the merges few and the chunk
    // small beside the layer.
    if (chunk_.size() >= std::max(smallestChunk_, layer_.size() / 16)) Flush();
  }

  // The distinct new positions merged in so far (the last chunk's only after
  // a Flush).
  size_t MergedSize() const { return layer_.size(); }

  void Flush() {
    if (chunk_.empty()) return;
    std::sort(chunk_.begin(), chunk_.end());
    chunk_.Resize(static_cast<size_t>(std::unique(chunk_.begin(), chunk_.end()) - chunk_.begin()));
    for (const KeyArray<Key>& layer : earlier_) EraseKnown(chunk_, layer);
    EraseKnown(chunk_, layer_);
    MergeChunk();
    chunk_.Resize(0);
  }

  KeyArray<Key> Finish() {
    Flush();
    chunk_ = KeyArray<Key>();
    layer_.ShrinkToFit();
    return std::move(layer_);
  }

 private:
  // Merged from the back into the layer's own grown block: no second copy.
  void MergeChunk() {
    size_t fromLayer = layer_.size(), fromChunk = chunk_.size();
    layer_.Resize(fromLayer + fromChunk);
    for (size_t to = layer_.size(); fromChunk > 0;) {
      if (fromLayer > 0 && chunk_[fromChunk - 1] < layer_[fromLayer - 1]) {
        layer_[--to] = layer_[--fromLayer];
      } else {
        layer_[--to] = chunk_[--fromChunk];
      }
    }
  }

  const std::vector<KeyArray<Key>>& earlier_;
  size_t smallestChunk_;
  KeyArray<Key> layer_;
  KeyArray<Key> chunk_;
};
