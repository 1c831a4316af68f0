#include "output.h"

#include <nlohmann/json.hpp>

#include "defect/answer_policy.h"
#include "display.h"

namespace pcbnames {
namespace {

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

std::string place(const std::string& file, Position at) {
  return shownPath(file) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

nlohmann::json positionJson(Position at) {
  return {{"line", at.line}, {"column", at.column}};
}

// The names that a lookup answers with, fallbacks included.
std::string answered(const Member* name, const char* fallback) {
  return name != nullptr && name->value.kind == Kind::kString ? name->value.text : fallback;
}

nlohmann::json configured(const Member* name) {
  if (name == nullptr || name->value.kind != Kind::kString) return nullptr;
  return name->value.text;
}

}  // namespace

void printCheck(std::ostream& out, const std::string& file, const CheckReport& report) {
  for (const Diagnostic& diagnostic : report.diagnostics) {
    out << (diagnostic.placed ? place(file, diagnostic.at) : shownPath(file)) << ": "
        << severityName(diagnostic.severity) << ": " << diagnostic.message << '\n';
    if (diagnostic.relatedAt) {
      out << place(file, *diagnostic.relatedAt) << ": note: " << diagnostic.relatedMessage << '\n';
    }
  }
  out << shownPath(file) << ": " << report.errors << (report.errors == 1 ? " error, " : " errors, ")
      << report.warnings << (report.warnings == 1 ? " warning; " : " warnings; ") << report.codes
      << (report.codes == 1 ? " code, " : " codes, ") << report.complete << " complete\n";
}

void printCheckJson(std::ostream& out, const std::string& file, const CheckReport& report) {
  nlohmann::json diagnostics = nlohmann::json::array();
  for (const Diagnostic& diagnostic : report.diagnostics) {
    nlohmann::json item =
        diagnostic.placed ? positionJson(diagnostic.at) : nlohmann::json::object();
    item["severity"] = severityName(diagnostic.severity);
    item["message"] = diagnostic.message;
    if (diagnostic.relatedAt) {
      item["related"] = positionJson(*diagnostic.relatedAt);
      item["related"]["message"] = diagnostic.relatedMessage;
    }
    diagnostics.push_back(std::move(item));
  }
  const nlohmann::json result = {{"file", file},
                                 {"errors", report.errors},
                                 {"warnings", report.warnings},
                                 {"codes", report.codes},
                                 {"complete", report.complete},
                                 {"diagnostics", std::move(diagnostics)}};
  out << result.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void printList(std::ostream& out, const Analysis& analysis) {
  for (const auto& [code, entry] : analysis.entries) {
    const EntryState state = stateOf(entry);
    out << code << '\t';
    if (state == EntryState::kThrows) {
      out << "-\t-";
    } else {
      out << visible(answered(entry.english, pcbtrans::kUnconfiguredEnglish)) << '\t'
          << visible(answered(entry.chinese, pcbtrans::kUnconfiguredChinese));
    }
    out << '\t' << stateName(state) << '\n';
  }
}

void printListJson(std::ostream& out, const std::string& file, const Analysis& analysis) {
  nlohmann::json codes = nlohmann::json::array();
  for (const auto& [code, entry] : analysis.entries) {
    codes.push_back({{"code", code},
                     {"english", configured(entry.english)},
                     {"chinese", configured(entry.chinese)},
                     {"state", stateName(stateOf(entry))},
                     {"line", entry.member->at.line}});
  }
  const nlohmann::json result = {{"file", file}, {"codes", std::move(codes)}};
  out << result.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace pcbnames
