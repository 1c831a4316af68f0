// Defect lookups on files of 10 to 10 000 entries: this library against the
// straightforward reading (stream extraction into a document, then the
// lookup), reading the bytes alone, and a bare SIMD parse; and the first two
// in turns with its baseline on the inputs of bench/irregular_inputs.h. Prints the ratios,
// the heap allocations of one library call and the page faults per call.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "irregular_inputs.h"
#include "pcbtrans.h"
#include "readings.h"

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

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Memory the allocator handed back to the system and took again shows up as
// page faults; they are counted around the timed loop.
class FaultCounter {
 public:
  explicit FaultCounter(benchmark::State& state) : state_(state), start_(minorFaults()) {}
  ~FaultCounter() {
    state_.counters["faults/call"] = benchmark::Counter(static_cast<double>(minorFaults() - start_),
                                                        benchmark::Counter::kAvgIterations);
  }
  FaultCounter(const FaultCounter&) = delete;
  FaultCounter& operator=(const FaultCounter&) = delete;

 private:
  benchmark::State& state_;
  long start_;
};

void library(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::string path = fileFor(entries);
  std::string english, chinese;
  {
    const FaultCounter faults(state);
    for (auto _ : state) {
      benchmark::DoNotOptimize(
          transDefectEnumToString(path.c_str(), middleCode(entries), english, chinese));
    }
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
  const FaultCounter faults(state);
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

// Opening the file through the stream that the library must use and reading
// it whole. Every exact call does at least this; the library also asks for
// the file's type and size.
void readBytes(benchmark::State& state) {
  const std::string path = fileFor(static_cast<int>(state.range(0)));
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    std::ifstream file(path);
    std::unique_ptr<char[]> bytes(new char[size + simdjson::SIMDJSON_PADDING]);
    benchmark::DoNotOptimize(file.rdbuf()->sgetn(bytes.get(), static_cast<std::streamsize>(size)));
  }
}

// The inputs of bench/irregular_inputs.h, with 16 MiB where an input takes a
// bulk size, each written once per process and removed at its end.
constexpr std::size_t kBulk = 16u << 20;

std::map<std::string, std::string> writtenFiles;

template <typename Text>
std::string writtenFile(const std::string& name, Text&& text) {
  const auto found = writtenFiles.find(name);
  if (found != writtenFiles.end()) return found->second;
  // The process's own name, as two runs at once must not remove each other's files.
  const auto path = std::filesystem::temp_directory_path() /
                    ("pcbtrans-bench-" + std::to_string(::getpid()) + "-" + name + ".json");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text();
  return writtenFiles[name] = path.string();
}

using Seconds = std::chrono::duration<double>;

Seconds wallTime() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

// The thread's CPU time, which the other work on a loaded machine does not
// add to.
Seconds threadTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return Seconds(static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9);
}

// The library's call on an input and its baseline, one of each per
// iteration in alternating order, so that both meet the same state of the
// machine. The iteration time is that of both, so that a slow baseline
// does not run for as many turns as a fast call fills; the counters give both
// times and their ratio, both taken by now.
void timeInTurns(benchmark::State& state, const std::string& path, int code,
                 const std::function<bool()>& baseline, Seconds (*now)() = wallTime) {
  std::string english, chinese;
  Seconds library{0}, other{0};
  bool libraryFirst = true;
  for (auto _ : state) {
    const Seconds start = now();
    Seconds middle{0};
    if (libraryFirst) {
      benchmark::DoNotOptimize(bench::libraryLookup(path, code, english, chinese));
      middle = now();
      benchmark::DoNotOptimize(baseline());
      library += middle - start;
      other += now() - middle;
    } else {
      benchmark::DoNotOptimize(baseline());
      middle = now();
      benchmark::DoNotOptimize(bench::libraryLookup(path, code, english, chinese));
      other += middle - start;
      library += now() - middle;
    }
    state.SetIterationTime((now() - start).count());
    libraryFirst = !libraryFirst;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["lib_us"] = library.count() * 1e6 / iterations;
  state.counters["base_us"] = other.count() * 1e6 / iterations;
  state.counters["ratio"] = library.count() / other.count();
  const long before = allocations.load();
  bench::libraryLookup(path, code, english, chinese);
  state.counters["allocs/call"] = static_cast<double>(allocations.load() - before);
}

// The baseline call of an input: the straightforward reading of path, the
// floor of path, or the library's call on twin.
std::function<bool()> baselineOf(bench::Baseline baseline, const std::string& path,
                                 const std::string& twin, int code) {
  switch (baseline) {
    case bench::Baseline::kStraightforward:
      return [path, code] {
        std::string english, chinese;
        return bench::straightforwardLookup(path, code, english, chinese);
      };
    case bench::Baseline::kFloor:
      return [path] { return bench::floorReading(path); };
    case bench::Baseline::kTwin:
      break;
  }
  return [twin, code] {
    std::string english, chinese;
    return bench::libraryLookup(twin, code, english, chinese);
  };
}

void inTurns(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const bench::Input input = bench::input(index);
  const int code = bench::inputCode(index);
  const std::string path = writtenFile("input-" + std::to_string(index),
                                       [index] { return bench::inputText(index, kBulk); });
  const std::string twin = input.baseline == bench::Baseline::kTwin
                               ? writtenFile("twin-" + std::to_string(index),
                                             [index] { return bench::twinText(index, kBulk); })
                               : std::string();
  timeInTurns(state, path, code, baselineOf(input.baseline, path, twin, code));
}

// The inputs timed at every size (bench::sizedInput), by the thread's CPU
// time; the twin of an early error is the ordinary file of its size.
void sizedInTurns(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const std::size_t size = bench::sizeOf(static_cast<int>(state.range(1)));
  const bench::Input input = bench::sizedInput(kind);
  const int code = bench::sizedCode(kind, size);
  const std::string path =
      writtenFile("sized-" + std::to_string(bench::textKindOf(kind)) + "-" + std::to_string(size),
                  [kind, size] { return bench::sizedText(kind, size); });
  const std::string twin =
      input.baseline == bench::Baseline::kTwin
          ? writtenFile(
                "sized-" + std::to_string(bench::kOrdinaryKind) + "-" + std::to_string(size),
                [size] { return bench::sizedText(bench::kOrdinaryKind, size); })
          : std::string();
  timeInTurns(state, path, code, baselineOf(input.baseline, path, twin, code), threadTime);
}

void simdParse(benchmark::State& state) {
  const std::string path = fileFor(static_cast<int>(state.range(0)));
  const simdjson::padded_string bytes = simdjson::padded_string::load(path);
  const FaultCounter faults(state);
  for (auto _ : state) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    benchmark::DoNotOptimize(parser.parse(bytes).get(root));
  }
}

// Records the time per iteration and the counters of every run for the ratio
// table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With --benchmark_repetitions the median, reported last, stands for the run.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.str();
      times_[name] = run.GetAdjustedRealTime();
      for (const auto& counter : run.counters) {
        counters_[name + " " + counter.first] = counter.second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // floor/straight is reading the bytes plus the bare parse: the least an
  // exact call can cost, against the straightforward reading.
  void printRatios() const {
    std::printf("\n%8s %13s %14s %14s %12s %12s %12s\n", "entries", "lib/straight", "lib/simdparse",
                "floor/straight", "allocs/call", "lib faults", "simd faults");
    for (const int size : kSizes) {
      const std::string suffix = "/" + std::to_string(size);
      const double lib = time("library" + suffix);
      if (lib == 0.0) continue;  // filtered out
      const double straight = time("straightforward" + suffix);
      const double simd = time("simdParse" + suffix);
      std::printf("%8d %13.3f %14.3f %14.3f %12.0f %12.1f %12.1f\n", size, lib / straight,
                  lib / simd, (time("readBytes" + suffix) + simd) / straight,
                  counter("library" + suffix, "allocs/call"),
                  counter("library" + suffix, "faults/call"),
                  counter("simdParse" + suffix, "faults/call"));
    }
    std::printf("\n%-34s %10s %12s %12s %8s %7s\n", "input (bulk 16 MiB)", "against", "library",
                "baseline", "ratio", "allocs");
    for (int index = 0; index < bench::kInputCount; ++index) {
      const std::string name = "inTurns/" + std::to_string(index) + "/manual_time";
      if (time(name) == 0.0) continue;  // filtered out
      const bench::Input input = bench::input(index);
      const char* against = input.baseline == bench::Baseline::kStraightforward ? "straight"
                            : input.baseline == bench::Baseline::kFloor         ? "floor"
                                                                                : "twin";
      std::printf("%-34s %10s %9.1f us %9.1f us %8.3f %7.0f\n", input.name, against,
                  counter(name, "lib_us"), counter(name, "base_us"), counter(name, "ratio"),
                  counter(name, "allocs/call"));
    }
    std::printf("\n%-36s %10s %10s %12s %12s %8s %7s\n", "input (thread CPU time)", "size",
                "against", "library", "baseline", "ratio", "allocs");
    for (int kind = 0; kind < bench::kSizedKindCount; ++kind) {
      for (int size = 0; size < bench::kSizeCount; ++size) {
        const std::string name =
            "sizedInTurns/" + std::to_string(kind) + "/" + std::to_string(size) + "/manual_time";
        if (time(name) == 0.0) continue;  // filtered out
        const bench::Input input = bench::sizedInput(kind);
        const char* against = input.baseline == bench::Baseline::kStraightforward ? "straight"
                              : input.baseline == bench::Baseline::kFloor         ? "floor"
                                                                                  : "twin";
        std::printf("%-36s %10zu %10s %9.1f us %9.1f us %8.3f %7.0f\n", input.name,
                    bench::sizeOf(size), against, counter(name, "lib_us"), counter(name, "base_us"),
                    counter(name, "ratio"), counter(name, "allocs/call"));
      }
    }
  }

 private:
  double time(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? 0.0 : found->second;
  }
  double counter(const std::string& name, const std::string& counterName) const {
    const auto found = counters_.find(name + " " + counterName);
    return found == counters_.end() ? -1.0 : found->second;
  }
  std::map<std::string, double> times_;
  std::map<std::string, double> counters_;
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
BENCHMARK(inTurns)->DenseRange(0, bench::kInputCount - 1)->UseManualTime();
BENCHMARK(sizedInTurns)
    ->ArgsProduct({benchmark::CreateDenseRange(0, bench::kSizedKindCount - 1, 1),
                   benchmark::CreateDenseRange(0, bench::kSizeCount - 1, 1)})
    ->UseManualTime();

// --host-heap runs everything in the heap of a process that has already held
// a camera frame, as the inspection application has: once glibc has returned
// a block of that size to the system, it keeps smaller freed memory instead
// of trimming its heap after every call.
void takeHostHeapFlag(int& argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    if (std::strcmp(argv[index], "--host-heap") != 0) continue;
    constexpr std::size_t kFrameBytes = 4096u * 2048u * 3u;
    void* volatile frame = std::malloc(kFrameBytes);
    if (frame != nullptr) std::memset(frame, 0, kFrameBytes);
    std::free(frame);
    for (int rest = index; rest + 1 < argc; ++rest) argv[rest] = argv[rest + 1];
    --argc;
    return;
  }
}

int main(int argc, char** argv) {
  takeHostHeapFlag(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  for (const auto& written : writtenFiles) std::filesystem::remove(written.second);
  benchmark::Shutdown();
  return 0;
}
