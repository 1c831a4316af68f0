// ConfigBytes for a build with the fast path: the bytes in padded memory,
// looked up by the SIMD parse with the reference reading behind it.
#include <string>
#include <utility>

#include "defect/config_bytes.h"
#include "defect/defect_entry.h"
#include "defect/fast_path.h"
#include "defect/padded_bytes.h"
#include "defect/simd_entry_reading.h"

namespace pcbtrans {

namespace {

// The bytes of text in its own memory, grown by the padding (within its
// capacity where that has room) and zeroed there.
PaddedBytes paddedInPlace(std::string& text) {
  const std::size_t size = text.size();
  text.resize(size + PaddedBytes::kPadding);
  PaddedBytes bytes = PaddedBytes::over(text.data(), size);
  bytes.keep(size);
  return bytes;
}

}  // namespace

struct ConfigBytes::Storage {
  explicit Storage(PaddedBytes padded) : bytes(std::move(padded)) {}
  explicit Storage(std::string&& text) : owned(std::move(text)), bytes(paddedInPlace(owned)) {}

  std::string owned;  // the memory of bytes where a text was taken over
  PaddedBytes bytes;
};

ConfigBytes ConfigBytes::ofText(std::string_view text) {
  return ConfigBytes(std::make_unique<Storage>(PaddedBytes::filledBy(
      text.size(), [text](char* buffer, std::size_t count) { return text.copy(buffer, count); })));
}

ConfigBytes ConfigBytes::ofText(std::string&& text) {
  return ConfigBytes(std::make_unique<Storage>(std::move(text)));
}

ConfigBytes::ConfigBytes() : ConfigBytes(ofText(std::string_view())) {}
ConfigBytes::ConfigBytes(std::unique_ptr<Storage> storage) : storage_(std::move(storage)) {}
ConfigBytes::ConfigBytes(ConfigBytes&&) noexcept = default;
ConfigBytes& ConfigBytes::operator=(ConfigBytes&&) noexcept = default;
ConfigBytes::~ConfigBytes() = default;

std::vector<DefectEntry> ConfigBytes::entriesOf(const std::vector<std::int32_t>& codes) const {
  return defectEntriesOfBytes(storage_->bytes, codes);
}

struct ConfigBytes::EntryReading::State {
  State(const PaddedBytes& bytes, std::vector<std::int32_t> codes)
      : reading(bytes, std::move(codes)) {}
  SimdEntryReading reading;
};

ConfigBytes::EntryReading::EntryReading(std::unique_ptr<State> state) : state_(std::move(state)) {}
ConfigBytes::EntryReading::EntryReading(EntryReading&&) noexcept = default;
ConfigBytes::EntryReading& ConfigBytes::EntryReading::operator=(EntryReading&&) noexcept = default;
ConfigBytes::EntryReading::~EntryReading() = default;

ConfigBytes::EntryReading ConfigBytes::readEntries(std::vector<std::int32_t> codes) const {
  return EntryReading(std::make_unique<EntryReading::State>(storage_->bytes, std::move(codes)));
}

DefectEntry ConfigBytes::EntryReading::next() {
  return state_->reading.next();
}

std::string_view ConfigBytes::text() const {
  return std::string_view(storage_->bytes.data(), storage_->bytes.size());
}

}  // namespace pcbtrans
