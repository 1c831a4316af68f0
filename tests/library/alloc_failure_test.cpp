// Every heap allocation of a call fails in turn. Each run must end in the
// normal answer or in std::bad_alloc reaching the caller, with the strings
// holding a prefix of the call's writes, and nothing may leak.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "pcbtrans.h"
#include "test_support.h"

namespace {

std::atomic<long> failCountdown{-1};  // -1: never fail
std::atomic<long> liveAllocations{0};
std::atomic<long> allAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (failCountdown.load() >= 0 && failCountdown.fetch_sub(1) == 0) throw std::bad_alloc();
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  ++liveAllocations;
  ++allAllocations;
  return memory;
}

void operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  --liveAllocations;
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  operator delete(memory);
}

namespace {

using testing_support::defect;
using testing_support::status;

enum class Target { kEnglish, kChinese };
struct Write {
  Target target;
  std::string text;
};

using Call = std::function<bool(std::string&, std::string&)>;

// Runs call with the n-th allocation failing, for n = 0, 1, ... until a run
// meets no failure. writes is the order of the writes of a normal run.
// Returns how many allocations failed in turn.
long failEachAllocationInTurn(const Call& call, const std::vector<Write>& writes, bool result,
                              const std::string& label) {
  const std::string earlierEnglish = "e";
  const std::string earlierChinese = "c";
  {
    // A first call settles what the runtime sets up lazily.
    std::string english, chinese;
    call(english, chinese);
  }
  SCOPED_TRACE(label);
  std::vector<long> leakedAt;
  leakedAt.reserve(1024);
  bool matchedAll = true;
  bool answersRight = true;
  long n = 0;
  for (;; ++n) {
    const long liveBefore = liveAllocations.load();
    bool threw = false;
    bool answer = false;
    bool failureMet = false;
    {
      std::string english = earlierEnglish;
      std::string chinese = earlierChinese;
      failCountdown = n;
      try {
        answer = call(english, chinese);
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      failureMet = failCountdown.load() < 0;
      failCountdown = -1;

      // The strings hold the first k writes: all of them after a normal run,
      // fewer after an exception (none where the call writes nothing).
      const std::size_t most = threw && !writes.empty() ? writes.size() - 1 : writes.size();
      const std::size_t least = threw ? 0 : writes.size();
      std::string expectEnglish = earlierEnglish;
      std::string expectChinese = earlierChinese;
      bool matched = false;
      for (std::size_t k = 0; k <= most && !matched; ++k) {
        if (k > 0) {
          (writes[k - 1].target == Target::kEnglish ? expectEnglish : expectChinese) =
              writes[k - 1].text;
        }
        matched = k >= least && english == expectEnglish && chinese == expectChinese;
      }
      // Checked without allocating, so that a failure report cannot pass for a leak.
      matchedAll = matchedAll && matched;
      answersRight = answersRight && (threw || answer == result);
    }
    if (liveAllocations.load() != liveBefore) leakedAt.push_back(n);
    if (!matchedAll || !answersRight) {
      ADD_FAILURE() << "strings or result wrong when allocation " << n << " failed";
      return n;
    }
    if (!failureMet) break;
    if (n > 100000) {
      ADD_FAILURE() << "no end to the allocations";
      break;
    }
  }
  EXPECT_TRUE(leakedAt.empty()) << "leaks when allocation " << ::testing::PrintToString(leakedAt)
                                << " failed";
  return n;
}

TEST(AllocationFailure, StatusFound) {
  const long failures = failEachAllocationInTurn(
      [](std::string& english, std::string& chinese) {
        return transPCBStatusEnumToString(status(-16), english, chinese);
      },
      {{Target::kEnglish, "OfflineDataInvalid"}, {Target::kChinese, "离线数据集无效"}}, true,
      "status -16");
  EXPECT_EQ(failures, 2);
}

TEST(AllocationFailure, StatusNotFound) {
  failEachAllocationInTurn(
      [](std::string& english, std::string& chinese) {
        return transPCBStatusEnumToString(status(99), english, chinese);
      },
      {{Target::kChinese, "未知状态码"}, {Target::kEnglish, "Unkonwn"}}, false, "status 99");
}

struct DefectCase {
  const char* label;
  const char* entry;
  std::vector<Write> writes;
  bool result;
};

class DefectAllocationTest : public ::testing::TestWithParam<DefectCase> {};

TEST_P(DefectAllocationTest, EveryAllocationFailsInTurn) {
  testing_support::ScratchDir dir;
  const std::string path = dir.write(
      "defects.json", std::string(R"({"1": {"cn": "x", "en": "y"}, )") + GetParam().entry + "}");
  const long failures = failEachAllocationInTurn(
      [&](std::string& english, std::string& chinese) {
        return transDefectEnumToString(path.c_str(), defect(3), english, chinese);
      },
      GetParam().writes, GetParam().result, GetParam().label);
  EXPECT_GE(failures, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DefectAllocationTest,
    ::testing::Values(
        DefectCase{
            "both names",
            R"("3": {"cn": "缺件缺件缺件缺件", "en": "Missing Component X"})",
            {{Target::kChinese, "缺件缺件缺件缺件"}, {Target::kEnglish, "Missing Component X"}},
            true},
        DefectCase{"only english",
                   R"("3": {"en": "Missing Component X"})",
                   {{Target::kEnglish, "Missing Component X"}, {Target::kChinese, "未配置缺陷名"}},
                   false},
        DefectCase{"no entry",
                   R"("4": {})",
                   {{Target::kChinese, "未配置缺陷名"}, {Target::kEnglish, "Unkonwn"}},
                   false}),
    [](const ::testing::TestParamInfo<DefectCase>& info) {
      std::string name = info.param.label;
      for (char& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

TEST(AllocationFailure, OpenFailureLogs) {
  const long failures = failEachAllocationInTurn(
      [](std::string& english, std::string& chinese) {
        return transDefectEnumToString("no-such-folder/defects.json", defect(3), english, chinese);
      },
      {}, false, "open failure");
  EXPECT_GE(failures, 3);
}

#ifdef PCBTRANS_FAST_PATH
// A call asks the heap for the stream's buffer, the bytes read and the SIMD
// parser's six blocks, whatever the size of the file: a file larger than
// 256 KiB, read in parts, is read into one buffer of its size, as a smaller
// one read whole is. The names here fit in the strings themselves.
TEST(AllocationCount, DoesNotGrowWithTheFile) {
  testing_support::ScratchDir dir;
  const auto countFor = [&](int entries) {
    std::string content = "{";
    for (int code = 0; code < entries; ++code) {
      content += (code > 0 ? ",\"" : "\"") + std::to_string(code) +
                 "\": {\"cn\": \"缺陷名称\", \"en\": \"Defect name\"}";
    }
    const std::string path = dir.write("defects.json", content + "}");
    std::string english, chinese;
    transDefectEnumToString(path.c_str(), defect(5), english, chinese);
    const long before = allAllocations.load();
    transDefectEnumToString(path.c_str(), defect(5), english, chinese);
    return allAllocations.load() - before;
  };
  // 3000 entries are read whole at once; 10 000 (about 500 KB) and 40 000
  // (2 MB) in parts, into one buffer of the file's size.
  const long small = countFor(10);
  for (const int entries : {3000, 10000, 40000}) {
    EXPECT_EQ(countFor(entries), small) << entries << " entries";
  }
#ifndef PCBTRANS_PORTABLE_READ
  EXPECT_LE(small, 8);
#endif
}
#endif

}  // namespace
