#include "defect/fast_path.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <string_view>

#include "defect/answer_policy.h"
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

bool referenceLookup(const PaddedBytes& bytes, std::int32_t code, std::string& englishName,
                     std::string& chineseName) {
  MemoryStreamBuffer buffer(bytes.data(), bytes.size());
  std::istream input(&buffer);
  return lookupDefectStream(input, code, englishName, chineseName);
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

enum class SimdAnswer { kNamed, kNotNamed, kUndecided };

// Answers from the SIMD parse where it can decide; writes nothing where it
// cannot, so that the reference reading then starts from the caller's strings.
SimdAnswer answerFromSimdParse(const PaddedBytes& bytes, std::int32_t code,
                               std::string& englishName, std::string& chineseName) {
  // The JSON library skips a leading byte-order mark; so does this reading.
  std::size_t skipped = 0;
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) skipped = 3;

  simdjson::dom::parser parser;
  simdjson::dom::element root;
  const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data() + skipped);
  // Any error, trailing content included, is for the JSON library to judge.
  if (parser.parse(text, bytes.size() - skipped, false).get(root) != simdjson::SUCCESS) {
    return SimdAnswer::kUndecided;
  }

  simdjson::dom::object rootObject;
  simdjson::dom::element entry;
  simdjson::dom::object entryObject;
  if (root.get_object().get(rootObject) != simdjson::SUCCESS ||
      !lastMember(rootObject, defectKey(code), entry) ||
      entry.get_object().get(entryObject) != simdjson::SUCCESS) {
    writeFallbacks(false, false, englishName, chineseName);
    return SimdAnswer::kNotNamed;
  }

  simdjson::dom::element chinese;
  simdjson::dom::element english;
  const bool chineseFound = lastMember(entryObject, "cn", chinese);
  const bool englishFound = lastMember(entryObject, "en", english);
  std::string_view chineseText;
  std::string_view englishText;
  // A name that is not a string: the JSON library raises its type error.
  if ((chineseFound && chinese.get_string().get(chineseText) != simdjson::SUCCESS) ||
      (englishFound && english.get_string().get(englishText) != simdjson::SUCCESS)) {
    return SimdAnswer::kUndecided;
  }

  if (chineseFound) chineseName.assign(chineseText.data(), chineseText.size());
  if (englishFound) englishName.assign(englishText.data(), englishText.size());
  return writeFallbacks(chineseFound, englishFound, englishName, chineseName)
             ? SimdAnswer::kNamed
             : SimdAnswer::kNotNamed;
}

}  // namespace

bool lookupDefectText(const TextSource& source, std::size_t maxSize, std::int32_t code,
                      std::string& englishName, std::string& chineseName) {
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
    return lookupDefectBytes(bytes, code, englishName, chineseName);
  }
  // The text read whole: for an ordinary file, the parse of all of it answers.
  bytes.keep(read);
  const SimdAnswer whole = answerFromSimdParse(bytes, code, englishName, chineseName);
  if (whole != SimdAnswer::kUndecided) return whole == SimdAnswer::kNamed;
  // Content after the first value or an error: a second parse of the first
  // value alone, where it ends before the text does.
  if (firstValue.scan(bytes.data(), read) && firstValue.end() < read) {
    bytes.keep(firstValue.end());
    return lookupDefectBytes(bytes, code, englishName, chineseName);
  }
  return referenceLookup(bytes, code, englishName, chineseName);
}

bool lookupDefectBytes(const PaddedBytes& bytes, std::int32_t code, std::string& englishName,
                       std::string& chineseName) {
  // The SIMD parser's memory is released before the reference reading starts.
  const SimdAnswer answer = answerFromSimdParse(bytes, code, englishName, chineseName);
  if (answer != SimdAnswer::kUndecided) return answer == SimdAnswer::kNamed;
  return referenceLookup(bytes, code, englishName, chineseName);
}

}  // namespace pcbtrans
