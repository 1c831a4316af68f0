#include "defect/fast_path.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <numeric>
#include <string_view>
#include <utility>

#include "defect/defect_keys.h"
#include "defect/first_value.h"
#include "defect/reference_reading.h"

namespace pcbtrans {
namespace {

// An input stream over bytes already in memory, for the JSON library's
// reading of the same bytes without a copy.
class MemoryStreamBuffer : public std::streambuf {
 public:
  MemoryStreamBuffer(const char* data, std::size_t size) {
    char* begin = const_cast<char*>(data);
    setg(begin, begin, begin + size);
  }
};

// The entries at places of keys by one reference reading of bytes, for the
// codes that the SIMD parse leaves undecided.
void readEntriesAt(const PaddedBytes& bytes, const DefectKeys& keys,
                   const std::vector<std::size_t>& places, std::vector<DefectEntry>& byKey) {
  if (places.empty()) return;
  std::vector<std::int32_t> codes;
  codes.reserve(places.size());
  for (const std::size_t place : places) codes.push_back(keys.codeAt(place));
  MemoryStreamBuffer buffer(bytes.data(), bytes.size());
  std::istream input(&buffer);
  std::vector<DefectEntry> read = readDefectEntries(input, codes);
  for (std::size_t i = 0; i < places.size(); ++i) byKey[places[i]] = std::move(read[i]);
}

// The last member named name, as a parsed object keeps the later one.
bool lastMember(simdjson::dom::object object, std::string_view name,
                simdjson::dom::element& value) {
  bool found = false;
  for (const auto field : object) {
    if (field.key == name) {
      value = field.value;
      found = true;
    }
  }
  return found;
}

// Keeps the last member named name of object in member where it is a string;
// returns false where it is a value of another type, whose type error the
// JSON library raises.
bool keepStringMember(simdjson::dom::object object, std::string_view name, NameMember& member) {
  simdjson::dom::element value;
  if (!lastMember(object, name, value)) return true;
  std::string_view text;
  if (value.get_string().get(text) != simdjson::SUCCESS) return false;
  member.present = true;
  member.type = nlohmann::json::value_t::string;
  member.text.assign(text.data(), text.size());
  return true;
}

// Fills the entries of keys from one SIMD parse of bytes where it can
// decide, and returns the places of those it cannot, which the reference
// reading then reads: every one where the parse fails, and each whose "cn"
// or "en" is not a string. The parser's memory is released on return.
std::vector<std::size_t> entriesFromSimdParse(const PaddedBytes& bytes, const DefectKeys& keys,
                                              std::vector<DefectEntry>& byKey) {
  // The JSON library skips a leading byte-order mark; so does this reading.
  std::size_t skipped = 0;
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) skipped = 3;

  simdjson::dom::parser parser;
  simdjson::dom::element root;
  const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data() + skipped);
  std::vector<std::size_t> undecided;
  // Any error, trailing content included, is for the JSON library to judge.
  if (parser.parse(text, bytes.size() - skipped, false).get(root) != simdjson::SUCCESS) {
    undecided.resize(keys.size());
    std::iota(undecided.begin(), undecided.end(), std::size_t{0});
    return undecided;
  }
  simdjson::dom::object rootObject;
  if (root.get_object().get(rootObject) != simdjson::SUCCESS) return undecided;

  // One pass over the root members, the later of a key replacing the earlier.
  // The value of a single key needs no memory of its own.
  simdjson::dom::element onlyValue;
  std::vector<simdjson::dom::element> values(keys.size() > 1 ? keys.size() : 0);
  simdjson::dom::element* const lastValue = keys.size() > 1 ? values.data() : &onlyValue;
  for (const auto field : rootObject) {
    const std::size_t place = keys.find(field.key);
    if (place == keys.size()) continue;
    lastValue[place] = field.value;
    byKey[place].found = true;
  }
  for (std::size_t place = 0; place < keys.size(); ++place) {
    DefectEntry& entry = byKey[place];
    simdjson::dom::object entryObject;
    if (!entry.found || lastValue[place].get_object().get(entryObject) != simdjson::SUCCESS) {
      continue;
    }
    entry.isObject = true;
    if (!keepStringMember(entryObject, "cn", entry.chinese) ||
        !keepStringMember(entryObject, "en", entry.english)) {
      undecided.push_back(place);
    }
  }
  return undecided;
}

}  // namespace

std::vector<DefectEntry> defectEntriesOfText(const TextSource& source, std::size_t maxSize,
                                             const std::vector<std::int32_t>& codes) {
  auto bytes = PaddedBytes::withRoom(maxSize);
  FirstValueEnd firstValue;
  std::size_t read = 0;
  std::size_t part = std::min(kFirstReadBytes, maxSize);
  bool ended = false;
  for (;;) {
    bytes.prepare(read, part);
    const std::size_t got = source(bytes.room() + read, part);
    read += got;
    ended = got < part || read == maxSize;
    if (ended || firstValue.scan(bytes.data(), read)) break;
    part = std::min(kPartGrowth * read, maxSize - read);
  }
  if (!ended) {
    bytes.keep(firstValue.end());
    return defectEntriesOfBytes(bytes, codes);
  }
  // The text read whole: for an ordinary file, the parse of all of it answers.
  bytes.keep(read);
  const DefectKeys keys(codes);
  std::vector<DefectEntry> byKey(keys.size());
  const std::vector<std::size_t> undecided = entriesFromSimdParse(bytes, keys, byKey);
  if (undecided.empty()) return keys.perCode(std::move(byKey));
  // Content after the first value or an error: a second parse of the first
  // value alone, where it ends before the text does.
  if (firstValue.scan(bytes.data(), read) && firstValue.end() < read) {
    bytes.keep(firstValue.end());
    std::vector<std::int32_t> undecidedCodes;
    undecidedCodes.reserve(undecided.size());
    for (const std::size_t place : undecided) undecidedCodes.push_back(keys.codeAt(place));
    std::vector<DefectEntry> again = defectEntriesOfBytes(bytes, undecidedCodes);
    for (std::size_t i = 0; i < undecided.size(); ++i) byKey[undecided[i]] = std::move(again[i]);
  } else {
    readEntriesAt(bytes, keys, undecided, byKey);
  }
  return keys.perCode(std::move(byKey));
}

bool lookupDefectText(const TextSource& source, std::size_t maxSize, std::int32_t code,
                      std::string& englishName, std::string& chineseName) {
  return defectEntriesOfText(source, maxSize, {code}).front().writeTo(englishName, chineseName);
}

std::vector<DefectEntry> defectEntriesOfBytes(const PaddedBytes& bytes,
                                              const std::vector<std::int32_t>& codes) {
  const DefectKeys keys(codes);
  std::vector<DefectEntry> byKey(keys.size());
  // The SIMD parser's memory is released before the reference reading starts.
  const std::vector<std::size_t> undecided = entriesFromSimdParse(bytes, keys, byKey);
  readEntriesAt(bytes, keys, undecided, byKey);
  return keys.perCode(std::move(byKey));
}

bool lookupDefectBytes(const PaddedBytes& bytes, std::int32_t code, std::string& englishName,
                       std::string& chineseName) {
  return defectEntriesOfBytes(bytes, {code}).front().writeTo(englishName, chineseName);
}

}  // namespace pcbtrans
