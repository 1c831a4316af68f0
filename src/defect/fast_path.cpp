#include "defect/fast_path.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <istream>
#include <numeric>
#include <string_view>
#include <utility>

#include "defect/defect_keys.h"
#include "defect/first_value.h"
#include "defect/last_member.h"
#include "defect/memory_stream_buffer.h"
#include "defect/reference_reading.h"

namespace pcbtrans {
namespace {

// The entries at places of keys by one reference reading of bytes, for the
// codes that the SIMD parse leaves undecided.
void readEntriesAt(const PaddedBytes& bytes, const DefectKeys& keys,
                   const std::vector<std::size_t>& places, DefectEntry* byKey) {
  if (places.empty()) return;
  std::vector<std::int32_t> codes;
  codes.reserve(places.size());
  for (const std::size_t place : places) codes.push_back(keys.codeAt(place));
  MemoryStreamBuffer buffer(bytes.data(), bytes.size());
  std::istream input(&buffer);
  std::vector<DefectEntry> read = readDefectEntries(input, codes);
  for (std::size_t i = 0; i < places.size(); ++i) byKey[places[i]] = std::move(read[i]);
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
                                              DefectEntry* byKey) {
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

// A text read into padded memory as far as asked, and how its reading stands.
// A text read whole at once, or no larger than the first part, is read into
// heap memory of its size. A larger one is read first into memory of this
// object, the first part's, and moved once, to heap memory of the whole
// text's size, where more is read: so a call asks the heap for one buffer
// whatever the size of its file, and none where the first part holds the
// first value (a block of the size of a large file costs more to take and
// give back than reading the first part does; on Windows it comes fresh from
// the system).
class TextRead {
 public:
  TextRead(const TextSource& source, std::size_t maxSize, bool whole)
      : source_(source),
        bytes_(whole || maxSize <= kFirstReadBytes
                   ? PaddedBytes::withRoom(maxSize)
                   : PaddedBytes::over(firstPart_.data(), kFirstReadBytes)),
        maxSize_(maxSize) {}
  TextRead(const TextRead&) = delete;
  TextRead& operator=(const TextRead&) = delete;

  // Reads on up to total bytes (at most the text's size), unless the text has
  // ended.
  void readTo(std::size_t total) {
    if (ended()) return;
    total = std::min(total, maxSize_);
    if (total > bytes_.capacity()) {
      PaddedBytes whole = PaddedBytes::withRoom(maxSize_);
      std::memcpy(whole.room(), bytes_.data(), size_);
      bytes_ = std::move(whole);
    }
    const std::size_t part = total - size_;
    bytes_.prepare(size_, part);
    const std::size_t got = source_(bytes_.room() + size_, part, failure_);
    size_ += got;
    ended_ = got < part || size_ == maxSize_;
  }

  PaddedBytes& bytes() { return bytes_; }
  std::size_t size() const { return size_; }
  // The text's end or a failed read was reached: nothing more will come.
  bool ended() const { return ended_ || failure_ != nullptr; }
  const std::exception_ptr& failure() const { return failure_; }

 private:
  const TextSource& source_;
  std::array<char, kFirstReadBytes + PaddedBytes::kPadding> firstPart_;
  PaddedBytes bytes_;
  std::size_t maxSize_;
  std::size_t size_ = 0;
  bool ended_ = false;
  std::exception_ptr failure_;
};

// Raised in place of the bytes after a window of the text, where the
// reference reading asks for them.
struct WindowEnded {};

class WindowBuffer : public MemoryStreamBuffer {
 public:
  using MemoryStreamBuffer::MemoryStreamBuffer;

 protected:
  int_type underflow() override { throw WindowEnded(); }
};

// Whether the reference reading of the first size bytes of text answers
// without asking for a byte after them: it has then filled entries, or set
// error to the error that it raises, exactly as its reading of the whole text
// does, which reads the same bytes up to there. An early error costs that
// reading's cost of it.
bool answeredWithin(const char* text, std::size_t size, const std::int32_t* codes,
                    std::size_t count, DefectEntry* entries, std::exception_ptr& error) {
  WindowBuffer buffer(text, size);
  std::istream input(&buffer);
  try {
    error = readDefectEntriesOrParseError(input, codes, count, entries);
  } catch (const WindowEnded&) {
    std::fill(entries, entries + count, DefectEntry());
    return false;
  }
  return true;
}

// The bytes of the window in which an early error is looked for by the
// reference reading: where a text fails at its first member or element, or
// cannot be one value and is longer than the first part.
constexpr std::size_t kEarlyErrorBytes = 4u << 10;

// The first bytes of a text read whole in which the end of a short first
// value is looked for before the whole is parsed (in whole blocks of the
// scan, FirstValueEnd::scanNear): an ordinary file's scan there costs some
// hundred nanoseconds, where the parse of a whole that fails costs more than
// the straightforward reading of the short value.
constexpr std::size_t kShortValueBytes = 1u << 10;

// Hands out bytes in memory and then, in place of their end, raises the
// failure of the read that did not give the bytes after them, as a stream
// raises it when its reading asks for them.
class FailingAtEndBuffer : public MemoryStreamBuffer {
 public:
  FailingAtEndBuffer(const char* data, std::size_t size, std::exception_ptr failure)
      : MemoryStreamBuffer(data, size), failure_(std::move(failure)) {}

 protected:
  int_type underflow() override { std::rethrow_exception(failure_); }

 private:
  std::exception_ptr failure_;
};

// The entries of codes in the first end bytes, the first value's, in place of
// whatever a parse of more bytes left in them.
void entriesUpTo(PaddedBytes& bytes, std::size_t end, const std::int32_t* codes, std::size_t count,
                 DefectEntry* entries) {
  std::fill(entries, entries + count, DefectEntry());
  bytes.keep(end);
  defectEntriesOfBytes(bytes, codes, count, entries);
}

bool isSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// The first byte of text that is no white space, after a byte-order mark;
// 0 where there is none.
char firstByteOf(const char* text, std::size_t size) {
  std::size_t at = size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  while (at < size && isSpace(text[at])) ++at;
  return at < size ? text[at] : '\0';
}

// The last byte of text that is no white space; 0 where there is none.
char lastByteOf(const char* text, std::size_t size) {
  while (size > 0 && isSpace(text[size - 1])) --size;
  return size > 0 ? text[size - 1] : '\0';
}

// Whether a text that starts with first and ends with last can be one
// container and nothing after it: only then can its parse as a whole succeed.
bool canBeOneContainer(char first, char last) {
  return (first == '{' && last == '}') || (first == '[' && last == ']');
}

// Whether a text that opens an object or an array fails at the first byte of
// its first member or element: after "{" only a quote or "}" may come, after
// "[" the start of a value or "]". Such a text is in error there, which the
// reference reading tells at once; an ordinary file costs a few comparisons.
bool failsAtItsFirstToken(const char* text, std::size_t size) {
  std::size_t at = size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  while (at < size && isSpace(text[at])) ++at;
  if (at == size || (text[at] != '{' && text[at] != '[')) return false;
  const char open = text[at++];
  while (at < size && isSpace(text[at])) ++at;
  if (at == size) return false;
  const char first = text[at];
  if (open == '{') return first != '"' && first != '}';
  const std::string_view valueStarts = "\"{[-0123456789tfn]";
  return valueStarts.find(first) == std::string_view::npos;
}

// The last byte of the text of size bytes that is no white space, told by
// its last 64 bytes; 0 where they are all white space or cannot be read.
char lastByteOfText(const TextEnd& end, std::size_t size) {
  constexpr std::size_t kEndBytes = 64;
  char last[kEndBytes];
  return lastByteOf(last, end(last, std::min(kEndBytes, size)));
}

// The entries of codes once the text has been read as far as it will be,
// the end of the first value not found in what was scanned of it. A text read
// whole is parsed whole first where it can be one value, and the bytes not
// scanned yet are scanned only where that parse cannot answer; the first
// value is then parsed alone where it ends before the text does. Where a read
// failed before that end, the reference reading of the bytes that came raises
// the failure where it needs the bytes after them, or fails before.
void entriesOfTextRead(TextRead& text, FirstValueEnd& firstValue, const std::int32_t* codes,
                       std::size_t count, DefectEntry* entries) {
  PaddedBytes& bytes = text.bytes();
  const std::size_t size = text.size();
  if (text.failure() == nullptr &&
      canBeOneContainer(firstByteOf(bytes.data(), size), lastByteOf(bytes.data(), size))) {
    bytes.keep(size);
    const DefectKeys keys(codes, count);
    const EntriesByKey byKey(keys, entries);
    const std::vector<std::size_t> undecided = entriesFromSimdParse(bytes, keys, byKey.get());
    if (undecided.empty() || !firstValue.scan(bytes.data(), size) || firstValue.end() == size) {
      readEntriesAt(bytes, keys, undecided, byKey.get());
      keys.perCode(byKey.get(), entries);
      return;
    }
  }
  if (firstValue.scan(bytes.data(), size)) {
    entriesUpTo(bytes, firstValue.end(), codes, count, entries);
  } else if (text.failure() == nullptr) {
    // The text ends within the first value: the parse of all of it fails there.
    entriesUpTo(bytes, size, codes, count, entries);
  } else {
    FailingAtEndBuffer buffer(bytes.data(), size, text.failure());
    std::istream input(&buffer);
    readDefectEntries(input, codes, count, entries);
  }
}

}  // namespace

std::exception_ptr defectEntriesOrEarlyErrorOfText(const TextSource& source, const TextEnd& end,
                                                   std::size_t maxSize, const std::int32_t* codes,
                                                   std::size_t count, DefectEntry* entries,
                                                   SmallTextReading smallReading) {
  // A small text larger than the first part that ends as an object or an
  // array does is most likely one value, an ordinary file: it is read whole,
  // at once or in parts as smallReading says, to be parsed whole.
  const char last = maxSize > kFirstReadBytes ? lastByteOfText(end, maxSize) : '\0';
  const bool endsAsContainer = last == '}' || last == ']';
  const bool small = maxSize <= kWholeReadFactor * kFirstReadBytes;
  const bool readWhole = small && endsAsContainer;
  TextRead text(source, maxSize, readWhole);
  FirstValueEnd firstValue;
  const bool wholeAtOnce = readWhole && smallReading == SmallTextReading::kWholeAtOnce;
  text.readTo(wholeAtOnce ? maxSize : kFirstReadBytes);
  const std::size_t window = std::min(text.size(), kEarlyErrorBytes);
  std::exception_ptr earlyError;
  if (failsAtItsFirstToken(text.bytes().data(), window) &&
      answeredWithin(text.bytes().data(), window, codes, count, entries, earlyError)) {
    return earlyError;
  }
  if (readWhole) {
    // A short first value before content that ends as an object does is
    // parsed alone, without a parse of the whole that fails first.
    if (firstValue.scanNear(text.bytes().data(), kShortValueBytes, text.size()) &&
        firstValue.end() < text.size()) {
      entriesUpTo(text.bytes(), firstValue.end(), codes, count, entries);
      return nullptr;
    }
    // Read in parts, the rest comes into the same memory, taken at its size.
    text.readTo(maxSize);
    entriesOfTextRead(text, firstValue, codes, count, entries);
    return nullptr;
  }
  bool windowRead = false;
  while (!text.ended() && !firstValue.scan(text.bytes().data(), text.size())) {
    const bool endCanEnd =
        endsAsContainer && canBeOneContainer(firstByteOf(text.bytes().data(), text.size()), last);
    // A text that cannot be one value is most likely in error: one within
    // the window is told by the reference reading before more is read.
    if (!endCanEnd && !windowRead) {
      windowRead = true;
      if (answeredWithin(text.bytes().data(), std::min(text.size(), kEarlyErrorBytes), codes, count,
                         entries, earlyError)) {
        return earlyError;
      }
    }
    // The value is longer than the bytes read: the rest whole where the text
    // is small, or where its end can end the value and the rest is not too
    // large, else a part as large as the bytes before it.
    const bool whole = small || (endCanEnd && text.size() * kWholeReadFactor >= maxSize);
    text.readTo(whole ? maxSize : 2 * text.size());
    if (whole) break;
  }
  if (firstValue.found()) {
    entriesUpTo(text.bytes(), firstValue.end(), codes, count, entries);
  } else {
    entriesOfTextRead(text, firstValue, codes, count, entries);
  }
  return nullptr;
}

void defectEntriesOfText(const TextSource& source, const TextEnd& end, std::size_t maxSize,
                         const std::int32_t* codes, std::size_t count, DefectEntry* entries,
                         SmallTextReading smallReading) {
  const std::exception_ptr earlyError =
      defectEntriesOrEarlyErrorOfText(source, end, maxSize, codes, count, entries, smallReading);
  if (earlyError != nullptr) std::rethrow_exception(earlyError);
}

std::vector<DefectEntry> defectEntriesOfText(const TextSource& source, const TextEnd& end,
                                             std::size_t maxSize,
                                             const std::vector<std::int32_t>& codes) {
  std::vector<DefectEntry> entries(codes.size());
  defectEntriesOfText(source, end, maxSize, codes.data(), codes.size(), entries.data());
  return entries;
}

bool lookupDefectText(const TextSource& source, const TextEnd& end, std::size_t maxSize,
                      std::int32_t code, std::string& englishName, std::string& chineseName,
                      SmallTextReading smallReading) {
  DefectEntry entry;
  defectEntriesOfText(source, end, maxSize, &code, 1, &entry, smallReading);
  return entry.writeTo(englishName, chineseName);
}

void defectEntriesOfBytes(const PaddedBytes& bytes, const std::int32_t* codes, std::size_t count,
                          DefectEntry* entries) {
  const DefectKeys keys(codes, count);
  const EntriesByKey byKey(keys, entries);
  // The SIMD parser's memory is released before the reference reading starts.
  const std::vector<std::size_t> undecided = entriesFromSimdParse(bytes, keys, byKey.get());
  readEntriesAt(bytes, keys, undecided, byKey.get());
  keys.perCode(byKey.get(), entries);
}

std::vector<DefectEntry> defectEntriesOfBytes(const PaddedBytes& bytes,
                                              const std::vector<std::int32_t>& codes) {
  std::vector<DefectEntry> entries(codes.size());
  defectEntriesOfBytes(bytes, codes.data(), codes.size(), entries.data());
  return entries;
}

bool lookupDefectBytes(const PaddedBytes& bytes, std::int32_t code, std::string& englishName,
                       std::string& chineseName) {
  DefectEntry entry;
  defectEntriesOfBytes(bytes, &code, 1, &entry);
  return entry.writeTo(englishName, chineseName);
}

}  // namespace pcbtrans
