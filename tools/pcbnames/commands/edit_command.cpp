// pcbnames edit [--no-browser] [--port N] CONFIG: the file as a table in the
// browser, served on the loopback interface, checked as one types and saved
// by fix's safe replacement.
#include <iostream>
#include <memory>
#include <string>

#include "commands/command.h"
#include "commands/config_files.h"
#include "edit/edit_server.h"
#include "output/report_forms.h"
#include "reading/config_source.h"

namespace pcbnames {
namespace {

constexpr int kHighestPort = 65535;

class EditCommand final : public Command {
 public:
  EditCommand()
      : Command("edit",
                "edit the file's names as a table in the browser, checked as one types, saved "
                "with a backup",
                {"the editor stopped once its last page was closed, every edit saved",
                 "it stopped with edits not saved",
                 "the server could not start (no port to listen on)"}) {}

  void defineOptions(CLI::App& command) override {
    command
        .add_option("CONFIG", config_,
                    "the defect configuration file to edit; one that is not there is created, "
                    "as {}, on the first save")
        ->required();
    command.add_flag("--no-browser", noBrowser_, "print the editor's address, open no browser");
    command
        .add_option("--port", port_,
                    "listen on port N of 127.0.0.1 and ::1 (a free one where not given)")
        ->type_name("N")
        ->check(CLI::Range(1, kHighestPort).description(""));
  }

  int run() override {
    if (isStandardInput(config_)) {
      throw CLI::ValidationError(
          "edit saves to the file it opens: standard input cannot be edited");
    }
    // Read as fix reads it, here only to report a file that is there but
    // cannot be read; one that is not there is new.
    if (auto opened = openConfig(config_)) {
      if (auto read = readOriginal(*opened); !read) return notRead(read.error());
    } else if (opened.error().reason != std::errc::no_such_file_or_directory) {
      return notRead(opened.error());
    }
    edit::ServerOptions options;
    options.file = config_;
    options.port = port_;
    options.openBrowser = !noBrowser_;
    switch (edit::serveEditor(options, std::cout, std::cerr)) {
      case edit::EditorEnd::kAllSaved:
        return kExitSuccess;
      case edit::EditorEnd::kUnsaved:
        return kExitFound;
      case edit::EditorEnd::kNotStarted:
        break;
    }
    return kExitTrouble;
  }

 private:
  // Tells that the file is there but could not be opened or read, as every
  // command tells it.
  int notRead(const FileNotRead& error) const {
    reportNotRead(*reportFor(false, std::cout), config_, error);
    return kExitTrouble;
  }

  std::string config_;
  bool noBrowser_ = false;
  int port_ = 0;
};

}  // namespace

std::unique_ptr<Command> editCommand() {
  return std::make_unique<EditCommand>();
}

}  // namespace pcbnames
