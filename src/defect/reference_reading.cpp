#include "defect/reference_reading.h"

#include <exception>
#include <utility>

#include "defect/defect_keys.h"
#include "defect/json_events.h"
#include "defect/recording_buffer.h"

namespace pcbtrans {
namespace {

using Json = nlohmann::json;
using ValueType = Json::value_t;

// Receives the parse events of the JSON library's parser. A parsed document
// would hold every member of the file, and destroying a large one allocates,
// which fails once memory runs out; this keeps only the entries looked up.
class EntryCollector : public RaisingParseErrors {
 public:
  // Keeps the entry of each key text of keys at its place in entries.
  EntryCollector(const DefectKeys& keys, DefectEntry* entries)
      : keys_(keys), entries_(entries), matched_(keys.size()) {}

  bool null() { return value(ValueType::null); }
  bool boolean(bool) { return value(ValueType::boolean); }
  bool number_integer(Json::number_integer_t) { return value(ValueType::number_integer); }
  bool number_unsigned(Json::number_unsigned_t) { return value(ValueType::number_unsigned); }
  bool number_float(Json::number_float_t, const std::string&) {
    return value(ValueType::number_float);
  }
  bool string(std::string& text) { return value(ValueType::string, &text); }
  bool binary(Json::binary_t&) { return value(ValueType::binary); }

  bool start_object(std::size_t) {
    value(ValueType::object);
    ++depth_;
    return true;
  }
  bool end_object() { return end(); }
  bool start_array(std::size_t) {
    value(ValueType::array);
    ++depth_;
    return true;
  }
  bool end_array() { return end(); }

  bool key(std::string& name) {
    if (depth_ == 1) {
      matched_ = keys_.find(name);
    } else if (depth_ == 2 && inEntry_) {
      DefectEntry& entry = entries_[matched_];
      slot_ = name == "cn" ? &entry.chinese : name == "en" ? &entry.english : nullptr;
    }
    return true;
  }

 private:
  // Called as each value starts, at the depth of the container holding it.
  bool value(ValueType type, std::string* text = nullptr) {
    if (depth_ == 0) {
      rootIsObject_ = type == ValueType::object;
    } else if (depth_ == 1 && rootIsObject_ && matched_ != keys_.size()) {
      // A later member of the same name replaces the earlier one.
      DefectEntry& entry = entries_[matched_];
      entry = DefectEntry();
      entry.found = true;
      entry.isObject = type == ValueType::object;
      inEntry_ = entry.isObject;
    } else if (depth_ == 2 && inEntry_ && slot_ != nullptr) {
      slot_->present = true;
      slot_->type = type;
      slot_->text = text != nullptr ? std::move(*text) : std::string();
      slot_ = nullptr;
    }
    return true;
  }

  bool end() {
    --depth_;
    if (depth_ == 1) inEntry_ = false;
    return true;
  }

  const DefectKeys& keys_;
  DefectEntry* entries_;
  std::size_t matched_;  // the place of the last root key, keys_.size() for none
  std::size_t depth_ = 0;
  bool rootIsObject_ = false;
  bool inEntry_ = false;
  NameMember* slot_ = nullptr;
};

// The same, keeping the parser's error instead of raising it.
class ErrorKeepingCollector : public EntryCollector {
 public:
  using EntryCollector::EntryCollector;

  template <typename Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    error_ = std::make_exception_ptr(error);
    return false;
  }

  std::exception_ptr& error() { return error_; }

 private:
  std::exception_ptr error_;
};

// Accepts every value and stops at the first error, as the reading does.
struct StoppingAtErrors : AcceptingEvents {
  template <typename Exception>
  bool parse_error(std::size_t, const std::string&, const Exception&) {
    return false;
  }
};

}  // namespace

void readDefectEntries(std::istream& input, const std::int32_t* codes, std::size_t count,
                       DefectEntry* entries) {
  const DefectKeys keys(codes, count);
  const EntriesByKey byKey(keys, entries);
  EntryCollector collector(keys, byKey.get());
  Json::sax_parse(input, &collector, Json::input_format_t::json, false);
  keys.perCode(byKey.get(), entries);
}

std::exception_ptr readDefectEntriesOrParseError(std::istream& input, const std::int32_t* codes,
                                                 std::size_t count, DefectEntry* entries) {
  const DefectKeys keys(codes, count);
  const EntriesByKey byKey(keys, entries);
  ErrorKeepingCollector collector(keys, byKey.get());
  Json::sax_parse(input, &collector, Json::input_format_t::json, false);
  if (collector.error() != nullptr) return std::move(collector.error());
  keys.perCode(byKey.get(), entries);
  return nullptr;
}

std::vector<DefectEntry> readDefectEntries(std::istream& input,
                                           const std::vector<std::int32_t>& codes) {
  std::vector<DefectEntry> entries(codes.size());
  readDefectEntries(input, codes.data(), codes.size(), entries.data());
  return entries;
}

DefectEntry readDefectEntry(std::istream& input, std::int32_t code) {
  DefectEntry entry;
  readDefectEntries(input, &code, 1, &entry);
  return entry;
}

std::string recordFirstValue(std::istream& input) {
  RecordingBuffer buffer(*input.rdbuf());
  {
    std::istream recorded(&buffer);
    StoppingAtErrors events;
    Json::sax_parse(recorded, &events, Json::input_format_t::json, false);
  }
  return std::move(buffer.bytes());
}

bool lookupDefectStream(std::istream& input, std::int32_t code, std::string& englishName,
                        std::string& chineseName) {
  return readDefectEntry(input, code).writeTo(englishName, chineseName);
}

}  // namespace pcbtrans
