#include "defect/simd_entry_reading.h"

#include <cstring>
#include <istream>
#include <string_view>
#include <utility>

#include "defect/last_member.h"
#include "defect/memory_stream_buffer.h"
#include "defect/reference_reading.h"

namespace pcbtrans {
namespace {

// Whether the last member named name of object is absent or a string, which
// the SIMD parse decides; a value of another type raises the JSON library's
// type error, which the reference reading gives.
bool absentOrString(simdjson::dom::object object, std::string_view name) {
  simdjson::dom::element value;
  return !lastMember(object, name, value) || value.is_string();
}

// Keeps the last member named name of object, absent or a string, in member.
void keepString(simdjson::dom::object object, std::string_view name, NameMember& member) {
  simdjson::dom::element value;
  if (!lastMember(object, name, value)) return;
  const std::string_view text = value.get_string().value_unsafe();
  member.present = true;
  member.type = nlohmann::json::value_t::string;
  member.text.assign(text.data(), text.size());
}

}  // namespace

SimdEntryReading::SimdEntryReading(const PaddedBytes& bytes, std::vector<std::int32_t> codes)
    : bytes_(bytes), codes_(std::move(codes)), keys_(codes_.data(), codes_.size()) {
  // The JSON library skips a leading byte-order mark; so does this reading.
  std::size_t skipped = 0;
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) skipped = 3;
  const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data() + skipped);
  simdjson::dom::element root;
  // Any error, trailing content included, is for the JSON library to judge.
  if (parser_.parse(text, bytes.size() - skipped, false).get(root) != simdjson::SUCCESS) {
    MemoryStreamBuffer buffer(bytes.data(), bytes.size());
    std::istream input(&buffer);
    allByReference_ = readDefectEntries(input, codes_);
    return;
  }
  parsed_ = true;
  found_.assign(keys_.size(), false);
  simdjson::dom::object rootObject;
  if (root.get_object().get(rootObject) != simdjson::SUCCESS) return;
  lastValue_.resize(keys_.size());
  keepLastValues(rootObject);
  readByReference(undecidedPlaces());
}

void SimdEntryReading::keepLastValues(simdjson::dom::object root) {
  // One pass over the root members, the later of a key replacing the earlier.
  std::size_t following = 0;
  for (const auto field : root) {
    const std::size_t place = keys_.find(field.key, following);
    if (place == keys_.size()) continue;
    lastValue_[place] = field.value;
    found_[place] = true;
    following = place + 1;
  }
}

std::vector<std::size_t> SimdEntryReading::undecidedPlaces() const {
  std::vector<std::size_t> undecided;
  for (std::size_t place = 0; place < keys_.size(); ++place) {
    simdjson::dom::object entry;
    if (!found_[place] || lastValue_[place].get_object().get(entry) != simdjson::SUCCESS) {
      continue;
    }
    if (!absentOrString(entry, "cn") || !absentOrString(entry, "en")) undecided.push_back(place);
  }
  return undecided;
}

void SimdEntryReading::readByReference(const std::vector<std::size_t>& places) {
  if (places.empty()) return;
  std::vector<std::int32_t> codes;
  codes.reserve(places.size());
  for (const std::size_t place : places) codes.push_back(keys_.codeAt(place));
  MemoryStreamBuffer buffer(bytes_.data(), bytes_.size());
  std::istream input(&buffer);
  std::vector<DefectEntry> read = readDefectEntries(input, codes);
  for (std::size_t i = 0; i < places.size(); ++i) byReference_[places[i]] = std::move(read[i]);
}

DefectEntry SimdEntryReading::next() {
  const std::size_t asked = asked_++;
  if (!parsed_) return std::move(allByReference_[asked]);
  const std::size_t place = keys_.placeOf(asked);
  // A repeated code asks again, so a reference entry is copied, not moved.
  const auto read = byReference_.find(place);
  if (read != byReference_.end()) return read->second;
  DefectEntry entry;
  entry.found = found_[place];
  simdjson::dom::object object;
  if (!entry.found || lastValue_[place].get_object().get(object) != simdjson::SUCCESS) {
    return entry;
  }
  entry.isObject = true;
  keepString(object, "cn", entry.chinese);
  keepString(object, "en", entry.english);
  return entry;
}

}  // namespace pcbtrans
