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
#include "defect/config_bytes.h"
#include "diff.h"
#include "display.h"
#include "output.h"
#include "pcbtrans.h"
#include "standard_output.h"
#include "support/config_file.h"

namespace {

constexpr int kAllNamed = 0;
constexpr int kSomeFellBack = 1;
constexpr int kUsageOrFileError = 2;

constexpr const char* kCommands[] = {"status", "defect", "check", "list", "diff"};

constexpr const char* kCheckedFiles =
    "defect configuration files, checked in turn: a summary for each and, for several, a total; "
    "the exit status is the worst";
constexpr const char* kListedFiles =
    "defect configuration files, listed in turn, each line after the file's name where there "
    "are several; the exit status is the worst";
constexpr const char* kEndOfOptions =
    "-- ends the options: every argument after it is a file or a code, even one that starts "
    "with -, as in: pcbnames check -- -old.json";

struct Options {
  std::vector<std::string> codes;
  std::string config;                // of defect
  std::vector<std::string> configs;  // of check and list
  bool json = false;
  bool strict = false;
  bool explain = false;  // of diff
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

// Answers one code as lookup does, through the library; prints its names or
// reports its exception. Returns the code's exit status and whether the file
// could be opened (the names were written).
struct CodeAnswer {
  int exitCode = kAllNamed;
  bool opened = true;
};

template <typename Lookup>
CodeAnswer answerCode(const std::string& path, std::int32_t code, Lookup&& lookup) {
  // No configured name and no fallback text is ill-formed UTF-8, so a string
  // that still holds this after the call was not written.
  const std::string untouched = "\xFF";
  std::string english = untouched;
  std::string chinese = untouched;
  bool named = false;
  try {
    named = lookup(code, english, chinese);
  } catch (const nlohmann::json::exception& e) {
    std::cout.flush();
    std::cerr << "pcbnames: " << pcbnames::shownPath(path) << ": code " << code << ": " << e.what()
              << '\n';
    return {kUsageOrFileError, true};
  }
  if (!named && english == untouched && chinese == untouched) return {kUsageOrFileError, false};
  std::cout << code << '\t' << pcbnames::visible(english) << '\t' << pcbnames::visible(chinese)
            << '\n';
  return {named ? kAllNamed : kSomeFellBack, true};
}

// A file that can be read only once (a pipe, a device) is read once, as far
// as a lookup reads it, and every code is answered from those bytes by the
// library's own lookup; nullopt for any other file, which every call opens
// anew.
std::optional<pcbtrans::ConfigBytes> readOnce(const std::string& path) {
  pcbtrans::ConfigFile file;
  std::error_code openError;
  if (!pcbtrans::openConfigFile(path.c_str(), file, openError) || file.regular) {
    return std::nullopt;
  }
  return pcbtrans::ConfigBytes::ofStream(file.stream);
}

// Every code is answered, in order; the exit code is the worst outcome.
int runDefect(const Options& options) {
  const std::vector<std::int32_t> codes = parseCodes(options.codes);
  const std::optional<pcbtrans::ConfigBytes> once = readOnce(options.config);
  int exitCode = kAllNamed;
  for (const std::int32_t code : codes) {
    const CodeAnswer answer =
        once ? answerCode(options.config, code,
                          [&once](std::int32_t c, std::string& english, std::string& chinese) {
                            return once->lookup(c, english, chinese);
                          })
             : answerCode(options.config, code,
                          [&options](std::int32_t c, std::string& english, std::string& chinese) {
                            return transDefectEnumToString(options.config.c_str(),
                                                           static_cast<PCBDefectType>(c), english,
                                                           chinese);
                          });
    if (!answer.opened) {
      // Every further call would fail alike, each with its own log entry.
      pcbtrans::ConfigFile file;
      std::error_code openError;
      pcbtrans::openConfigFile(options.config.c_str(), file, openError);
      reportOpenFailure(options.config, openError);
      return kUsageOrFileError;
    }
    exitCode = std::max(exitCode, answer.exitCode);
  }
  return exitCode;
}

// The files of check and list in turn, each read, analysed and printed before
// the next is read; a file that cannot be read is reported and the others
// still run. Returns the worst exit status.
template <typename Each>
int forEachFile(const Options& options, Each&& each) {
  int exitCode = kAllNamed;
  for (const std::string& path : options.configs) {
    auto text = readConfig(path);
    const int status = text ? each(path, pcbnames::analyse(std::move(*text))) : kUsageOrFileError;
    exitCode = std::max(exitCode, status);
  }
  return exitCode;
}

// Several files in JSON: one object whose "files" array holds each file's.
void beginFiles(pcbnames::JsonWriter& json) {
  json.beginObject();
  json.key("files");
  json.beginArray();
}

int runCheck(const Options& options) {
  const bool several = options.configs.size() > 1;
  pcbnames::JsonWriter json(std::cout);
  if (options.json && several) beginFiles(json);
  pcbnames::CheckTotals total;
  std::size_t checked = 0;
  const int exitCode =
      forEachFile(options, [&](const std::string& path, const pcbnames::Analysis& analysis) {
        const pcbnames::CheckCounts report = options.json
                                                 ? pcbnames::printCheckJson(json, path, analysis)
                                                 : pcbnames::printCheck(std::cout, path, analysis);
        total.add(report);
        ++checked;
        const bool failed = report.errors > 0 || (options.strict && report.warnings > 0);
        return failed ? kSomeFellBack : kAllNamed;
      });
  if (options.json && several) {
    json.endArray();
    pcbnames::printCheckTotalJson(json, total);
    json.endObject();
  } else if (several) {
    pcbnames::printCheckTotal(std::cout, checked, total);
  }
  return exitCode;
}

int listOne(const Options& options, pcbnames::JsonWriter& json, const std::string& path,
            const pcbnames::Analysis& analysis) {
  if (analysis.failure) {
    reportJsonFailure(path, *analysis.failure);
    return kUsageOrFileError;
  }
  if (analysis.root.kind != pcbnames::Kind::kObject) {
    // The same finding as check's, for the same exit code.
    for (const auto& diagnostic : pcbnames::checkConfig(analysis).diagnostics) {
      if (diagnostic.severity != pcbnames::Severity::kError) continue;
      std::cerr << "pcbnames: " << pcbnames::shownPath(path) << ":" << diagnostic.at.line << ":"
                << diagnostic.at.column << ": error: " << diagnostic.message << '\n';
    }
    return kSomeFellBack;
  }
  if (options.json) {
    pcbnames::printListJson(json, path, analysis);
  } else {
    pcbnames::printList(std::cout, analysis, options.configs.size() > 1 ? path + ":" : "");
  }
  return kAllNamed;
}

int runList(const Options& options) {
  const bool several = options.configs.size() > 1;
  pcbnames::JsonWriter json(std::cout);
  if (options.json && several) beginFiles(json);
  const int exitCode =
      forEachFile(options, [&](const std::string& path, const pcbnames::Analysis& analysis) {
        return listOne(options, json, path, analysis);
      });
  if (options.json && several) {
    json.endArray();
    json.endObject();
  }
  return exitCode;
}

// Each file is read once; one that cannot be opened or read is trouble.
int runDiff(const Options& options) {
  const pcbnames::DiffOptions diff{parseCodes(options.codes), options.json, options.explain};
  auto before = readConfig(options.configs[0]);
  auto after = readConfig(options.configs[1]);
  if (!before || !after) return kUsageOrFileError;
  return pcbnames::printDiff(std::cout, {options.configs[0], std::move(*before)},
                             {options.configs[1], std::move(*after)}, diff);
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
  check->add_option("CONFIG", options.configs, kCheckedFiles)->required();
  check->add_flag("--json", options.json, "print the findings as JSON");
  check->add_flag("--strict", options.strict, "count warnings as errors");

  CLI::App* list = app.add_subcommand("list", "every code that lookups answer, in numeric order");
  list->add_option("CONFIG", options.configs, kListedFiles)->required();
  list->add_flag("--json", options.json, "print the list as JSON");

  CLI::App* diff = app.add_subcommand(
      "diff",
      "the codes whose answers differ between two configuration files; exit status 0 "
      "when none does, 1 when some do, 2 when a file cannot be opened or read");
  diff->add_option("OLD NEW", options.configs, "the configuration file in use, then the new one")
      ->required()
      ->expected(2);
  diff->add_option("--code", options.codes, "a code to compare besides those the files name")
      ->allow_extra_args(false);
  diff->add_flag("--json", options.json, "print the differences as JSON");
  diff->add_flag("--explain", options.explain,
                 "name, under each code, the findings of check that concern it");

  for (CLI::App* command : {status, defect, check, list, diff}) {
    command->set_version_flag("--version", std::string("pcbnames ") + PCBTRANS_VERSION);
    command->footer(kEndOfOptions);
  }
  app.footer(kEndOfOptions);
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return std::string("pcbnames: ") + error.what() +
           "\npcbnames: see pcbnames --help, or pcbnames COMMAND --help\n";
  });

  if (const auto word = unknownCommand(argc, argv)) {
    std::cerr << "pcbnames: unknown command " << pcbnames::quoted(*word)
              << "; the commands are status, defect, check, list and diff (see pcbnames --help)\n";
    return kUsageOrFileError;
  }
  try {
    app.parse(argc, argv);
    if (*status) return runStatus(options);
    if (*defect) return runDefect(options);
    if (*check) return runCheck(options);
    if (*diff) return runDiff(options);
    return runList(options);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    for (const CLI::App* command : {status, defect, check, list, diff}) {
      for (const std::string& word : command->remaining()) {
        if (word.size() > 1 && word[0] == '-') {
          std::cerr << "pcbnames: unknown option " << pcbnames::quoted(word)
                    << "; a file name or code that starts with - goes after --\n";
        }
      }
    }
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
