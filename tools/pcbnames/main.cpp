// pcbnames: looks status and defect codes up through the pcbtrans library and
// checks defect configuration files for the traps that silently change names.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis.h"
#include "check.h"
#include "codes.h"
#include "output.h"
#include "pcbtrans.h"

namespace {

constexpr int kAllNamed = 0;
constexpr int kSomeFellBack = 1;
constexpr int kUsageOrFileError = 2;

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
      throw CLI::ValidationError("CODE", "'" + text + "' is not a 32-bit integer");
    }
    codes.push_back(*code);
  }
  return codes;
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
      std::cerr << "pcbnames: " << options.config << ": code " << code << ": " << e.what() << '\n';
      return kUsageOrFileError;
    }
    if (!named && english == untouched && chinese == untouched) {
      std::cerr << "pcbnames: cannot open " << options.config << '\n';
      return kUsageOrFileError;
    }
    if (!named) exitCode = kSomeFellBack;
    std::cout << code << '\t' << english << '\t' << chinese << '\n';
  }
  return exitCode;
}

std::optional<std::string> readConfig(const std::string& path) {
  std::error_code error;
  std::ifstream file;
  if (!std::filesystem::is_directory(path, error)) file.open(path);
  if (!file.is_open()) {
    std::cerr << "pcbnames: cannot read " << path << '\n';
    return std::nullopt;
  }
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) {
    std::cerr << "pcbnames: cannot read " << path << '\n';
    return std::nullopt;
  }
  return bytes;
}

int runCheck(const Options& options) {
  const auto bytes = readConfig(options.config);
  if (!bytes) return kUsageOrFileError;
  const pcbnames::CheckReport report = pcbnames::checkConfig(pcbnames::analyse(*bytes));
  if (options.json) {
    pcbnames::printCheckJson(std::cout, options.config, report);
  } else {
    pcbnames::printCheck(std::cout, options.config, report);
  }
  const bool failed = report.errors > 0 || (options.strict && report.warnings > 0);
  return failed ? 1 : 0;
}

int runList(const Options& options) {
  const auto bytes = readConfig(options.config);
  if (!bytes) return kUsageOrFileError;
  const pcbnames::Analysis analysis = pcbnames::analyse(*bytes);
  if (analysis.failure) {
    std::cerr << "pcbnames: " << options.config << ": " << analysis.failure->message << '\n';
    return kUsageOrFileError;
  }
  if (options.json) {
    pcbnames::printListJson(std::cout, options.config, analysis);
  } else {
    pcbnames::printList(std::cout, analysis);
  }
  return 0;
}

void addCodes(CLI::App& command, Options& options) {
  command.add_option("CODE", options.codes, "codes to look up (32-bit integers)")->required();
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
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "pcbnames: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "pcbnames: unexpected failure\n";
  }
  return kUsageOrFileError;
}
