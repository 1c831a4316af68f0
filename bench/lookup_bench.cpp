// Defect lookups on files of 10 to 10 000 entries: this library against the
// straightforward reading (stream extraction into a document, then the
// lookup), reading the bytes alone, and a bare SIMD parse. Prints the ratios
// and the heap allocations of one library call at the end.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pcbtrans.h"

namespace {

std::atomic<long> allocations{0};

const int kSizes[] = {10, 100, 1000, 10000};

std::string fileFor(int entries) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("pcbtrans-bench-" + std::to_string(entries) + ".json");
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    out << "{\n";
    for (int code = 0; code < entries; ++code) {
      out << "  \"" << code << "\": {\"cn\": \"缺陷类型名称" << code
          << "\", \"en\": \"Defect type with a longer name " << code
          << "\", \"level\": " << code % 7 << "}" << (code + 1 < entries ? ",\n" : "\n");
    }
    out << "}\n";
  }
  return path.string();
}

PCBDefectType middleCode(int entries) {
  return static_cast<PCBDefectType>(entries / 2);
}

void library(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::string path = fileFor(entries);
  std::string english, chinese;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        transDefectEnumToString(path.c_str(), middleCode(entries), english, chinese));
  }
  const long before = allocations.load();
  transDefectEnumToString(path.c_str(), middleCode(entries), english, chinese);
  state.counters["allocs/call"] = static_cast<double>(allocations.load() - before);
}

void straightforward(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::string path = fileFor(entries);
  const std::string key = std::to_string(entries / 2);
  std::string english, chinese;
  for (auto _ : state) {
    std::ifstream file(path);
    nlohmann::json document;
    file >> document;
    file.close();
    const auto& entry = document.at(key);
    chinese = entry.at("cn").get<std::string>();
    english = entry.at("en").get<std::string>();
    benchmark::DoNotOptimize(english);
  }
}

void readBytes(benchmark::State& state) {
  const std::string path = fileFor(static_cast<int>(state.range(0)));
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    std::ifstream file(path);
    std::unique_ptr<char[]> bytes(new char[size]);
    benchmark::DoNotOptimize(file.rdbuf()->sgetn(bytes.get(), static_cast<std::streamsize>(size)));
  }
}

void simdParse(benchmark::State& state) {
  const std::string path = fileFor(static_cast<int>(state.range(0)));
  const simdjson::padded_string bytes = simdjson::padded_string::load(path);
  for (auto _ : state) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    benchmark::DoNotOptimize(parser.parse(bytes).get(root));
  }
}

// Records the time per iteration of every run for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      if (run.counters.count("allocs/call") != 0) {
        allocs_[run.benchmark_name()] = run.counters.at("allocs/call").value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printRatios() const {
    std::printf("\n%8s %14s %14s %14s %12s\n", "entries", "lib/straight", "lib/simdparse",
                "lib/readbytes", "allocs/call");
    for (const int size : kSizes) {
      const std::string suffix = "/" + std::to_string(size);
      const double lib = time("library" + suffix);
      std::printf("%8d %14.3f %14.3f %14.3f %12.0f\n", size, lib / time("straightforward" + suffix),
                  lib / time("simdParse" + suffix), lib / time("readBytes" + suffix),
                  allocs_.count("library" + suffix) ? allocs_.at("library" + suffix) : -1.0);
    }
  }

 private:
  double time(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? 0.0 : found->second;
  }
  std::map<std::string, double> times_;
  std::map<std::string, double> allocs_;
};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

BENCHMARK(library)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(straightforward)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(readBytes)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(simdParse)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
