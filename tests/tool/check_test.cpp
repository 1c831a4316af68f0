// pcbnames check: the findings of each trap, at its place, and nothing else.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "analysis.h"
#include "check.h"
#include "trap_cases.h"

namespace {

using trap_cases::TrapCase;
using trap_cases::trapCases;

class CheckTrapTest : public ::testing::TestWithParam<TrapCase> {};

TEST_P(CheckTrapTest, NamesTheTrapAtItsPlaceAndNothingElse) {
  const TrapCase& c = GetParam();
  const auto report = pcbnames::checkConfig(pcbnames::analyse(c.content));
  ASSERT_EQ(report.diagnostics.size(), c.expected.size());
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    const auto& got = report.diagnostics[i];
    const auto& want = c.expected[i];
    SCOPED_TRACE(got.message);
    EXPECT_EQ(got.severity, want.severity);
    EXPECT_EQ(got.at.line, want.line);
    if (want.column != 0) EXPECT_EQ(got.at.column, want.column);
    EXPECT_NE(got.message.find(want.contains), std::string::npos);
    EXPECT_EQ(got.relatedAt.has_value(), want.relatedLine != 0);
    if (got.relatedAt) EXPECT_EQ(got.relatedAt->line, want.relatedLine);
  }
}

INSTANTIATE_TEST_SUITE_P(Traps, CheckTrapTest, ::testing::ValuesIn(trapCases()),
                         [](const ::testing::TestParamInfo<TrapCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(CheckTrapFile, SyntaxErrorCarriesTheJsonLibrarysPosition) {
  const auto report =
      pcbnames::checkConfig(pcbnames::analyse("{\n  \"1\": {\"cn\": \"x\" \"en\": 1}}"));
  ASSERT_EQ(report.diagnostics.size(), 1u);
  EXPECT_EQ(report.diagnostics[0].at.line, 2u);
  EXPECT_EQ(report.diagnostics[0].at.column, 22u);
  EXPECT_NE(report.diagnostics[0].message.find("parse error at line 2, column 22"),
            std::string::npos);
}

}  // namespace
