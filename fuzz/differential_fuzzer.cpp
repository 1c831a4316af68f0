// Answers the same bytes through the fast path, through the reference reading
// and through the lookup on the whole document of the JSON library's stream
// extraction, for every code that the bytes mention, with two strings and
// with one string as both out-parameters; any difference in result, strings,
// exception type, id or message is a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "defect/fast_path.h"
#include "defect/reference_reading.h"
#include "document_lookup.h"
#include "outcome.h"

namespace {

using testing_support::capture;
using testing_support::Outcome;

// The outcome of lookup on two strings, or on one string as both.
Outcome run(const std::function<bool(std::string&, std::string&)>& lookup, bool shared) {
  if (!shared) return capture(lookup, "english before", "chinese before");
  return capture([&lookup](std::string& english, std::string&) { return lookup(english, english); },
                 "english before", "chinese before");
}

// Every run of digits, with a minus sign before it, that fits 32 bits; the
// first few only, so that an input full of numbers stays quick to answer.
std::set<std::int32_t> mentionedCodes(const std::string& text) {
  constexpr std::size_t kMostCodes = 16;
  std::set<std::int32_t> codes = {0};
  for (std::size_t i = 0; i < text.size() && codes.size() < kMostCodes; ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    std::size_t end = i;
    while (end < text.size() && end - i < 11 && text[end] >= '0' && text[end] <= '9') ++end;
    const long long value = std::strtoll(text.substr(i, end - i).c_str(), nullptr, 10);
    const bool negative = i > 0 && text[i - 1] == '-';
    const long long signedValue = negative ? -value : value;
    if (signedValue >= INT32_MIN && signedValue <= INT32_MAX) {
      codes.insert(static_cast<std::int32_t>(signedValue));
    }
    i = end;
  }
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto bytes = pcbtrans::PaddedBytes::filledBy(
      size, [&text](char* buffer, std::size_t room) { return text.copy(buffer, room); });
  if (bytes.size() != size || std::memcmp(bytes.data(), text.data(), size) != 0) std::abort();

  for (const std::int32_t code : mentionedCodes(text)) {
    for (const bool shared : {false, true}) {
      const Outcome fast = run(
          [&](std::string& english, std::string& chinese) {
            return pcbtrans::lookupDefectBytes(bytes, code, english, chinese);
          },
          shared);
      const Outcome reference = run(
          [&](std::string& english, std::string& chinese) {
            std::istringstream input(text);
            return pcbtrans::lookupDefectStream(input, code, english, chinese);
          },
          shared);
      const Outcome read = run(
          [&](std::string& english, std::string& chinese) {
            std::size_t at = 0;
            const auto source = [&text, &at](char* buffer, std::size_t room) {
              const std::size_t got = text.copy(buffer, room, at);
              at += got;
              return got;
            };
            return pcbtrans::lookupDefectText(source, text.size(), code, english, chinese);
          },
          shared);
      const Outcome document = run(
          [&](std::string& english, std::string& chinese) {
            return testing_support::documentLookup(text, code, english, chinese);
          },
          shared);
      if (!(fast == document) || !(reference == document) || !(read == document)) std::abort();
    }
  }
  return 0;
}
