// Characters that the active code page lacks but maps to a look-alike it has
// when asked to convert without WC_NO_BEST_FIT_CHARS, found by asking Windows.
#ifndef PCBTRANS_TESTS_BEST_FIT_H
#define PCBTRANS_TESTS_BEST_FIT_H

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

struct BestFit {
  std::string utf8;  // the character
  std::string ansi;  // its look-alike in the active code page
};

// Fails the test unless the active code page is the one that the run asks
// for, so that a run meant for another code page cannot pass unseen.
#define EXPECT_REQUESTED_CODE_PAGE()                                        \
  if (const char* requested = std::getenv("PCBTRANS_EXPECTED_CODE_PAGE")) { \
    ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(requested)));           \
  }

// Up to limit characters of the Basic Multilingual Plane whose best-fit
// conversion is a character that maps back to something else, each with a
// different look-alike that may stand in a file name.
inline std::vector<BestFit> bestFitCharacters(std::size_t limit) {
  std::vector<BestFit> found;
  std::vector<std::string> looks;
  for (unsigned code = 0x80; code <= 0xFFFD && found.size() < limit; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const wchar_t wide[2] = {static_cast<wchar_t>(code), 0};
    char ansi[8] = {};
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide, 1, ansi, sizeof ansi, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) continue;
    wchar_t back[4] = {};
    if (MultiByteToWideChar(CP_ACP, 0, ansi, length, back, 4) != 1 || back[0] == wide[0]) continue;
    // The look-alike must be a character that a file name can hold.
    const std::string look(ansi, static_cast<std::size_t>(length));
    if (back[0] < 0x20 || (back[0] >= 0x7F && back[0] <= 0x9F) ||
        look.find_first_of("\\/:*?\"<>|. ") != std::string::npos) {
      continue;
    }
    bool seen = false;
    for (const auto& earlier : looks) seen = seen || earlier == look;
    if (seen) continue;
    char utf8[8] = {};
    const int utf8Length =
        WideCharToMultiByte(CP_UTF8, 0, wide, 1, utf8, sizeof utf8, nullptr, nullptr);
    looks.push_back(look);
    found.push_back({std::string(utf8, static_cast<std::size_t>(utf8Length)), look});
  }
  return found;
}

}  // namespace testing_support

#endif
