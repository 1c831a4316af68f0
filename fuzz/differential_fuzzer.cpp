// Answers the same bytes through the fast path, through the reference reading
// and through the lookup on the whole document of the JSON library's stream
// extraction, for every code that the bytes mention, with two strings and
// with one string as both out-parameters, one lookup per code and all codes
// from one reading, and each code also from a device that fails at a place
// that the input's first byte picks, read as the fast path reads a file and as
// stream extraction reads a stream; any difference in result, strings,
// exception type, id or message is a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "defect/config_bytes.h"
#include "defect/fast_path.h"
#include "defect/reference_reading.h"
#include "document_lookup.h"
#include "failing_device.h"
#include "many_codes.h"
#include "outcome.h"

namespace {

using testing_support::Outcome;
using testing_support::outcomesOfOneReading;
using Run = std::function<bool(std::string&, std::string&)>;

// The outcome of lookup on two strings, or on one string as both.
Outcome run(const Run& lookup, bool shared) {
  return testing_support::captureOn(lookup, shared);
}

// Reads text in parts as a file is read.
pcbtrans::TextSource sourceOf(const std::string& text, std::size_t& at) {
  return [&text, &at](char* buffer, std::size_t room, std::exception_ptr&) {
    const std::size_t got = text.copy(buffer, room, at);
    at += got;
    return got;
  };
}

// The last bytes of text.
pcbtrans::TextEnd endOf(const std::string& text) {
  return [&text](char* buffer, std::size_t size) {
    return size > text.size() ? 0 : text.copy(buffer, size, text.size() - size);
  };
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

  const std::set<std::int32_t> mentioned = mentionedCodes(text);
  std::map<std::pair<std::int32_t, bool>, Outcome> documentOutcomes;  // by code and sharing
  for (const std::int32_t code : mentioned) {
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
            return pcbtrans::lookupDefectText(sourceOf(text, at), endOf(text), text.size(), code,
                                              english, chinese);
          },
          shared);
      const Outcome document = run(
          [&](std::string& english, std::string& chinese) {
            return testing_support::documentLookup(text, code, english, chinese);
          },
          shared);
      if (!(fast == document) || !(reference == document) || !(read == document)) std::abort();
      documentOutcomes.emplace(std::make_pair(code, shared), document);

      // A device that fails from a place within the text on: the fast path's
      // reading of it answers as the stream's reading does.
      const std::size_t failAt = size == 0 ? 0 : (data[0] * size) / 256;
      const Outcome failing = run(
          [&](std::string& english, std::string& chinese) {
            testing_support::FailingSource source{text, failAt};
            return pcbtrans::lookupDefectText(std::ref(source), endOf(text), text.size(), code,
                                              english, chinese);
          },
          shared);
      const Outcome failingStream = run(
          [&](std::string& english, std::string& chinese) {
            testing_support::FailingDevice device(text, failAt);
            std::istream input(&device);
            return pcbtrans::lookupDefectStream(input, code, english, chinese);
          },
          shared);
      if (!(failing == failingStream)) std::abort();
    }
  }

  // All codes at once, the first asked twice, each answered by its entry.
  std::vector<std::int32_t> codes(mentioned.begin(), mentioned.end());
  codes.push_back(codes.front());
  for (const bool shared : {false, true}) {
    std::vector<Outcome> document;
    for (const std::int32_t code : codes) document.push_back(documentOutcomes.at({code, shared}));
    const auto fast = outcomesOfOneReading(
        [&bytes](const std::vector<std::int32_t>& asked) {
          return pcbtrans::defectEntriesOfBytes(bytes, asked);
        },
        codes, shared);
    const auto reference = outcomesOfOneReading(
        [&text](const std::vector<std::int32_t>& asked) {
          std::istringstream input(text);
          return pcbtrans::readDefectEntries(input, asked);
        },
        codes, shared);
    const auto read = outcomesOfOneReading(
        [&text](const std::vector<std::int32_t>& asked) {
          std::size_t at = 0;
          return pcbtrans::defectEntriesOfText(sourceOf(text, at), endOf(text), text.size(), asked);
        },
        codes, shared);
    const auto kept = pcbtrans::ConfigBytes::ofText(text);
    const auto streamed = outcomesOfOneReading(
        [&kept](const std::vector<std::int32_t>& asked) {
          return testing_support::entriesHandedOut(kept, asked);
        },
        codes, shared);
    if (fast != document || reference != document || read != document || streamed != document) {
      std::abort();
    }
  }
  return 0;
}
