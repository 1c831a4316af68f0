// The read of a file, compared with plain stream extraction from the same
// file opened in text mode: every seed file in variants that text mode
// changes on Windows (CR LF, lone CR, Ctrl-Z) or that hold content after the
// first value, and small files with such bytes at every offset near the
// boundaries of the reads, the stream's and the library's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "document_lookup.h"
#include "pcbtrans.h"
#include "test_support.h"

namespace {

using testing_support::capture;
using testing_support::defect;
using testing_support::Outcome;
using testing_support::ScratchDir;

constexpr const char* kKeptEnglish = "kept english";
constexpr const char* kKeptChinese = "kept chinese";

Outcome library(const std::string& path, std::int32_t code) {
  return capture(
      [&](std::string& english, std::string& chinese) {
        return transDefectEnumToString(path.c_str(), defect(code), english, chinese);
      },
      kKeptEnglish, kKeptChinese);
}

// std::ifstream f(path); f >> document; then the lookup.
Outcome streamExtraction(const std::string& path, std::int32_t code) {
  return capture(
      [&](std::string& english, std::string& chinese) {
        std::ifstream file(path);
        return testing_support::documentLookup(file, code, english, chinese);
      },
      kKeptEnglish, kKeptChinese);
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A few codes the text names, and some it may not.
std::set<std::int32_t> codesOf(const std::string& text) {
  std::set<std::int32_t> codes = {0, 1, -1};
  for (std::size_t at = 0; at < text.size() && codes.size() < 8; ++at) {
    if (text[at] != '"' || at + 1 >= text.size()) continue;
    std::size_t end = at + 1;
    while (end < text.size() && end - at < 10 && text[end] >= '0' && text[end] <= '9') ++end;
    if (end > at + 1 && end < text.size() && text[end] == '"') {
      codes.insert(std::stoi(text.substr(at + 1, end - at - 1)));
    }
  }
  return codes;
}

std::vector<std::string> variantsOf(const std::string& text) {
  const std::string crlf = replaceAll(replaceAll(text, "\r\n", "\n"), "\n", "\r\n");
  return {
      crlf,
      replaceAll(text, "\n", "\r"),
      text + "\x1A" + text,
      text.substr(0, text.size() / 2) + "\x1A" + text.substr(text.size() / 2),
      crlf + "\r\n" + std::string(140000, ' ') + "\r\n",
      text + "\r\n" + std::string(140000, ' ') + "junk" + std::string(200000, 'x'),
      text + " " + text,
      crlf + "\r",
  };
}

void compareVariantsOf(const std::filesystem::path& seed, const ScratchDir& dir) {
  const std::string text = testing_support::readBytes(seed.string());
  const std::set<std::int32_t> codes = codesOf(text);
  int variant = 0;
  for (const std::string& bytes : variantsOf(text)) {
    const std::string path = dir.write("variant.json", bytes);
    for (const std::int32_t code : codes) {
      EXPECT_EQ(library(path, code), streamExtraction(path, code))
          << seed.filename() << " variant " << variant << " code " << code;
    }
    ++variant;
  }
}

std::vector<std::filesystem::path> jsonFilesIn(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (item.path().extension() == ".json") files.push_back(item.path());
  }
  return files;
}

TEST(FileReplay, EveryFixtureVariantAnswersAsStreamExtraction) {
  ScratchDir dir;
  const auto fixtures = jsonFilesIn(PCBTRANS_FIXTURES_DIR);
  ASSERT_FALSE(fixtures.empty());
  for (const auto& seed : fixtures) compareVariantsOf(seed, dir);
}

TEST(FileReplay, EveryConformanceFileVariantAnswersAsStreamExtraction) {
  std::vector<std::filesystem::path> files;
  testing_support::listCorpusFiles(PCBTRANS_CORPUS_DIR, files);
  ScratchDir dir;
  for (const auto& seed : files) compareVariantsOf(seed, dir);
}

// Offsets near the ends of reads: the stream's buffer (512 bytes with
// MinGW-w64, 8191 with glibc) and the library's parts, which end at 16 KiB
// and then at twice the bytes before (the earlier reading's at 128 KiB and
// 1 MiB too).
std::vector<std::size_t> offsetsNearReadBoundaries() {
  std::vector<std::size_t> offsets;
  for (std::size_t at = 0; at < 1040; ++at) offsets.push_back(at);
  for (const std::size_t boundary : {8191u, 16382u, 16384u, 32768u, 131072u, 1048576u}) {
    for (std::size_t at = boundary - 6; at < boundary + 6; ++at) offsets.push_back(at);
  }
  return offsets;
}

// Bytes at every offset near a read boundary, in the whitespace between two
// entries and inside a name.
TEST(FileReplay, BytesAtEveryOffsetNearAReadBoundary) {
  const std::string head = "{\"3\": {\"cn\": \"短路\", \"en\": \"Short\"},";
  const std::string tail = "\"4\": {\"cn\": \"开路\", \"en\": \"Open\"}}\r\n";
  struct Placement {
    const char* name;
    std::string inserted;
    bool inName;
  };
  const Placement placements[] = {
      {"CR LF between entries", "\r\n", false},
      {"lone CR between entries", "\r", false},
      {"Ctrl-Z between entries", "\x1A", false},
      {"CR Ctrl-Z between entries", "\r\x1A", false},
      {"CR CR LF between entries", "\r\r\n", false},
      {"CR LF in a name", "\r\n", true},
      {"Ctrl-Z in a name", "\x1A", true},
  };
  ScratchDir dir;
  for (const Placement& placement : placements) {
    for (const std::size_t offset : offsetsNearReadBoundaries()) {
      std::string bytes;
      if (offset <= head.size()) {
        bytes = head.substr(0, offset) + placement.inserted + head.substr(offset) + tail;
      } else if (placement.inName) {
        const std::string open = head + "\"5\": {\"cn\": \"";
        const std::size_t fill = offset > open.size() ? offset - open.size() : 0;
        bytes = open + std::string(fill, 'n') + placement.inserted + "\"}, " + tail;
      } else {
        bytes = head + std::string(offset - head.size(), ' ') + placement.inserted + tail;
      }
      const std::string path = dir.write("boundary.json", bytes);
      for (const std::int32_t code : {3, 4, 5}) {
        EXPECT_EQ(library(path, code), streamExtraction(path, code))
            << placement.name << " at " << offset << " code " << code;
      }
    }
  }
}

// Runs of CR LF pairs (blank lines) at every alignment to the eight-byte
// words of the translation, between two entries and after the value, with
// and without a lone CR before them.
TEST(FileReplay, CrLfPairsAtEveryAlignment) {
  const std::string head = "{\"3\": {\"cn\": \"短路\", \"en\": \"Short\"},";
  const std::string tail = "\"4\": {\"cn\": \"开路\", \"en\": \"Open\"}}";
  ScratchDir dir;
  for (std::size_t shift = 0; shift < 8; ++shift) {
    for (const std::size_t pairs : {1u, 3u, 4u, 5u, 9u, 20000u}) {
      std::string run;
      for (std::size_t pair = 0; pair < pairs; ++pair) run += "\r\n";
      const std::string before(shift, ' ');
      for (const std::string& bytes :
           {head + before + run + tail, head + before + "\r" + run + tail,
            head + tail + before + run + "x", head + before + run + tail + run}) {
        const std::string path = dir.write("pairs.json", bytes);
        for (const std::int32_t code : {3, 4}) {
          EXPECT_EQ(library(path, code), streamExtraction(path, code))
              << pairs << " pairs after " << shift << " spaces, code " << code;
        }
      }
    }
  }
}

// A lone CR as the last byte of a part of the library's read, the next key's
// quote right after it, in files that are read in parts (they cannot end a
// value): on Windows the byte after the CR is read to tell a CR LF pair, and
// must be left for the next part where it is no LF.
TEST(FileReplay, LoneCrEndingAReadPart) {
  const std::string head = "{\"3\": {\"cn\": \"短路\", \"en\": \"";
  const std::string close = "\"},";
  const std::string next = "\"4\": {\"cn\": \"开路\", \"en\": \"Open\"}}";
  ScratchDir dir;
  for (const std::size_t partEnd : {16384u, 32768u}) {
    for (std::size_t cr = partEnd - 2; cr <= partEnd + 1; ++cr) {
      // The CR at offset cr - 1, so that it ends a read of cr bytes.
      const std::string name(cr - 1 - head.size() - close.size(), 'n');
      const std::string value = head + name + close + "\r" + next;
      for (const std::string& after : {std::string(" x"), std::string(300000, ' ') + "x"}) {
        const std::string path = dir.write("lone-cr.json", value + after);
        for (const std::int32_t code : {3, 4}) {
          EXPECT_EQ(library(path, code), streamExtraction(path, code))
              << "CR at " << cr - 1 << ", " << after.size() << " bytes after, code " << code;
        }
      }
    }
  }
}

// The first value ending at, just before and just after the end of a part
// of the library's read, with content of each kind after it: content that
// cannot end a value, read in parts, and a second value, after which the
// file is read whole where it is small or once its last bytes were read.
TEST(FileReplay, FirstValueEndingNearAReadBoundary) {
  const std::string head = "{\"3\": {\"cn\": \"短路\", \"en\": \"Short\"}, \"4\": {\"cn\": \"";
  const std::string close = "\", \"en\": \"Open\"}}";
  const std::string trailers[] = {
      std::string(1200000, ' '),
      "junk" + std::string(1200000, 'j'),
      "\x1A" + std::string(200000, 'z'),
      "{\"3\": {\"cn\": \"second\", \"en\": \"value\"}}" + std::string(200000, ' '),
      "\r\n" + std::string(200000, ' '),
      "\r",
  };
  ScratchDir dir;
  for (const std::size_t boundary : {16384u, 32768u, 131072u, 1048576u}) {
    for (std::size_t end = boundary - 3; end <= boundary + 3; ++end) {
      // A name that spans the boundary, and a value that ends at end.
      const std::string name(end - head.size() - close.size(), 'n');
      int trailer = 0;
      for (const std::string& after : trailers) {
        const std::string bytes = head + name + close + after;
        const std::string path = dir.write("ending.json", bytes);
        for (const std::int32_t code : {3, 4}) {
          EXPECT_EQ(library(path, code), streamExtraction(path, code))
              << "value ending at " << end << " trailer " << trailer << " code " << code;
        }
        ++trailer;
      }
    }
  }
}

}  // namespace
