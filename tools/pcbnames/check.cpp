#include "check.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "codes.h"
#include "defect/answer_policy.h"
#include "display.h"

namespace pcbnames {

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      break;
  }
  return "note";
}
namespace {

// Letters of other scripts that look like the Latin ones of "cn" and "en",
// as case folding leaves them, and that compatibility normalisation does not
// fold: Cyrillic, Greek and Armenian look-alikes, small capitals.
char32_t latinLookAlike(char32_t c) {
  switch (c) {
    case 0x0441:  // Cyrillic small es
    case 0x03F2:  // Greek lunate sigma
    case 0x1D04:  // small capital c
      return 'c';
    case 0x0435:  // Cyrillic small ie
    case 0x03B5:  // Greek small epsilon
    case 0x1D07:  // small capital e
      return 'e';
    case 0x03BD:  // Greek small nu
    case 0x0578:  // Armenian small vo
    case 0x0274:  // small capital n
      return 'n';
    default:
      return c;
  }
}

// Compatibility normalisation (NFKC) with case folding, marks, control and
// default-ignorable characters removed: what a reader takes the text for.
std::string foldedForReading(const std::string& text) {
  utf8proc_uint8_t* folded = nullptr;
  const auto options = static_cast<utf8proc_option_t>(
      UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD | UTF8PROC_IGNORE |
      UTF8PROC_STRIPMARK | UTF8PROC_STRIPCC);
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &folded, options);
  if (length < 0) return text;
  std::string out(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
  std::free(folded);  // NOLINT(cppcoreguidelines-no-malloc): utf8proc allocates with malloc
  return out;
}

// The member name a careless hand or an editor may have meant: normalised and
// folded as a reader sees it, look-alike letters taken for the Latin ones,
// white space and invisible characters cut.
std::string meantName(const std::string& name) {
  std::string out;
  for (const char32_t c : codePointsOf(foldedForReading(name))) {
    if (isInvisible(c)) continue;
    const char32_t latin = latinLookAlike(c);
    if (latin >= 0x80) return name;
    out += static_cast<char>(latin);
  }
  return out;
}

// What a screen trap is, and what it does where the name shows.
std::pair<const char*, const char*> screenTrapWords(ScreenTrap trap) {
  switch (trap) {
    case ScreenTrap::kLineSeparator:
      return {"a line or paragraph separator", "screens and line-splitting scripts break the line"};
    case ScreenTrap::kBidirectional:
      return {"a bidirectional control", "screens show the text around it reordered"};
    case ScreenTrap::kInvisible:
      return {"an invisible character", "screens hide it, and with it a difference"};
    case ScreenTrap::kNone:
    case ScreenTrap::kControl:
      break;
  }
  return {"a control character", "screens show line breaks, gaps or terminal escapes"};
}

class Checker {
 public:
  Checker(const Analysis& analysis, const DiagnosticSink& sink)
      : analysis_(analysis), sink_(sink), counts_(codeCounts(analysis)) {}

  CheckCounts run() {
    if (analysis_.failure) {
      add(Severity::kError, analysis_.failure->at,
          analysis_.failure->message + "; every lookup in this file throws");
      if (analysis_.failure->encodingHint) {
        add(Severity::kNote, Position{}, *analysis_.failure->encodingHint);
        pending_.back().placed = false;
      }
      flush();
      return counts_;
    }
    const LocatedRoot& root = analysis_.root;
    if (root.kind != Kind::kObject) {
      add(Severity::kError, root.at,
          std::string("the root is ") + article(root.kind) + ", not an object; no code has names");
    } else {
      analysis_.forEachMember([this](Member&& member) {
        checkMember(std::move(member));
        flush();
      });
    }
    if (root.trailing) {
      add(Severity::kWarning, *root.trailing, "content after the first JSON value is ignored");
    }
    flush();
    return counts_;
  }

 private:
  // A root member "$schema" tells editors which schema the file follows;
  // lookups never match it.
  static bool namesSchema(const Member& member) {
    return member.name == "$schema" && member.value.kind == Kind::kString;
  }

  static std::string article(Kind kind) {
    const std::string name = kindName(kind);
    return (name == "array" || name == "object" ? "an " : "a ") + name;
  }

  void add(Severity severity, Position at, std::string message,
           std::optional<Position> relatedAt = std::nullopt, std::string relatedMessage = {}) {
    pending_.push_back(
        {severity, at, std::move(message), relatedAt, std::move(relatedMessage), true, code_});
  }

  // Hands the findings so far to the sink in file order. Each root member's
  // findings lie within the member, so sorting them member by member gives
  // the order of the whole file.
  void flush() {
    std::stable_sort(
        pending_.begin(), pending_.end(), [](const Diagnostic& a, const Diagnostic& b) {
          if (a.placed != b.placed) return a.placed;
          return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
        });
    for (const Diagnostic& diagnostic : pending_) {
      if (diagnostic.severity == Severity::kError) ++counts_.errors;
      if (diagnostic.severity == Severity::kWarning) ++counts_.warnings;
      sink_(diagnostic);
    }
    pending_.clear();
  }

  // The findings of one member of the root: a key that never matches, a
  // repeat of an earlier key, and, for the entry that lookups find, what is
  // wrong in it.
  void checkMember(Member&& member) {
    const auto code = codeOfKey(member.name);
    if (!code) {
      if (!namesSchema(member)) {
        add(Severity::kWarning, member.at,
            "key " + quoted(member.name) +
                " never matches a code: " + whyKeyNeverMatches(member.name));
      }
      return;
    }
    code_ = code;
    const EntryPlace& place = analysis_.entries.at(*code);
    const std::string name = "code " + std::to_string(*code);
    const bool last = member.offset == place.offset;
    if (place.occurrences > 1) {
      // Only keys still to repeat are kept, each with its latest place.
      const auto [earlier, first] = repeating_.try_emplace(*code, member.at);
      if (!first) {
        add(Severity::kWarning, member.at,
            "key " + quoted(member.name) + " repeats; this entry replaces the earlier one",
            earlier->second, "the replaced entry of " + name);
        earlier->second = member.at;
      }
      if (last) repeating_.erase(earlier);
    }
    if (last) checkEntry(name, Entry(std::move(member)));
    code_.reset();
  }

  void checkEntry(const std::string& name, const Entry& entry) {
    const Node& value = entry.member.value;
    if (value.kind != Kind::kObject) {
      add(Severity::kWarning, value.at,
          "the entry of " + name + " is " + article(value.kind) +
              ", not an object; lookups give both fallback names");
      return;
    }
    for (const Member* earlier : entry.replacedNames) {
      const Member* later = earlier->name == "cn" ? entry.chinese : entry.english;
      add(Severity::kWarning, later->at,
          quoted(later->name) + " repeats in the entry of " + name + "; the later one counts",
          earlier->at, "the replaced " + quoted(earlier->name));
    }
    for (const Member& member : value.members) {
      const std::string meant = meantName(member.name);
      if ((meant == "cn" || meant == "en") && member.name != meant) {
        const Member* real = meant == "cn" ? entry.chinese : entry.english;
        // Beside the real member, the look-alike changes no answer.
        add(real != nullptr ? Severity::kNote : Severity::kWarning, member.at,
            "member " + quoted(member.name) + " of " + name + " is not " + quoted(meant) +
                "; member names are case-sensitive and never trimmed" +
                (real != nullptr ? "; the entry's " + quoted(meant) + " gives the name" : ""));
      }
    }
    checkName(name, entry.chinese, "cn", pcbtrans::kUnconfiguredChinese, "the Chinese", value.at);
    checkName(name, entry.english, "en", pcbtrans::kUnconfiguredEnglish, "the English", value.at);
  }

  void checkName(const std::string& name, const Member* member, const char* key,
                 const char* fallback, const char* language, Position entryAt) {
    if (member == nullptr) {
      add(Severity::kWarning, entryAt,
          "the entry of " + name + " has no \"" + key + "\"; lookups give " + language +
              " fallback \"" + fallback + "\"");
      return;
    }
    const Node& value = member->value;
    const std::string which = std::string("\"") + key + "\" of " + name;
    if (value.kind != Kind::kString) {
      add(Severity::kError, value.at,
          which + " is " + article(value.kind) + ", not a string; looking " + name +
              " up throws type_error.302");
    } else if (hasControlCharacter(value.text)) {
      add(Severity::kWarning, value.at,
          which + " holds control characters, " + quoted(value.text) +
              "; screens show them as line breaks, gaps or terminal escapes");
    } else if (isBlank(value.text)) {
      add(Severity::kWarning, value.at,
          which + (value.text.empty() ? " is empty" : " is blank, " + quoted(value.text)) +
              "; it counts as configured, and screens show nothing");
    } else if (const ScreenTrap trap = screenTrapIn(value.text); trap != ScreenTrap::kNone) {
      const auto [what, effect] = screenTrapWords(trap);
      add(Severity::kWarning, value.at,
          which + " holds " + what + ", " + quoted(value.text) + "; " + effect);
    }
  }

  const Analysis& analysis_;
  const DiagnosticSink& sink_;
  CheckCounts counts_;
  std::vector<Diagnostic> pending_;   // of the member being checked
  std::optional<std::int32_t> code_;  // of the member being checked, where it has one
  std::map<std::int32_t, Position> repeating_;
};

}  // namespace

CheckCounts codeCounts(const Analysis& analysis) {
  CheckCounts counts;
  counts.codes = analysis.entries.size();
  for (const auto& item : analysis.entries) {
    if (item.second.state == EntryState::kComplete) ++counts.complete;
  }
  return counts;
}

CheckCounts checkConfig(const Analysis& analysis, const DiagnosticSink& sink) {
  return Checker(analysis, sink).run();
}

CheckReport checkConfig(const Analysis& analysis) {
  CheckReport report;
  static_cast<CheckCounts&>(report) = checkConfig(
      analysis,
      [&report](const Diagnostic& diagnostic) { report.diagnostics.push_back(diagnostic); });
  return report;
}

}  // namespace pcbnames
