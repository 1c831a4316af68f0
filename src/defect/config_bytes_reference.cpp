// ConfigBytes for a build without the fast path: the bytes as a string, read
// by the reference reading alone.
#include <istream>
#include <utility>

#include "defect/config_bytes.h"
#include "defect/defect_entry.h"
#include "defect/memory_stream_buffer.h"
#include "defect/reference_reading.h"

namespace pcbtrans {

struct ConfigBytes::Storage {
  std::string bytes;
};

ConfigBytes ConfigBytes::ofText(std::string_view text) {
  return ConfigBytes(std::make_unique<Storage>(Storage{std::string(text)}));
}

ConfigBytes ConfigBytes::ofText(std::string&& text) {
  return ConfigBytes(std::make_unique<Storage>(Storage{std::move(text)}));
}

ConfigBytes::ConfigBytes() : ConfigBytes(ofText(std::string())) {}
ConfigBytes::ConfigBytes(std::unique_ptr<Storage> storage) : storage_(std::move(storage)) {}
ConfigBytes::ConfigBytes(ConfigBytes&&) noexcept = default;
ConfigBytes& ConfigBytes::operator=(ConfigBytes&&) noexcept = default;
ConfigBytes::~ConfigBytes() = default;

std::vector<DefectEntry> ConfigBytes::entriesOf(const std::vector<std::int32_t>& codes) const {
  MemoryStreamBuffer buffer(storage_->bytes.data(), storage_->bytes.size());
  std::istream input(&buffer);
  return readDefectEntries(input, codes);
}

// The reference reading gives its entries all at once; they are handed out
// from there.
struct ConfigBytes::EntryReading::State {
  std::vector<DefectEntry> entries;
  std::size_t asked = 0;
};

ConfigBytes::EntryReading::EntryReading(std::unique_ptr<State> state) : state_(std::move(state)) {}
ConfigBytes::EntryReading::EntryReading(EntryReading&&) noexcept = default;
ConfigBytes::EntryReading& ConfigBytes::EntryReading::operator=(EntryReading&&) noexcept = default;
ConfigBytes::EntryReading::~EntryReading() = default;

ConfigBytes::EntryReading ConfigBytes::readEntries(std::vector<std::int32_t> codes) const {
  return EntryReading(std::make_unique<EntryReading::State>(EntryReading::State{entriesOf(codes)}));
}

DefectEntry ConfigBytes::EntryReading::next() {
  return std::move(state_->entries[state_->asked++]);
}

std::string_view ConfigBytes::text() const {
  return storage_->bytes;
}

}  // namespace pcbtrans
