#include "diff.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis.h"
#include "check.h"
#include "defect/answer_policy.h"
#include "defect/config_bytes.h"
#include "defect/defect_entry.h"
#include "display.h"
#include "json_writer.h"

namespace pcbnames {
namespace {

// What a caller of the library gets for one code: the result and both names,
// or the exception alone, never the strings that a throwing call left partly
// written.
struct Answer {
  bool threw = false;
  const char* kind = "";
  int id = 0;
  std::string what;
  bool named = false;
  std::string english;
  std::string chinese;

  bool operator==(const Answer& other) const {
    return threw == other.threw && std::string(kind) == other.kind && id == other.id &&
           what == other.what && named == other.named && english == other.english &&
           chinese == other.chinese;
  }
  bool operator!=(const Answer& other) const { return !(*this == other); }
};

void thrown(Answer& answer, const char* kind, const nlohmann::json::exception& e) {
  answer.threw = true;
  answer.kind = kind;
  answer.id = e.id;
  answer.what = e.what();
  answer.english.clear();
  answer.chinese.clear();
}

// Runs call and, where it raises one of the JSON library's exceptions, fills
// answer as thrown does. Returns whether call returned.
template <typename Call>
bool answered(Answer& answer, Call&& call) {
  try {
    call();
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    thrown(answer, "parse_error", e);
  } catch (const nlohmann::json::out_of_range& e) {
    thrown(answer, "out_of_range", e);
  } catch (const nlohmann::json::type_error& e) {
    thrown(answer, "type_error", e);
  } catch (const nlohmann::json::exception& e) {
    thrown(answer, "exception", e);
  }
  return false;
}

// The answers of the lookups of codes in one file, all from one reading of
// its bytes by the library's own code.
class Answers {
 public:
  Answers(const pcbtrans::ConfigBytes& bytes, const std::vector<std::int32_t>& codes) {
    // An exception of the reading is what every lookup of these bytes raises.
    readingFailed_ = !answered(failure_, [&] { entries_ = bytes.entriesOf(codes); });
  }

  // The answer for the code at place of the codes; each place answers once.
  Answer at(std::size_t place) {
    if (readingFailed_) return failure_;
    Answer answer;
    pcbtrans::DefectEntry& entry = entries_[place];
    answered(answer, [&] { answer.named = entry.writeTo(answer.english, answer.chinese); });
    return answer;
  }

 private:
  std::vector<pcbtrans::DefectEntry> entries_;
  bool readingFailed_ = false;
  Answer failure_;
};

enum class Naming { kNamed, kPartly, kUnnamed };

Naming namingOf(const Answer& answer) {
  if (answer.named) return Naming::kNamed;
  if (answer.english != pcbtrans::kUnconfiguredEnglish ||
      answer.chinese != pcbtrans::kUnconfiguredChinese) {
    return Naming::kPartly;
  }
  return Naming::kUnnamed;
}

const char* namingName(Naming naming) {
  switch (naming) {
    case Naming::kNamed:
      return "named";
    case Naming::kPartly:
      return "partly-named";
    case Naming::kUnnamed:
      break;
  }
  return "unnamed";
}

// The kinds of change, in the order of the summary.
constexpr const char* kCategories[] = {"added",           "removed",      "renamed-english",
                                       "renamed-chinese", "renamed-both", "partly-named",
                                       "fully-named",     "throws"};

// The category of two answers that differ.
const char* categoryOf(const Answer& before, const Answer& after) {
  if (before.threw || after.threw) return "throws";
  const Naming was = namingOf(before);
  const Naming is = namingOf(after);
  if (was == Naming::kUnnamed && is == Naming::kNamed) return "added";
  if (is == Naming::kUnnamed) return "removed";
  if (is == Naming::kPartly && was != Naming::kPartly) return "partly-named";
  if (was == Naming::kPartly && is == Naming::kNamed) return "fully-named";
  const bool english = before.english != after.english;
  const bool chinese = before.chinese != after.chinese;
  if (english && chinese) return "renamed-both";
  return english ? "renamed-english" : "renamed-chinese";
}

struct Side {
  std::string path;
  const char* label;  // OLD or NEW
  pcbtrans::ConfigBytes bytes;
  Analysis analysis;
  std::multimap<std::int32_t, Diagnostic> findings;  // by the code they concern
};

Side sideOf(DiffInput input, const char* label) {
  // The record of the JSON library's reading holds the first value whole, or
  // reaches past the place where the reading fails: the library's lookups
  // answer on it as on the file.
  pcbtrans::ConfigBytes bytes = pcbtrans::ConfigBytes::ofText(input.text.bytes);
  return Side{std::move(input.path), label, std::move(bytes), analyse(std::move(input.text)), {}};
}

// Keeps the findings of check that concern the codes reported (in numeric
// order), as check finds them, and no other.
void keepFindings(Side& side, const std::vector<std::int32_t>& reported) {
  if (side.analysis.failure || reported.empty()) return;
  checkConfig(side.analysis, [&side, &reported](const Diagnostic& diagnostic) {
    if (diagnostic.code && std::binary_search(reported.begin(), reported.end(), *diagnostic.code)) {
      side.findings.emplace(*diagnostic.code, diagnostic);
    }
  });
}

// A code whose answers differ, kept to be printed once its findings are known.
struct Change {
  std::int32_t code;
  Answer was;
  Answer is;
};

// Every code either file names, and the codes asked for, in numeric order.
std::vector<std::int32_t> codesToCompare(const Side& before, const Side& after,
                                         const std::vector<std::int32_t>& asked) {
  std::vector<std::int32_t> codes = asked;
  codes.reserve(asked.size() + before.analysis.entries.size() + after.analysis.entries.size());
  for (const Side* side : {&before, &after}) {
    for (const auto& item : side->analysis.entries) codes.push_back(item.first);
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

std::string place(Position at) {
  return std::to_string(at.line) + ":" + std::to_string(at.column);
}

class DiffPrinter {
 public:
  DiffPrinter(std::ostream& out, const DiffOptions& options, const Side& before, const Side& after)
      : out_(out), json_(out), options_(options), before_(before), after_(after) {
    for (const char* category : kCategories) counts_[category] = 0;
  }

  void begin() {
    if (!options_.json) return;
    json_.beginObject();
    json_.key("changes");
    json_.beginArray();
  }

  void code(std::int32_t code, const char* category, const Answer& was, const Answer& is) {
    ++counts_[category];
    if (options_.json) {
      json_.beginObject();
      json_.key("category");
      json_.string(category);
      json_.key("code");
      json_.number(code);
      if (options_.explain) {
        json_.key("findings");
        json_.beginArray();
        for (const Side* side : {&before_, &after_}) {
          const auto range = side->findings.equal_range(code);
          for (auto it = range.first; it != range.second; ++it) findingJson(*side, it->second);
        }
        json_.endArray();
      }
      json_.key("new");
      answerJson(is);
      json_.key("old");
      answerJson(was);
      json_.endObject();
      return;
    }
    out_ << code << '\t' << category << '\t';
    answerText(was);
    out_ << '\t';
    answerText(is);
    out_ << '\n';
    if (!options_.explain) return;
    for (const Side* side : {&before_, &after_}) {
      const auto range = side->findings.equal_range(code);
      for (auto it = range.first; it != range.second; ++it) {
        out_ << '\t' << side->label << ' ' << place(it->second.at) << ": "
             << severityName(it->second.severity) << ": " << it->second.message << '\n';
      }
    }
  }

  // The files that throw on every lookup, where the answers of the two
  // files differ for that reason.
  void end(const std::vector<std::pair<const Side*, Answer>>& throwing) {
    if (options_.json) {
      json_.endArray();
      json_.key("counts");
      json_.beginObject();
      for (const auto& [category, count] : counts_) {
        json_.key(category);
        json_.number(static_cast<std::int64_t>(count));
      }
      json_.endObject();
      json_.key("files");
      json_.beginArray();
      for (const auto& [side, answer] : throwing) {
        json_.beginObject();
        json_.key("column");
        json_.number(static_cast<std::int64_t>(side->analysis.failure->at.column));
        json_.key("exception");
        exceptionJson(answer);
        json_.key("file");
        json_.string(side->path);
        json_.key("line");
        json_.number(static_cast<std::int64_t>(side->analysis.failure->at.line));
        json_.key("side");
        json_.string(side == &before_ ? "old" : "new");
        json_.endObject();
      }
      json_.endArray();
      json_.key("new_file");
      json_.string(after_.path);
      json_.key("old_file");
      json_.string(before_.path);
      json_.endObject();
      return;
    }
    for (const auto& [side, answer] : throwing) {
      out_ << side->label << "\tfile-throws\t" << visible(side->path) << ':'
           << place(side->analysis.failure->at) << '\t' << visible(answer.what) << '\n';
    }
    out_ << visible(before_.path) << " -> " << visible(after_.path) << ": ";
    std::size_t total = 0;
    for (const auto& item : counts_) total += item.second;
    if (!throwing.empty()) {
      out_ << "every answer differs: "
           << (throwing.size() == 2 ? "both files throw, differently"
                                    : std::string(throwing.front().first->label) + " throws")
           << '\n';
    } else if (total == 0) {
      out_ << "no answer differs\n";
    } else {
      out_ << total << (total == 1 ? " code differs" : " codes differ");
      const char* separator = " (";
      for (const char* category : kCategories) {
        const std::size_t count = counts_[category];
        if (count == 0) continue;
        out_ << separator << count << ' ' << category;
        separator = ", ";
      }
      out_ << ")\n";
    }
  }

 private:
  void answerText(const Answer& answer) {
    if (answer.threw) {
      out_ << "-\t" << visible(answer.what);
    } else {
      out_ << visible(answer.english) << '\t' << visible(answer.chinese);
    }
  }

  void exceptionJson(const Answer& answer) {
    json_.beginObject();
    json_.key("id");
    json_.number(answer.id);
    json_.key("kind");
    json_.string(answer.kind);
    json_.key("message");
    json_.string(answer.what);
    json_.endObject();
  }

  void answerJson(const Answer& answer) {
    json_.beginObject();
    if (answer.threw) {
      json_.key("exception");
      exceptionJson(answer);
    } else {
      json_.key("chinese");
      json_.string(answer.chinese);
      json_.key("english");
      json_.string(answer.english);
      json_.key("naming");
      json_.string(namingName(namingOf(answer)));
    }
    json_.endObject();
  }

  void findingJson(const Side& side, const Diagnostic& diagnostic) {
    json_.beginObject();
    json_.key("column");
    json_.number(static_cast<std::int64_t>(diagnostic.at.column));
    json_.key("line");
    json_.number(static_cast<std::int64_t>(diagnostic.at.line));
    json_.key("message");
    json_.string(diagnostic.message);
    json_.key("severity");
    json_.string(severityName(diagnostic.severity));
    json_.key("side");
    json_.string(&side == &before_ ? "old" : "new");
    json_.endObject();
  }

  std::ostream& out_;
  JsonWriter json_;
  const DiffOptions& options_;
  const Side& before_;
  const Side& after_;
  std::map<std::string, std::size_t> counts_;  // by category, in the order of JSON's members
};

}  // namespace

int printDiff(std::ostream& out, DiffInput oldFile, DiffInput newFile, const DiffOptions& options) {
  Side before = sideOf(std::move(oldFile), "OLD");
  Side after = sideOf(std::move(newFile), "NEW");
  DiffPrinter printer(out, options, before, after);
  printer.begin();

  std::vector<std::pair<const Side*, Answer>> throwing;
  bool differs = false;
  if (before.analysis.failure || after.analysis.failure) {
    // Every lookup of a file that does not parse throws alike, so one lookup
    // of each file tells whether every answer differs.
    const Answer was = Answers(before.bytes, {0}).at(0);
    const Answer is = Answers(after.bytes, {0}).at(0);
    if (was != is) {
      differs = true;
      for (const auto& [side, answer] :
           {std::make_pair(&before, was), std::make_pair(&after, is)}) {
        if (side->analysis.failure) throwing.emplace_back(side, answer);
      }
    }
  } else {
    // Without --explain each code is printed as it is found; with it, the
    // codes that differ are kept until check has found what concerns them.
    std::vector<Change> changes;
    {
      const std::vector<std::int32_t> codes = codesToCompare(before, after, options.codes);
      Answers beforeAnswers(before.bytes, codes);
      Answers afterAnswers(after.bytes, codes);
      for (std::size_t place = 0; place < codes.size(); ++place) {
        Answer was = beforeAnswers.at(place);
        Answer is = afterAnswers.at(place);
        if (was == is) continue;
        differs = true;
        if (options.explain) {
          changes.push_back({codes[place], std::move(was), std::move(is)});
        } else {
          printer.code(codes[place], categoryOf(was, is), was, is);
        }
      }
    }
    if (options.explain) {
      std::vector<std::int32_t> reported;
      reported.reserve(changes.size());
      for (const Change& change : changes) reported.push_back(change.code);
      keepFindings(before, reported);
      keepFindings(after, reported);
      for (const Change& change : changes) {
        printer.code(change.code, categoryOf(change.was, change.is), change.was, change.is);
      }
    }
  }
  printer.end(throwing);
  return differs ? 1 : 0;
}

}  // namespace pcbnames
