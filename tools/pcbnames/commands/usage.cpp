#include "commands/usage.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

#include "text/display.h"

namespace pcbnames {
namespace {

// An option's name as the usage line gives it: its first long name, or its
// short one where it has none ("--json", "-o").
std::string nameOf(const CLI::Option& option) {
  return option.get_name();
}

// The options that a usage line and a command's help show, in the order of
// their names: every one but --help and --version, which every command has.
std::vector<const CLI::Option*> declaredOptions(const CLI::App& part) {
  std::vector<const CLI::Option*> options;
  for (const CLI::Option* option : part.get_options()) {
    if (option->get_positional()) continue;
    const std::string name = nameOf(*option);
    if (name != "--help" && name != "--version") options.push_back(option);
  }
  const auto bare = [](const CLI::Option* option) {
    const std::string name = nameOf(*option);
    return name.substr(name.find_first_not_of('-'));
  };
  std::sort(options.begin(), options.end(),
            [&bare](const CLI::Option* a, const CLI::Option* b) { return bare(a) < bare(b); });
  return options;
}

std::vector<const CLI::Option*> operandsOf(const CLI::App& part) {
  return part.get_options([](const CLI::Option* option) { return option->get_positional(); });
}

bool takesValue(const CLI::Option& option) {
  return option.get_expected_max() > 0;
}

// How many words an operand takes at least and at most.
std::size_t fewestOf(const CLI::Option& operand) {
  if (!operand.get_required()) return 0;
  return static_cast<std::size_t>(std::max(1, operand.get_items_expected_min()));
}

std::size_t mostOf(const CLI::Option& operand) {
  return static_cast<std::size_t>(std::max(1, operand.get_items_expected_max()));
}

// The words of an operand's name: "OLD NEW" names two.
std::vector<std::string> namesOf(const CLI::Option& operand) {
  std::istringstream words(operand.get_name(true));
  std::vector<std::string> names;
  for (std::string word; words >> word;) names.push_back(word);
  return names;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += words[i];
  }
  return text;
}

// The operands among words, or the fault of an option among them.
std::optional<std::string> splitOperands(const CLI::App& part,
                                         const std::vector<std::string>& words,
                                         std::vector<std::string>& operands) {
  bool optionsEnded = false;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string& word = words[at];
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      operands.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const CLI::Option* option = part.get_option_no_throw(name);
    if (option == nullptr || option->get_positional()) {
      return "unknown option " + quotedIdentifier(name) +
             "; a file name or code that starts with - goes after --";
    }
    if (!takesValue(*option)) {
      if (equals != std::string::npos) return name + " takes no value";
      continue;
    }
    if (equals == std::string::npos && ++at == words.size()) {
      return name + " needs a value, " + option->get_type_name();
    }
  }
  return std::nullopt;
}

}  // namespace

std::string usageOf(const std::string& command, const CLI::App& part) {
  std::string usage = "pcbnames " + command;
  for (const CLI::Option* option : declaredOptions(part)) {
    usage += " [" + nameOf(*option);
    if (takesValue(*option)) usage += " " + option->get_type_name();
    usage += option->get_items_expected_max() > 1 ? "]..." : "]";
  }
  const std::vector<const CLI::Option*> operands = operandsOf(part);
  if (!operands.empty()) usage += " [--]";
  for (const CLI::Option* operand : operands) {
    usage += " " + operand->get_name(true);
    if (mostOf(*operand) > namesOf(*operand).size()) usage += "...";
  }
  return usage;
}

std::optional<std::string> faultOf(const CLI::App& part, const std::vector<std::string>& words) {
  std::vector<std::string> operands;
  if (auto fault = splitOperands(part, words, operands)) return fault;
  std::vector<std::string> missing;
  std::size_t next = 0;
  for (const CLI::Option* operand : operandsOf(part)) {
    const std::size_t given = std::min(operands.size() - next, mostOf(*operand));
    next += given;
    const std::size_t fewest = fewestOf(*operand);
    if (given >= fewest) continue;
    const std::vector<std::string> names = namesOf(*operand);
    const std::size_t named = std::min(given, names.size() - 1);
    missing.insert(missing.end(), names.begin() + static_cast<std::ptrdiff_t>(named), names.end());
  }
  if (!missing.empty()) return "missing " + joined(missing);
  if (next < operands.size()) {
    std::vector<std::string> extra;
    for (std::size_t at = next; at < operands.size(); ++at) {
      extra.push_back(quotedIdentifier(operands[at]));
    }
    return "too many operands: " + joined(extra);
  }
  return std::nullopt;
}

}  // namespace pcbnames
