// What the library answers for the codes of a defect configuration file,
// from one reading of its bytes by the code that transDefectEnumToString runs
// (ConfigBytes::readEntries): every answer the tool prints or compares comes
// from here, so that one rule decides an answer everywhere.
#ifndef PCBNAMES_READING_ANSWERS_H
#define PCBNAMES_READING_ANSWERS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "defect/config_bytes.h"
#include "defect/defect_entry.h"
#include "reading/analysis.h"

namespace pcbnames {

// What a caller of the library gets for one code: the result and both names,
// or the exception alone, never the strings that a throwing call left partly
// written.
struct Answer {
  bool threw = false;
  const char* exception = "";  // parse_error, out_of_range, type_error
  int id = 0;
  std::string what;
  bool named = false;
  std::string english;
  std::string chinese;

  bool operator==(const Answer& other) const;
  bool operator!=(const Answer& other) const { return !(*this == other); }
};

// How a caller sees an answer that returned: both names configured, one of
// them, or neither.
enum class Naming { kNamed, kPartly, kUnnamed };
Naming namingOf(const Answer& answer);
// "named", "partly-named" or "unnamed".
const char* namingName(Naming naming);

// What the lookup found of a code's entry, as list names it.
enum class EntryState {
  kComplete,
  kEnglishMissing,
  kChineseMissing,
  kNamesMissing,
  kNotObject,
  kThrows
};
const char* stateName(EntryState state);

// One code's answer with what the library found of its entry: its state and
// the names as configured (a name that is absent or not a string as none).
struct AnsweredEntry {
  Answer answer;
  EntryState state = EntryState::kNamesMissing;
  std::optional<std::string> configuredEnglish;
  std::optional<std::string> configuredChinese;
};

// The answers for codes from one reading of bytes, made one at a time as
// they are asked for, in the order of the codes. An exception of the reading
// (parse_error, out_of_range) is every code's answer.
class Answers {
 public:
  Answers(const pcbtrans::ConfigBytes& bytes, std::vector<std::int32_t> codes);
  // The answers of the entries that read gives; the JSON library's exceptions
  // that it raises are every code's answer, any other passes on.
  explicit Answers(const std::function<std::vector<pcbtrans::DefectEntry>()>& read);

  // The answer for the code at place of the codes. Places are asked in
  // increasing order, each once; a place passed over is not made.
  Answer at(std::size_t place);
  AnsweredEntry entryAt(std::size_t place);
  // Fills into as entryAt(place) gives it, in the room of the strings that
  // into holds from the answer before.
  void fillEntryAt(std::size_t place, AnsweredEntry& into);
  // Whether the answer at place names both, as at(place).named says, without
  // making the answer: a lookup that throws names neither.
  bool namedAt(std::size_t place);

 private:
  // The entry of the code at place, made where the reading streams.
  pcbtrans::DefectEntry& entryOf(std::size_t place);

  std::optional<pcbtrans::ConfigBytes::EntryReading> reading_;
  std::size_t made_ = 0;  // the entries that reading_ has made
  pcbtrans::DefectEntry current_;
  std::string english_;  // the names that namedAt writes, their room kept
  std::string chinese_;
  std::vector<pcbtrans::DefectEntry> entries_;  // where read gave them all
  bool readingFailed_ = false;
  Answer failure_;
};

// Answers kept in order, each in a few bytes beside its names, so that one
// side of a comparison can be held while the other side's reading runs,
// rather than both readings at once.
class KeptAnswers {
 public:
  // Keeps the answers of answers for places 0 to count - 1.
  KeptAnswers(Answers& answers, std::size_t count);

  // The answer kept at place.
  Answer at(std::size_t place) const;
  // Whether answer is the one kept at place: at(place) == answer, without
  // making a copy of the names.
  bool holds(std::size_t place, const Answer& answer) const;

 private:
  // Where the names of an answer that returned stand in names_.
  struct Kept {
    std::size_t begin;
    std::uint32_t englishSize;
    std::uint32_t chineseSize;
  };
  std::vector<Kept> kept_;
  std::vector<bool> named_;
  std::string names_;
  std::map<std::size_t, Answer> thrown_;  // by place: few, a name not a string
};

// Hands each the library's answer for every code that lookups find in the
// analysed file, in numeric order, with the place of its entry. The answers
// come from one reading of the bytes that lookups read, each made as it is
// handed on, so that one entry is held at a time however many codes the file
// has.
void forEachAnswer(const Analysis& analysis,
                   const std::function<void(std::int32_t code, const EntryPlace& place,
                                            AnsweredEntry&& entry)>& each);

// How many of the codes that lookups find in the analysed file the library
// names, from one reading as forEachAnswer's, without making their answers.
std::size_t countNamed(const Analysis& analysis);

// The kinds of change between two answers that differ, in the order of
// diff's summary.
constexpr const char* kChangeKinds[] = {"added",           "removed",      "renamed-english",
                                        "renamed-chinese", "renamed-both", "partly-named",
                                        "fully-named",     "throws"};

// The kind of change from before to after, two answers that differ.
const char* changeOf(const Answer& before, const Answer& after);

}  // namespace pcbnames

#endif
