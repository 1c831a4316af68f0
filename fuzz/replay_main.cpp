// Replays inputs through the differential fuzz target without libFuzzer, for
// platforms that lack it (the Windows build under Wine): every file named,
// and every file in the folders named, goes through LLVMFuzzerTestOneInput,
// which aborts on any difference between the readings.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The input being replayed, for the message when the target aborts.
char currentInput[4096];

extern "C" void reportAbort(int) {
  std::fputs("differential_replay: difference on ", stderr);
  std::fputs(currentInput, stderr);
  std::fputs("\n", stderr);
  std::_Exit(1);
}

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& name) {
  std::vector<std::filesystem::path> inputs;
  std::error_code error;
  if (!std::filesystem::is_directory(name, error)) return {name};
  for (const auto& item : std::filesystem::recursive_directory_iterator(name, error)) {
    if (item.is_regular_file(error)) inputs.push_back(item.path());
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGABRT, reportAbort);
  std::size_t replayed = 0;
  for (int index = 1; index < argc; ++index) {
    for (const auto& input : inputsOf(argv[index])) {
      std::ifstream file(input, std::ios::binary);
      if (!file) {
        std::cerr << "differential_replay: cannot read " << input << '\n';
        return 2;
      }
      const std::string bytes{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
      std::snprintf(currentInput, sizeof currentInput, "%s", input.string().c_str());
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::cout << "differential_replay: " << replayed << " inputs, no difference\n";
  return 0;
}
