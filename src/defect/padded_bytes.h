// The file's bytes in memory for the fast path, followed by the zeroed
// padding that the SIMD parser reads past their end.
#ifndef PCBTRANS_SRC_DEFECT_PADDED_BYTES_H
#define PCBTRANS_SRC_DEFECT_PADDED_BYTES_H

#include <cstddef>
#include <memory>

namespace pcbtrans {

class PaddedBytes {
 public:
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

  // Lets fill write up to size bytes into fresh memory, fill(buffer, size),
  // and keeps as many as it returns: the file as it was when its size was
  // taken, or less where it ends sooner (a text-mode stream or a shrunk file).
  template <typename Fill>
  static PaddedBytes filledBy(std::size_t size, Fill&& fill) {
    PaddedBytes bytes(size);
    bytes.setSize(fill(bytes.data_.get(), size));
    return bytes;
  }

 private:
  explicit PaddedBytes(std::size_t capacity);
  // Keeps size bytes and zeroes the padding after them.
  void setSize(std::size_t size);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

}  // namespace pcbtrans

#endif
