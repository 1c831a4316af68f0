// Files whose first value is followed by content of some size and kind, or
// that fail early, and ordinary files saved with CR LF: the inputs on which a
// call must cost no more than a small factor of the straightforward reading.
#ifndef PCBTRANS_BENCH_IRREGULAR_INPUTS_H
#define PCBTRANS_BENCH_IRREGULAR_INPUTS_H

#include <cstddef>
#include <string>

namespace bench {

constexpr int kIrregularCount = 9;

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

// An ordinary file of at least size bytes, and not much more.
inline std::string configOfAbout(std::size_t size) {
  std::string text;
  for (auto entries = static_cast<int>(size / 100) + 1; text.size() < size;
       entries += entries / 8 + 1) {
    text = ordinaryConfig(entries, "\n");
  }
  return text;
}

// Its name and its text, with bulk bytes of content beyond the first value.
inline const char* irregularName(int index) {
  const char* const names[kIrregularCount] = {
      "value, then spaces",     "error at byte 2",       "value, CR LF, then spaces",
      "value, Ctrl-Z and more", "value, then junk",      "value, then a second value",
      "1000 entries, CR LF",    "10 000 entries, CR LF", "valid file of that size",
  };
  return names[index];
}

inline std::string irregularText(int index, std::size_t bulk) {
  const std::string value = ordinaryConfig(10, "\n");
  switch (index) {
    case 0:
      return value + std::string(bulk, ' ');
    case 1:
      return "{x" + std::string(bulk, ' ') + "}";
    case 2:
      return ordinaryConfig(10, "\r\n") + "\r\n" + std::string(bulk, ' ');
    case 3:
      return value + "\x1A" + std::string(bulk, 'z');
    case 4:
      return value + std::string(bulk, 'j');
    case 5: {
      return value + configOfAbout(bulk);
    }
    case 6:
      return ordinaryConfig(1000, "\r\n");
    case 7:
      return ordinaryConfig(10000, "\r\n");
    default: {
      // What the early error may cost: a valid file of about its size.
      return configOfAbout(bulk);
    }
  }
}

// The code looked up in it: one in the middle of its first value.
inline int irregularCode(int index) {
  return index == 6 ? 500 : index == 7 ? 5000 : 5;
}

}  // namespace bench

#endif
