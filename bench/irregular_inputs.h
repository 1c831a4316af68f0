// The inputs that both benchmarks time in turns with what each must be
// measured against: files whose first value is followed by content of some
// size and kind (against the straightforward reading), ordinary files of 100
// entries to 64 MiB (against the floor: open, read whole into padded memory,
// parse with a new SIMD parser), an early error (against a valid file of its
// size) and ordinary files saved with CR LF (against the same file with LF).
#ifndef PCBTRANS_BENCH_IRREGULAR_INPUTS_H
#define PCBTRANS_BENCH_IRREGULAR_INPUTS_H

#include <cstddef>
#include <string>

namespace bench {

// The ordinary file of entries entries, with lines ended as newline says.
inline std::string ordinaryConfig(int entries, const char* newline) {
  std::string text = "{";
  text += newline;
  for (int code = 0; code < entries; ++code) {
    text += "  \"" + std::to_string(code) + "\": {\"cn\": \"缺陷类型" + std::to_string(code) +
            "\", \"en\": \"Defect type with a longer name " + std::to_string(code) + "\"}";
    text += code + 1 < entries ? "," : "";
    text += newline;
  }
  text += "}";
  text += newline;
  return text;
}

// The size of ordinaryConfig(entries, "\n"), without making it.
inline std::size_t ordinarySize(int entries) {
  const std::size_t fixed = ordinaryConfig(1, "\n").size() - 3 * std::to_string(0).size();
  std::size_t size = fixed;
  for (int code = 0; code < entries; ++code) {
    if (code > 0) size += fixed - 4 + 1;  // another entry line, and the comma before it
    size += 3 * std::to_string(code).size();
  }
  return size;
}

// The number of entries of the largest ordinary file of at most size bytes.
inline int entriesUpTo(std::size_t size) {
  int low = 1;
  int high = static_cast<int>(size / 60) + 2;
  while (low + 1 < high) {
    const int middle = low + (high - low) / 2;
    (ordinarySize(middle) <= size ? low : high) = middle;
  }
  return low;
}

inline std::string configUpTo(std::size_t size) {
  return ordinaryConfig(entriesUpTo(size), "\n");
}

// What an input's library call is timed against, in turns with it.
enum class Baseline {
  kStraightforward,  // stream extraction into a document, then the lookup
  kFloor,            // the same file opened, read whole and parsed with a new parser
  kTwin,             // the library's call on the twin file
};

struct Input {
  const char* name;
  Baseline baseline;
};

constexpr int kInputCount = 20;

// bulk is the size of the content beyond a value of 10 entries in the first
// five inputs, and of the early error's file.
inline Input input(int index) {
  const Input inputs[kInputCount] = {
      {"value, then spaces", Baseline::kStraightforward},
      {"value, CR LF, then spaces", Baseline::kStraightforward},
      {"value, Ctrl-Z and more", Baseline::kStraightforward},
      {"value, then junk", Baseline::kStraightforward},
      {"value, then a second value", Baseline::kStraightforward},
      {"10 entries, then 120 KiB of [", Baseline::kStraightforward},
      {"{}, then [ up to 128 KiB", Baseline::kStraightforward},
      {"1 MiB spaces, {}, [ up to 8 MiB", Baseline::kStraightforward},
      {"8 MiB spaces, {}, [ up to 64 MiB", Baseline::kStraightforward},
      {"error at byte 2 (vs valid)", Baseline::kTwin},
      {"100 entries", Baseline::kFloor},
      {"1000 entries", Baseline::kFloor},
      {"10 000 entries", Baseline::kFloor},
      {"valid file of 1 MiB", Baseline::kFloor},
      {"valid file of 4 MiB", Baseline::kFloor},
      {"valid file of 16 MiB", Baseline::kFloor},
      {"valid file of 64 MiB", Baseline::kFloor},
      {"100 entries, CR LF (vs LF)", Baseline::kTwin},
      {"1000 entries, CR LF (vs LF)", Baseline::kTwin},
      {"10 000 entries, CR LF (vs LF)", Baseline::kTwin},
  };
  return inputs[index];
}

// The most bytes of the valid files 13 to 16: 1, 4, 16 and 64 MiB, the last
// the largest file that the fast path reads.
inline std::size_t validFileSize(int index) {
  return std::size_t{1} << (20 + 2 * (index - 13));
}

// A value, then brackets that never close, up to size bytes in all.
inline std::string thenOpenBrackets(std::string value, std::size_t size) {
  if (value.size() < size) value.append(size - value.size(), '[');
  return value;
}

inline std::string inputText(int index, std::size_t bulk) {
  constexpr std::size_t kMiB = 1u << 20;
  const std::string value = ordinaryConfig(10, "\n");
  switch (index) {
    case 0:
      return value + std::string(bulk, ' ');
    case 1:
      return ordinaryConfig(10, "\r\n") + "\r\n" + std::string(bulk, ' ');
    case 2:
      return value + "\x1A" + std::string(bulk, 'z');
    case 3:
      return value + std::string(bulk, 'j');
    case 4:
      return value + configUpTo(bulk);
    case 5:
      return value + std::string(120u << 10, '[');
    case 6:
      return thenOpenBrackets("{}", 128u << 10);
    case 7:
      return thenOpenBrackets(std::string(kMiB, ' ') + "{}", 8 * kMiB);
    case 8:
      return thenOpenBrackets(std::string(8 * kMiB, ' ') + "{}", 64 * kMiB);
    case 9:
      return "{x" + std::string(bulk, ' ') + "}";
    case 10:
      return ordinaryConfig(100, "\n");
    case 11:
      return ordinaryConfig(1000, "\n");
    case 12:
      return ordinaryConfig(10000, "\n");
    case 13:
    case 14:
    case 15:
    case 16:
      return configUpTo(validFileSize(index));
    case 17:
      return ordinaryConfig(100, "\r\n");
    case 18:
      return ordinaryConfig(1000, "\r\n");
    default:
      return ordinaryConfig(10000, "\r\n");
  }
}

// The file that a kTwin input is timed against: a valid file of the early
// error's size, the same file with LF.
inline std::string twinText(int index, std::size_t bulk) {
  switch (index) {
    case 9:
      return configUpTo(bulk);
    case 17:
      return ordinaryConfig(100, "\n");
    case 18:
      return ordinaryConfig(1000, "\n");
    default:
      return ordinaryConfig(10000, "\n");
  }
}

// The code looked up: one in the middle of the first value.
inline int inputCode(int index) {
  switch (index) {
    case 10:
    case 17:
      return 50;
    case 11:
    case 18:
      return 500;
    case 12:
    case 19:
      return 5000;
    case 13:
    case 14:
    case 15:
    case 16:
      return entriesUpTo(validFileSize(index)) / 2;
    default:
      return 5;
  }
}

// The inputs that are timed at every size, from the size of a file of 10
// entries to 64 MiB: early errors (against a valid file of their size),
// content after a value that costs a reading more than white space does
// (against the straightforward reading), a short value in a file that ends as
// an object does (the same), the ordinary file (against the floor), and the
// early errors again against the straightforward reading of the same file,
// which stops where it meets the error and raises the same exception.
constexpr int kSizedKindCount = 12;
constexpr int kSizeCount = 8;
constexpr int kOrdinaryKind = 7;
constexpr int kEarlyErrorKindCount = 4;
constexpr int kFirstEarlyErrorAgainstStraight = 8;

inline Input sizedInput(int kind) {
  const Input inputs[kSizedKindCount] = {
      {"{x, then spaces", Baseline::kTwin},
      {"{x, then [] repeated", Baseline::kTwin},
      {"{x, then [ repeated", Baseline::kTwin},
      {"[x, then \"a\", repeated, ]", Baseline::kTwin},
      {"10 entries CR LF, then CR LF pairs", Baseline::kStraightforward},
      {"1, then z", Baseline::kStraightforward},
      {"10 entries, spaces, }", Baseline::kStraightforward},
      {"ordinary file", Baseline::kFloor},
      {"{x, then spaces", Baseline::kStraightforward},
      {"{x, then [] repeated", Baseline::kStraightforward},
      {"{x, then [ repeated", Baseline::kStraightforward},
      {"[x, then \"a\", repeated, ]", Baseline::kStraightforward},
  };
  return inputs[kind];
}

// The sizes: that of a file of 10 entries, 20, 128 and 256 KiB, then 1, 4,
// 16 and 64 MiB.
inline std::size_t sizeOf(int size) {
  const std::size_t sizes[kSizeCount] = {ordinarySize(10), 20u << 10, 128u << 10, 256u << 10,
                                         1u << 20,         4u << 20,  16u << 20,  64u << 20};
  return sizes[size];
}

// text, then unit repeated while it fits in size bytes, then last.
inline std::string repeatedUpTo(std::string text, const std::string& unit, std::size_t size,
                                const std::string& last = std::string()) {
  while (text.size() + unit.size() + last.size() <= size) text += unit;
  return text + last;
}

// The kind whose text an input at every size has: an early error timed
// against the straightforward reading has that of the same early error.
inline int textKindOf(int kind) {
  return kind >= kFirstEarlyErrorAgainstStraight ? kind - kFirstEarlyErrorAgainstStraight : kind;
}

inline std::string sizedText(int kind, std::size_t size) {
  switch (textKindOf(kind)) {
    case 0:
      return repeatedUpTo("{x", " ", size);
    case 1:
      return repeatedUpTo("{x", "[]", size);
    case 2:
      return repeatedUpTo("{x", "[", size);
    case 3:
      return repeatedUpTo("[x", "\"a\",", size, "]");
    case 4:
      return repeatedUpTo(ordinaryConfig(10, "\r\n"), "\r\n", size);
    case 5:
      return repeatedUpTo("1", "z", size);
    case 6:
      return repeatedUpTo(ordinaryConfig(10, "\n"), " ", size, "}");
    default:
      return configUpTo(size);
  }
}

inline int sizedCode(int kind, std::size_t size) {
  return kind == kOrdinaryKind ? entriesUpTo(size) / 2 : 5;
}

}  // namespace bench

#endif
