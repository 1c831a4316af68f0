// The file's bytes in memory for the fast path, followed by the zeroed
// padding that the SIMD parser reads past their end.
#ifndef PCBTRANS_SRC_DEFECT_PADDED_BYTES_H
#define PCBTRANS_SRC_DEFECT_PADDED_BYTES_H

#include <cstddef>
#include <memory>

namespace pcbtrans {

class PaddedBytes {
 public:
  // The bytes of padding after the capacity: the SIMD parser's (checked in
  // padded_bytes.cpp).
  static constexpr std::size_t kPadding = 64;

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

  // Lets fill write up to size bytes into fresh memory, fill(buffer, size),
  // and keeps as many as it returns: the file as it was when its size was
  // taken, or less where it ends sooner (a text-mode stream or a shrunk file).
  template <typename Fill>
  static PaddedBytes filledBy(std::size_t size, Fill&& fill) {
    PaddedBytes bytes = withRoom(size);
    bytes.prepare(0, size);
    bytes.keep(fill(bytes.data_, size));
    return bytes;
  }

  // Fresh memory for up to capacity bytes, which the caller writes in parts
  // through room(), each part made ready by prepare first, and then keeps.
  static PaddedBytes withRoom(std::size_t capacity) { return PaddedBytes(capacity); }
  // The same in the caller's memory of capacity + kPadding bytes, which must
  // outlive the bytes: no heap for a part that may be all that is read.
  static PaddedBytes over(char* memory, std::size_t capacity) {
    return PaddedBytes(memory, capacity);
  }
  char* room() { return data_; }
  std::size_t capacity() const { return capacity_; }
  void prepare(std::size_t from, std::size_t size);
  // Keeps the first size bytes (at most the capacity) and zeroes the padding
  // after them.
  void keep(std::size_t size);

 private:
  explicit PaddedBytes(std::size_t capacity);
  PaddedBytes(char* memory, std::size_t capacity);

  std::unique_ptr<char[]> owned_;  // empty over the caller's memory
  char* data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace pcbtrans

#endif
