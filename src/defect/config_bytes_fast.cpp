// ConfigBytes for a build with the fast path: the bytes in padded memory,
// looked up by the SIMD parse with the reference reading behind it.
#include <utility>

#include "defect/config_bytes.h"
#include "defect/fast_path.h"
#include "defect/padded_bytes.h"

namespace pcbtrans {

struct ConfigBytes::Storage {
  PaddedBytes bytes;
};

ConfigBytes ConfigBytes::ofText(std::string_view text) {
  return ConfigBytes(std::make_unique<Storage>(Storage{PaddedBytes::filledBy(
      text.size(), [text](char* buffer, std::size_t count) { return text.copy(buffer, count); })}));
}

ConfigBytes::ConfigBytes(std::unique_ptr<Storage> storage) : storage_(std::move(storage)) {}
ConfigBytes::ConfigBytes(ConfigBytes&&) noexcept = default;
ConfigBytes& ConfigBytes::operator=(ConfigBytes&&) noexcept = default;
ConfigBytes::~ConfigBytes() = default;

std::vector<DefectEntry> ConfigBytes::entriesOf(const std::vector<std::int32_t>& codes) const {
  return defectEntriesOfBytes(storage_->bytes, codes);
}

}  // namespace pcbtrans
