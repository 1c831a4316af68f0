// The answers of many codes from one reading, for the suites and the
// differential fuzz target to compare with one lookup per code.
#ifndef PCBTRANS_TESTS_MANY_CODES_H
#define PCBTRANS_TESTS_MANY_CODES_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "defect/config_bytes.h"
#include "defect/defect_entry.h"
#include "outcome.h"

namespace testing_support {

// The outcome of lookup on two strings, or on one string as both.
inline Outcome captureOn(const std::function<bool(std::string&, std::string&)>& lookup,
                         bool shared) {
  if (!shared) return capture(lookup, "english before", "chinese before");
  return capture([&lookup](std::string& english, std::string&) { return lookup(english, english); },
                 "english before", "chinese before");
}

// A reading of the entries of many codes at once.
using EntriesReading =
    std::function<std::vector<pcbtrans::DefectEntry>(const std::vector<std::int32_t>& codes)>;

// The entries that one streamed reading of bytes hands out, one per code in
// the order asked.
inline std::vector<pcbtrans::DefectEntry> entriesHandedOut(const pcbtrans::ConfigBytes& bytes,
                                                           const std::vector<std::int32_t>& codes) {
  pcbtrans::ConfigBytes::EntryReading reading = bytes.readEntries(codes);
  std::vector<pcbtrans::DefectEntry> entries;
  entries.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) entries.push_back(reading.next());
  return entries;
}

// Runs read once for all codes and answers each code from its entry, on two
// strings or one as both; where the reading itself raises, that is the
// outcome of every code. One outcome per entry returned.
inline std::vector<Outcome> outcomesOfOneReading(const EntriesReading& read,
                                                 const std::vector<std::int32_t>& codes,
                                                 bool shared) {
  std::vector<pcbtrans::DefectEntry> entries;
  const Outcome reading = captureOn(
      [&](std::string&, std::string&) {
        entries = read(codes);
        return false;
      },
      shared);
  if (reading.thrown != Thrown::kNothing) return std::vector<Outcome>(codes.size(), reading);
  std::vector<Outcome> outcomes;
  outcomes.reserve(entries.size());
  for (pcbtrans::DefectEntry& entry : entries) {
    outcomes.push_back(
        captureOn([&entry](std::string& english,
                           std::string& chinese) { return entry.writeTo(english, chinese); },
                  shared));
  }
  return outcomes;
}

// The outcome of one lookup per code.
inline std::vector<Outcome> outcomesOfEachLookup(
    const std::function<bool(std::int32_t, std::string&, std::string&)>& lookup,
    const std::vector<std::int32_t>& codes, bool shared) {
  std::vector<Outcome> outcomes;
  outcomes.reserve(codes.size());
  for (const std::int32_t code : codes) {
    outcomes.push_back(captureOn(
        [&](std::string& english, std::string& chinese) { return lookup(code, english, chinese); },
        shared));
  }
  return outcomes;
}

}  // namespace testing_support

#endif
