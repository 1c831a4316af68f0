// The fast path of the defect lookup: a SIMD parse of the whole file for the
// common answer, with the JSON library's reading of the same bytes for
// everything else, so that every outcome stays the JSON library's.
#ifndef PCBTRANS_SRC_DEFECT_FAST_LOOKUP_H
#define PCBTRANS_SRC_DEFECT_FAST_LOOKUP_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace pcbtrans {

// Files larger than this keep the streaming reading.
constexpr std::uintmax_t kFastPathMaxBytes = 64u << 20;

// Bytes followed by the zeroed padding that the SIMD parser reads past the end.
class PaddedBytes {
 public:
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

  // Reads up to size bytes from input: the file as it was when its size was
  // taken, or less where it ends sooner (a text-mode stream or a shrunk file).
  static PaddedBytes read(std::streambuf& input, std::size_t size);

  // Lets fill write up to size bytes into the buffer, fill(buffer, size), and
  // keeps as many as it returns.
  template <typename Fill>
  static PaddedBytes filledBy(std::size_t size, Fill&& fill) {
    PaddedBytes bytes(size);
    bytes.setSize(fill(bytes.data_.get(), size));
    return bytes;
  }

 private:
  PaddedBytes() = default;
  explicit PaddedBytes(std::size_t capacity);
  // Keeps size bytes and zeroes the padding after them.
  void setSize(std::size_t size);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

// Looks code up in the JSON text bytes, exactly as the reference reading of
// the same bytes (lookupDefectStream) does.
bool lookupDefectBytes(const PaddedBytes& bytes, std::int32_t code, std::string& englishName,
                       std::string& chineseName);

}  // namespace pcbtrans

#endif
