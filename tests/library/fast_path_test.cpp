// The reading of the fast path: whole files into a padded buffer.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include <simdjson.h>

#include "defect/fast_path.h"

namespace {

// The bytes as the library's lookup fills them: up to size from source.
pcbtrans::PaddedBytes readPadded(std::streambuf& source, std::size_t size) {
  return pcbtrans::PaddedBytes::filledBy(size, [&source](char* buffer, std::size_t room) {
    const std::streamsize got = source.sgetn(buffer, static_cast<std::streamsize>(room));
    return got > 0 ? static_cast<std::size_t>(got) : std::size_t{0};
  });
}

TEST(PaddedBytes, ReadsTheSizeTakenAndPadsWithZeros) {
  const std::string text = std::string(100000, 'x') + "end";
  std::stringbuf source(text);
  const auto bytes = readPadded(source, text.size());
  ASSERT_EQ(bytes.size(), text.size());
  EXPECT_EQ(std::string(bytes.data(), bytes.size()), text);
  for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(bytes.data()[bytes.size() + i], '\0');
}

TEST(PaddedBytes, StopsWhereTheStreamEnds) {
  std::stringbuf shorter("{\"1\": {}}");
  EXPECT_EQ(readPadded(shorter, 4096).size(), 9u);
  std::stringbuf empty("");
  EXPECT_EQ(readPadded(empty, 0).size(), 0u);
}

TEST(FastLookup, AnswersWithTheJsonLibrarysExceptionsWhenItCannotAnswer) {
  const std::string text = R"({"1": {"cn": "短路", "en": 5}} trailing)";
  std::stringbuf source(text);
  const auto bytes = readPadded(source, text.size());
  std::string english = "kept", chinese = "kept";
  try {
    pcbtrans::lookupDefectBytes(bytes, 1, english, chinese);
    FAIL() << "no exception";
  } catch (const nlohmann::json::type_error& e) {
    EXPECT_STREQ(e.what(), "[json.exception.type_error.302] type must be string, but is number");
  }
  EXPECT_EQ(chinese, "短路");
  EXPECT_EQ(english, "kept");
}

// The run-time dispatch takes the best kernel that the processor supports (on
// Windows too, where the AVX2 kernel needs its aligned moves made unaligned).
TEST(FastLookup, RunsTheBestKernelThatTheProcessorSupports) {
  const simdjson::implementation* best = nullptr;
  for (const auto* candidate : simdjson::get_available_implementations()) {
    if (candidate->supported_by_runtime_system()) {
      best = candidate;
      break;
    }
  }
  ASSERT_NE(best, nullptr);
  const std::string active = simdjson::get_active_implementation()->name();
  std::cout << "simdjson kernel: " << active << '\n';
  EXPECT_EQ(active, best->name());
}

}  // namespace
