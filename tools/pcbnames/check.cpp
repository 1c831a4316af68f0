#include "check.h"

#include <algorithm>
#include <cctype>

#include "codes.h"

namespace pcbnames {
namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The member name a careless hand meant: letter case folded, white space cut.
std::string folded(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

class Checker {
 public:
  explicit Checker(const Analysis& analysis) : analysis_(analysis) {}

  CheckReport run() {
    if (analysis_.failure) {
      add(Severity::kError, analysis_.failure->at,
          analysis_.failure->message + "; every lookup in this file throws");
      return finish();
    }
    const Node& root = analysis_.located.root;
    if (root.kind != Kind::kObject) {
      add(Severity::kError, root.at,
          std::string("the root is ") + article(root.kind) + ", not an object; no code has names");
    } else {
      checkKeys(root);
    }
    for (const auto& [code, entry] : analysis_.entries) checkEntry(code, entry);
    if (analysis_.located.trailing) {
      add(Severity::kWarning, *analysis_.located.trailing,
          "content after the first JSON value is ignored");
    }
    return finish();
  }

 private:
  static std::string article(Kind kind) {
    const std::string name = kindName(kind);
    return (name == "array" || name == "object" ? "an " : "a ") + name;
  }

  void add(Severity severity, Position at, std::string message,
           std::optional<Position> relatedAt = std::nullopt, std::string relatedMessage = {}) {
    report_.diagnostics.push_back(
        {severity, at, std::move(message), relatedAt, std::move(relatedMessage)});
  }

  void checkKeys(const Node& root) {
    for (const Member& member : root.members) {
      if (!codeOfKey(member.name)) {
        add(Severity::kWarning, member.at,
            "key " + quoted(member.name) +
                " never matches a code: " + whyKeyNeverMatches(member.name));
      }
    }
  }

  void checkEntry(std::int32_t code, const Entry& entry) {
    const std::string name = "code " + std::to_string(code);
    ++report_.codes;
    if (stateOf(entry) == EntryState::kComplete) ++report_.complete;
    for (const Member* earlier : entry.replaced) {
      const Member* later = laterOf(entry, earlier);
      add(Severity::kWarning, later->at,
          "key " + quoted(later->name) + " repeats; this entry replaces the earlier one",
          earlier->at, "the replaced entry of " + name);
    }
    const Node& value = entry.member->value;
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
      const std::string meant = folded(member.name);
      if ((meant == "cn" || meant == "en") && member.name != meant) {
        add(Severity::kWarning, member.at,
            "member " + quoted(member.name) + " of " + name + " is not " + quoted(meant) +
                "; member names are case-sensitive and never trimmed");
      }
    }
    checkName(name, entry.chinese, "cn", "the Chinese fallback \"未配置缺陷名\"", value.at);
    checkName(name, entry.english, "en", "the English fallback \"Unkonwn\"", value.at);
  }

  void checkName(const std::string& name, const Member* member, const char* key,
                 const char* fallback, Position entryAt) {
    if (member == nullptr) {
      add(Severity::kWarning, entryAt,
          "the entry of " + name + " has no \"" + key + "\"; lookups give " + fallback);
    } else if (member->value.kind != Kind::kString) {
      add(Severity::kError, member->value.at,
          std::string("\"") + key + "\" of " + name + " is " + article(member->value.kind) +
              ", not a string; looking " + name + " up throws type_error.302");
    }
  }

  static const Member* laterOf(const Entry& entry, const Member* earlier) {
    auto later = std::find(entry.replaced.begin(), entry.replaced.end(), earlier);
    return ++later == entry.replaced.end() ? entry.member : *later;
  }

  CheckReport finish() {
    std::stable_sort(report_.diagnostics.begin(), report_.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                       return a.at.line != b.at.line ? a.at.line < b.at.line
                                                     : a.at.column < b.at.column;
                     });
    for (const Diagnostic& diagnostic : report_.diagnostics) {
      ++(diagnostic.severity == Severity::kError ? report_.errors : report_.warnings);
    }
    return std::move(report_);
  }

  const Analysis& analysis_;
  CheckReport report_;
};

}  // namespace

CheckReport checkConfig(const Analysis& analysis) {
  return Checker(analysis).run();
}

}  // namespace pcbnames
