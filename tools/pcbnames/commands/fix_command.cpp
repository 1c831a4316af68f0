// pcbnames fix [--dry-run] [--json] [--from-encoding NAME]
// [-o OUT | --in-place [--backup SUFFIX]] CONFIG: repairs what check finds
// that has one meaning, keeps every other byte, and shows the answers that
// change by the library's own lookups of the file and of the repaired one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "commands/answer_comparison.h"
#include "commands/command.h"
#include "commands/config_files.h"
#include "output/messages.h"
#include "output/report.h"
#include "output/report_forms.h"
#include "reading/config_source.h"
#include "reencoding/encoding_names.h"
#include "repairs/repair_planner.h"
#include "text/display.h"
#include "writing/file_replacement.h"

namespace pcbnames {
namespace {

std::filesystem::path pathOf(const std::string& utf8) {
  return std::filesystem::u8path(utf8);
}

// Whether two paths name one file: the same name, or another name of it (a
// link, another spelling).
bool namesTheSameFile(const std::string& one, const std::string& other) {
  if (one == other) return true;
  std::error_code error;
  return std::filesystem::equivalent(pathOf(one), pathOf(other), error);
}

// Throws the usage error of option where path names something that a
// repaired file must not replace: a device, a folder, or a symbolic link,
// which would be replaced itself rather than the file it names (/dev/stdout
// is one). A file not there yet is new, or reported when it is read.
void refuseToReplace(const char* option, const std::string& path) {
  std::error_code error;
  switch (std::filesystem::symlink_status(pathOf(path), error).type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular:
      return;
    case std::filesystem::file_type::symlink:
      throw CLI::ValidationError(option,
                                 shownPath(path) +
                                     " is a symbolic link: fix would replace the link, not the "
                                     "file it names; name that file");
    default:
      throw CLI::ValidationError(
          option, shownPath(path) +
                      " is not a regular file; fix writes a new file, or replaces a regular one");
  }
}

// Throws the usage error of option where the file at path has other names
// (hard links): a rename gives the repaired bytes to this name alone, and the
// others would keep the old ones unseen. Refused, as rsync and editors that
// save by renaming would break the link silently; the technician chooses.
void refuseOtherNames(const char* option, const std::string& path) {
  std::error_code error;
  const std::uintmax_t names = std::filesystem::hard_link_count(pathOf(path), error);
  if (error || names <= 1) return;
  throw CLI::ValidationError(
      option, shownPath(path) + " has " + std::to_string(names - 1) +
                  (names == 2 ? " other name" : " other names") +
                  " (hard links), which would keep the old bytes; write the repair with -o "
                  "and copy it over the file, or remove its other names first");
}

// Names the temporary files beside path that an earlier fix, stopped where
// nothing could clean up after it (kill -9, a crash), left; fix itself never
// reads nor removes them.
void noteLeftTemporaryFiles(const std::string& path) {
  for (const std::string& left : temporaryFilesLeftFor(path)) {
    std::cerr << "pcbnames: note: " << shownPath(left) << " was left by an earlier fix of "
              << shownPath(path)
              << " that was stopped; see that it holds nothing you need, and remove it\n";
  }
}

// Who owns the file at path now, where that is not who owned the file it
// replaced: only a privileged process may give a file away, so a user who
// may write the folder but does not own the file becomes its owner.
std::optional<OwnerChange> ownerChange(const std::string& path, const std::string& ownerBefore) {
  std::string ownerAfter = ownerOf(path);
  if (ownerBefore.empty() || ownerAfter.empty() || ownerAfter == ownerBefore) return std::nullopt;
  return OwnerChange{std::move(ownerAfter), ownerBefore};
}

// Says on standard error that the file was written, where the report that
// would have said so could not be: a script must not take a lost report for
// a file left as it was.
void noteWrittenDespiteLostReport(const std::string& path, const std::string* backup) {
  std::cout.flush();
  if (std::cout.good()) return;
  std::cerr << "pcbnames: " << shownPath(path)
            << (backup != nullptr
                    ? " was replaced all the same; the original is kept as " + shownPath(*backup)
                    : std::string(" was written all the same"))
            << '\n';
}

// Throws the usage error of -o OUT where it names the file being repaired.
void refuseTheFileAsOutput(const std::string& output, const std::string& path) {
  if (namesTheSameFile(output, path)) {
    throw CLI::ValidationError(
        "--output",
        shownPath(output) + " is the file being repaired; --in-place replaces it, with a backup");
  }
}

// The encodings that --from-encoding takes, as a refusal names them.
std::string acceptedEncodings() {
  std::string text;
  const auto names = acceptedEncodingNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += std::string(i == 0                  ? ""
                        : i + 1 == names.size() ? " and "
                                                : ", ") +
            std::string(names[i]);
  }
  return text;
}

class FixCommand final : public Command {
 public:
  FixCommand()
      : Command("fix",
                "repair what check finds that has one meaning: keys, repeats, look-alike member "
                "names, the encoding",
                {"everything found repaired, or nothing to repair",
                 "something left as it was (a conflict, an encoding not certain)",
                 "the file not opened or not read, or the repaired file not written"}) {}

  void defineOptions(CLI::App& command) override {
    command.add_option("CONFIG", config_, "the defect configuration file to repair")->required();
    command
        .add_option("-o,--output", output_,
                    "write the repaired file to OUT, in a temporary file renamed to OUT "
                    "once it is on the disk; never CONFIG itself")
        ->type_name("OUT");
    command.add_flag(
        "--in-place", inPlace_,
        "replace CONFIG with the repaired file, the original kept under its backup name, unless "
        "CONFIG changed since it was read");
    backupOption_ =
        command.add_option("--backup", backup_, "with --in-place: the backup name's suffix (.bak)")
            ->type_name("SUFFIX");
    command.add_flag("--dry-run", dryRun_,
                     "show the repairs and the answers they change, and write nothing (what fix "
                     "does without -o or --in-place too)");
    command
        .add_option("--from-encoding", encoding_,
                    "the encoding of a file that is not UTF-8, where check cannot tell it: "
                    "utf-16, utf-16le, utf-16be, utf-32, utf-32le, utf-32be, gb18030 or gbk")
        ->type_name("NAME");
    command.add_flag("--json", json_, "print the repairs and the answers as JSON");
    // Once the command line is parsed, as a part of its parse.
    command.callback([this] { checkRules(); });
  }

  int run() override {
    const bool fromStandardInput = isStandardInput(config_);
    const std::unique_ptr<Report> report = reportFor(json_, std::cout);
    auto opened = openConfig(config_);
    auto read = opened ? readOriginal(*opened) : fail(opened.error());
    if (!read) {
      reportNotRead(*report, config_, read.error());
      return kExitTrouble;
    }
    // The file that opened is the one replaced: the library's second attempt
    // may have opened it by another name than the one given.
    const std::string& name = opened->name;
    if (name != config_) {
      if (!output_.empty() && !fromStandardInput) refuseTheFileAsOutput(output_, name);
      if (inPlace_) refuseToReplace("--in-place", name);
      if (inPlace_) refuseOtherNames("--in-place", name);
    }
    if (!fromStandardInput) noteLeftTemporaryFiles(name);
    if (!output_.empty()) noteLeftTemporaryFiles(output_);
    OriginalFile& original = *read;
    if (inPlace_ && !original.regular) {
      messages::notReplaceable(config_);
      return kExitTrouble;
    }

    RepairPlan plan = planEdits(original.bytes, named_);
    FixOutcome outcome;
    outcome.file = config_;
    outcome.changed = plan.changed;
    outcome.dryRun = dryRun_;
    if (inPlace_) {
      outcome.output = config_;
      outcome.backup = config_ + backup_;
    } else if (!output_.empty()) {
      outcome.output = output_;
    }
    const int exitCode = plan.leftCount() > 0 ? kExitFound : kExitSuccess;
    if (!plan.changed) {
      outcome.unrepaired = plan.unrepaired;
      outcome.repairs = std::move(plan.repairs);
      report->fixed(outcome);
      return exitCode;
    }

    // The answers that change, as diff compares them. Each text is held once
    // where it can be: the bytes read are let go where the file's reading
    // holds them all, and that reading's bytes stand for them; the file's
    // answers are kept, its places let go before and its reading after the
    // repaired text is made from it (its bytes kept where the file is
    // replaced, which compares them); and the repaired text is let go where
    // its reading holds it all.
    std::vector<std::int32_t> codes = plan.codesOfEither();
    const bool readingHoldsAll = plan.before.text().size() == original.bytes.size();
    if (readingHoldsAll) std::string().swap(original.bytes);
    plan.before.entries = EntryPlaces();
    plan.before.root = LocatedRoot();
    const KeptSide before =
        keptSideOf(DiffSide{config_, "OLD", "old"}, plan.before, std::move(codes));
    applyRepairs(plan, readingHoldsAll ? plan.before.text() : std::string_view(original.bytes));
    pcbtrans::ConfigBytes readBytes;
    if (inPlace_ && readingHoldsAll) readBytes = std::move(plan.before.bytes);
    plan.before = Analysis();
    if (!inPlace_) std::string().swap(original.bytes);
    const std::string_view bytesRead = readingHoldsAll ? readBytes.text() : original.bytes;
    checkRepairs(plan);
    if (plan.after.text().size() == plan.repaired.size()) std::string().swap(plan.repaired);
    if (!plan.unheld.empty()) {
      messages::repairWouldNotHold(config_, plan.unheld.front());
      return kExitTrouble;
    }
    outcome.unrepaired = plan.unrepaired;
    ComparedSide after = comparedSide(DiffSide{outcome.output.value_or(config_), "NEW", "new"},
                                      std::move(plan.after));
    compareAnswers(before, after, outcome.diff, [&outcome](AnswerChange&& change) {
      outcome.changes.push_back(std::move(change));
    });
    outcome.before = &before.side;
    outcome.after = &after.side;
    const std::string_view repairedText =
        plan.repaired.empty() ? after.analysis.text() : std::string_view(plan.repaired);

    bool failed = false;
    if (outcome.output && !dryRun_) {
      const std::string& path = inPlace_ ? name : *outcome.output;
      const std::string ownerBefore = ownerOf(path);
      failed = !writeOrReplace(bytesRead, repairedText, path);
      outcome.written = !failed;
      if (outcome.written) outcome.owner = ownerChange(path, ownerBefore);
    }
    outcome.repairs = std::move(plan.repairs);
    report->fixed(outcome);
    if (outcome.written) {
      const std::string backup = name + backup_;
      noteWrittenDespiteLostReport(inPlace_ ? name : *outcome.output, inPlace_ ? &backup : nullptr);
    }
    return failed ? kExitTrouble : exitCode;
  }

 private:
  // The rules of the options that the parser cannot state itself, each
  // refusal in words that say why, in this order.
  void checkRules() {
    if (!encoding_.empty()) {
      named_ = encodingNamed(encoding_);
      if (!named_) {
        const std::string refusal = " is no encoding that fix converts; it takes ";
        throw CLI::ValidationError("--from-encoding",
                                   pcbnames::quoted(encoding_) + refusal + acceptedEncodings());
      }
    }
    if (!output_.empty() && inPlace_) {
      throw CLI::ValidationError(
          "--output excludes --in-place: the repaired file goes to OUT or replaces CONFIG, not "
          "both");
    }
    if (backupOption_->count() > 0 && !inPlace_) {
      throw CLI::ValidationError(
          "--backup needs --in-place: only a file replaced in place keeps a backup");
    }
    if (backup_.empty()) {
      throw CLI::ValidationError(
          "--backup", "the backup's suffix is empty: the backup would take the file's own name");
    }
    if (output_ == "-") {
      throw CLI::ValidationError(
          "--output - would take standard output, where fix reports; ./- names a file called -");
    }
    const bool fromStandardInput = isStandardInput(config_);
    if (inPlace_ && fromStandardInput) {
      throw CLI::ValidationError(
          "--in-place cannot replace standard input; -o OUT writes the repaired file");
    }
    if (!output_.empty() && !fromStandardInput) refuseTheFileAsOutput(output_, config_);
    if (!output_.empty()) refuseToReplace("--output", output_);
    if (inPlace_) refuseToReplace("--in-place", config_);
    if (!output_.empty()) refuseOtherNames("--output", output_);
    if (inPlace_) refuseOtherNames("--in-place", config_);
  }

  // Writes the repaired bytes where they go; on a failure says what failed
  // and what became of the original.
  bool writeOrReplace(std::string_view read, std::string_view repaired,
                      const std::string& path) const {
    if (!inPlace_) {
      const auto written = writeFile(path, repaired);
      if (!written) messages::notWritten(path, written.error(), nullptr, false);
      return written.hasValue();
    }
    const std::string backup = path + backup_;
    std::error_code error;
    const bool backupThere = std::filesystem::exists(pathOf(backup), error);
    const auto replaced = replaceInPlace(path, read, repaired, backup_);
    if (replaced) return true;
    // A backup made stays only where the rename was reported failed and the
    // original is no longer under its name.
    const WritingFailure& failure = replaced.error();
    const bool kept = failure.step == WritingStep::kRename && !backupThere &&
                      std::filesystem::exists(pathOf(backup), error);
    messages::notWritten(path, failure, &backup, kept);
    return false;
  }

  std::string config_;
  std::string output_;
  bool inPlace_ = false;
  std::string backup_ = ".bak";
  const CLI::Option* backupOption_ = nullptr;
  bool dryRun_ = false;
  std::string encoding_;
  std::optional<SourceEncoding> named_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> fixCommand() {
  return std::make_unique<FixCommand>();
}

}  // namespace pcbnames
