// pcbnames: looks status and defect codes up through the pcbtrans library and
// checks defect configuration files for the traps that silently change names.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis.h"
#include "check.h"
#include "codes.h"
#include "command_line.h"
#include "config_reader.h"
#include "display.h"
#include "output.h"
#include "pcbtrans.h"
#include "standard_output.h"
#include "support/config_file.h"

namespace {

constexpr int kAllNamed = 0;
constexpr int kSomeFellBack = 1;
constexpr int kUsageOrFileError = 2;

constexpr const char* kCommands[] = {"status", "defect", "check", "list"};

struct Options {
  std::vector<std::string> codes;
  std::string config;
  bool json = false;
  bool strict = false;
};

std::vector<std::int32_t> parseCodes(const std::vector<std::string>& texts) {
  std::vector<std::int32_t> codes;
  for (const std::string& text : texts) {
    const auto code = pcbnames::parseCodeArgument(text);
    if (!code) {
      throw CLI::ValidationError("CODE", pcbnames::quoted(text) + " is not a 32-bit integer");
    }
    codes.push_back(*code);
  }
  return codes;
}

std::string reason(const std::error_code& error) {
  if (!error) return "it could not be opened";
  return error.message();
}

void reportOpenFailure(const std::string& path, const std::error_code& error) {
  std::cerr << "pcbnames: cannot open " << pcbnames::shownPath(path) << ": " << reason(error)
            << '\n';
}

// Opens the file exactly as the library does, by both attempts, and reads it
// as far as the library's lookup would; reports a failure to open or read.
std::optional<pcbnames::ConfigText> readConfig(const std::string& path) {
  pcbtrans::ConfigFile file;
  std::error_code openError;
  if (!pcbtrans::openConfigFile(path.c_str(), file, openError)) {
    reportOpenFailure(path, openError);
    return std::nullopt;
  }
  try {
    const bool sized = file.regular && file.size < (std::uintmax_t{1} << 32);
    return pcbnames::readConfigText(file.stream, sized ? static_cast<std::size_t>(file.size) : 0);
  } catch (const std::ios_base::failure& e) {
    std::cerr << "pcbnames: cannot read " << pcbnames::shownPath(path) << ": "
              << reason(e.code().category() == std::system_category() ||
                                e.code().category() == std::generic_category()
                            ? std::error_code(e.code().value(), std::generic_category())
                            : std::error_code())
              << '\n';
    return std::nullopt;
  }
}

void reportJsonFailure(const std::string& path, const pcbnames::JsonFailure& failure) {
  std::cerr << "pcbnames: " << pcbnames::shownPath(path) << ": " << failure.message << '\n';
  if (failure.encodingHint)
    std::cerr << "pcbnames: " << pcbnames::shownPath(path) << ": " << *failure.encodingHint << '\n';
}

int runStatus(const Options& options) {
  int exitCode = kAllNamed;
  std::string english, chinese;
  for (const std::int32_t code : parseCodes(options.codes)) {
    if (!transPCBStatusEnumToString(static_cast<PCBStatus>(code), english, chinese)) {
      exitCode = kSomeFellBack;
    }
    std::cout << code << '\t' << english << '\t' << chinese << '\n';
  }
  return exitCode;
}

// Every code is answered, in order; the exit code is the worst outcome.
int runDefect(const Options& options) {
  const std::vector<std::int32_t> codes = parseCodes(options.codes);
  int exitCode = kAllNamed;
  // No configured name and no fallback text is ill-formed UTF-8, so a string
  // that still holds this after the call was not written.
  const std::string untouched = "\xFF";
  for (const std::int32_t code : codes) {
    std::string english = untouched;
    std::string chinese = untouched;
    bool named = false;
    try {
      named = transDefectEnumToString(options.config.c_str(), static_cast<PCBDefectType>(code),
                                      english, chinese);
    } catch (const nlohmann::json::exception& e) {
      std::cout.flush();
      std::cerr << "pcbnames: " << pcbnames::shownPath(options.config) << ": code " << code << ": "
                << e.what() << '\n';
      exitCode = kUsageOrFileError;
      continue;
    }
    if (!named && english == untouched && chinese == untouched) {
      // Every further call would fail alike, each with its own log entry.
      pcbtrans::ConfigFile file;
      std::error_code openError;
      pcbtrans::openConfigFile(options.config.c_str(), file, openError);
      reportOpenFailure(options.config, openError);
      return kUsageOrFileError;
    }
    if (!named) exitCode = std::max(exitCode, kSomeFellBack);
    std::cout << code << '\t' << pcbnames::visible(english) << '\t' << pcbnames::visible(chinese)
              << '\n';
  }
  return exitCode;
}

int runCheck(const Options& options) {
  auto text = readConfig(options.config);
  if (!text) return kUsageOrFileError;
  const pcbnames::CheckReport report = pcbnames::checkConfig(pcbnames::analyse(std::move(*text)));
  if (options.json) {
    pcbnames::printCheckJson(std::cout, options.config, report);
  } else {
    pcbnames::printCheck(std::cout, options.config, report);
  }
  const bool failed = report.errors > 0 || (options.strict && report.warnings > 0);
  return failed ? 1 : 0;
}

int runList(const Options& options) {
  auto text = readConfig(options.config);
  if (!text) return kUsageOrFileError;
  const pcbnames::Analysis analysis = pcbnames::analyse(std::move(*text));
  if (analysis.failure) {
    reportJsonFailure(options.config, *analysis.failure);
    return kUsageOrFileError;
  }
  const pcbnames::Node& root = analysis.located.root;
  if (root.kind != pcbnames::Kind::kObject) {
    // The same finding as check's, for the same exit code.
    for (const auto& diagnostic : pcbnames::checkConfig(analysis).diagnostics) {
      if (diagnostic.severity != pcbnames::Severity::kError) continue;
      std::cerr << "pcbnames: " << pcbnames::shownPath(options.config) << ":" << diagnostic.at.line
                << ":" << diagnostic.at.column << ": error: " << diagnostic.message << '\n';
    }
    return 1;
  }
  if (options.json) {
    pcbnames::printListJson(std::cout, options.config, analysis);
  } else {
    pcbnames::printList(std::cout, analysis);
  }
  return 0;
}

void addCodes(CLI::App& command, Options& options) {
  command
      .add_option("CODE", options.codes,
                  "codes to look up: decimal integers from -2147483648 to 2147483647, with an "
                  "optional sign; leading zeros are allowed")
      ->required();
}

// CLI11 reports an unknown first word only as a missing subcommand.
std::optional<std::string> unknownCommand(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return std::nullopt;
  const std::string word = argv[1];
  for (const char* command : kCommands) {
    if (word == command) return std::nullopt;
  }
  return word;
}

int run(int argc, char** argv) {
  CLI::App app{
      "Look PCB inspection status and defect codes up, and check defect configuration files."};
  app.set_version_flag("--version", std::string("pcbnames ") + PCBTRANS_VERSION);
  app.require_subcommand(1);
  Options options;

  CLI::App* status = app.add_subcommand("status", "names of inspection status codes");
  addCodes(*status, options);

  CLI::App* defect = app.add_subcommand(
      "defect",
      "names of defect codes from a configuration file; a file that cannot be opened is also "
      "logged to DebugMessage/Velquorin.log, as for every caller of the library");
  defect->add_option("CONFIG", options.config, "defect configuration file")->required();
  addCodes(*defect, options);

  CLI::App* check =
      app.add_subcommand("check", "find what makes lookups throw or silently fall back");
  check->add_option("CONFIG", options.config, "defect configuration file")->required();
  check->add_flag("--json", options.json, "print the findings as JSON");
  check->add_flag("--strict", options.strict, "count warnings as errors");

  CLI::App* list = app.add_subcommand("list", "every code that lookups answer, in numeric order");
  list->add_option("CONFIG", options.config, "defect configuration file")->required();
  list->add_flag("--json", options.json, "print the list as JSON");

  for (CLI::App* command : {status, defect, check, list}) {
    command->set_version_flag("--version", std::string("pcbnames ") + PCBTRANS_VERSION);
  }

  if (const auto word = unknownCommand(argc, argv)) {
    std::cerr << "pcbnames: unknown command " << pcbnames::quoted(*word)
              << "; the commands are status, defect, check and list (see pcbnames --help)\n";
    return kUsageOrFileError;
  }
  try {
    app.parse(argc, argv);
    if (*status) return runStatus(options);
    if (*defect) return runDefect(options);
    if (*check) return runCheck(options);
    return runList(options);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kUsageOrFileError;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The user's locale decides the character set of the library's second
  // attempt at a path, as in any caller that adopts it. No other thread runs.
  std::setlocale(LC_ALL, "");  // NOLINT(concurrency-mt-unsafe)
  pcbnames::StandardOutput output;
  int exitCode = kUsageOrFileError;
  try {
    if (auto arguments = pcbnames::commandLineArguments(argc, argv)) {
      pcbnames::ArgumentVector vector(std::move(*arguments));
      exitCode = run(vector.count(), vector.values());
    } else {
      std::cerr << "pcbnames: an argument is not valid Unicode\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "pcbnames: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "pcbnames: unexpected failure\n";
  }
  return output.finish(exitCode);
}
