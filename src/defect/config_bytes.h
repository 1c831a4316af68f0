// One reading of a defect configuration file that can be read only once (a
// pipe, a device), kept in memory so that any number of codes are looked up
// in it. lookup and entriesOf run the readings that transDefectEnumToString
// runs on the first value of a regular file (defectEntriesOfBytes with the
// fast path, the reference reading without), so a caller that reads a file
// once and asks many codes gets exactly what one call per code gives.
#ifndef PCBTRANS_SRC_DEFECT_CONFIG_BYTES_H
#define PCBTRANS_SRC_DEFECT_CONFIG_BYTES_H

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pcbtrans {

// What a lookup finds of a code (defect/defect_entry.h), declared alone so
// that this header brings in no JSON header.
struct DefectEntry;

class ConfigBytes {
 public:
  // The bytes of a stream that can be read only once (a pipe, a device), as
  // far as the lookup's reading of its first JSON value goes and no further,
  // so that an endless device costs no more than one lookup.
  static ConfigBytes ofStream(std::istream& input);

  // A copy of text already in memory, such as a record of what the JSON
  // library read from a file: every lookup answers as on a file holding
  // exactly these bytes. A record that holds the first value whole, or
  // reaches past the place where its reading fails, answers as the whole file.
  static ConfigBytes ofText(std::string_view text);
  // The same, text taken over and kept in its own memory, grown by the
  // padding that the fast path reads past the bytes, so that a caller who
  // keeps only this holds one copy of the bytes.
  static ConfigBytes ofText(std::string&& text);

  // No bytes, as an empty file holds.
  ConfigBytes();

  ConfigBytes(ConfigBytes&&) noexcept;
  ConfigBytes& operator=(ConfigBytes&&) noexcept;
  ~ConfigBytes();

  // The lookup of code, with every outcome of transDefectEnumToString on a
  // file holding these bytes: names, fallbacks and the JSON library's
  // exceptions.
  bool lookup(std::int32_t code, std::string& englishName, std::string& chineseName) const;

  // The entries of all codes from one reading of these bytes: entry i's
  // writeTo gives exactly what lookup(codes[i]) gives. The reading's own
  // exceptions (parse_error, out_of_range) are raised here, as every lookup
  // of such bytes raises them alike; a name that is not a string raises its
  // type_error in writeTo, for its code alone.
  std::vector<DefectEntry> entriesOf(const std::vector<std::int32_t>& codes) const;

  // The entries of many codes from one reading of these bytes, handed out
  // one at a time in the order asked, so that a caller of a million codes
  // holds the reading and one entry rather than every entry at once.
  class EntryReading {
   public:
    EntryReading(EntryReading&&) noexcept;
    EntryReading& operator=(EntryReading&&) noexcept;
    ~EntryReading();

    // The entry of the next code asked: the k-th call gives what
    // entriesOf(codes)[k] holds. Called at most once per code.
    DefectEntry next();

   private:
    friend class ConfigBytes;
    struct State;
    explicit EntryReading(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
  };

  // Reads these bytes, which must outlive the reading (a ConfigBytes may be
  // moved meanwhile), for codes. The reading's own exceptions (parse_error,
  // out_of_range) are raised here, before any entry is handed out, as
  // entriesOf raises them.
  EntryReading readEntries(std::vector<std::int32_t> codes) const;

  // The bytes themselves.
  std::string_view text() const;

 private:
  struct Storage;
  explicit ConfigBytes(std::unique_ptr<Storage> storage);
  std::unique_ptr<Storage> storage_;
};

}  // namespace pcbtrans

#endif
