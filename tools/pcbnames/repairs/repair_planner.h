// The repairs of "pcbnames fix", planned from the located reading of the
// file: the encoding, keys that never match a code, shadowed repeats and
// look-alike member names, each where it has one meaning, as byte edits that
// keep every other byte; then the result read again, to see that check
// finds none of what was repaired.
#ifndef PCBNAMES_REPAIRS_REPAIR_PLANNER_H
#define PCBNAMES_REPAIRS_REPAIR_PLANNER_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "findings/finding.h"
#include "reading/analysis.h"
#include "reencoding/to_utf8.h"
#include "repairs/byte_edits.h"
#include "repairs/repair.h"

namespace pcbnames {

struct RepairPlan {
  // The file as check reads it.
  Analysis before;
  // What was repaired and what was left, the file's encoding first, then in
  // file order. After a re-encoding, places are those of the UTF-8 text.
  std::vector<Finding> repairs;
  // Whether anything was repaired; then repaired holds the new file, and
  // after its reading.
  bool changed = false;
  std::string repaired;
  // Between planEdits and applyRepairs: the edits to make, of the text
  // re-encoded (held in repaired) or else of the original.
  std::vector<ByteEdit> edits;
  bool reencoded = false;
  Analysis after;
  // What check finds in the new file, of the kinds that fix repairs, beyond
  // what was left: empty where every repair holds.
  std::vector<Finding> unheld;
  // The errors and warnings that check finds in the file as repaired (as it
  // is, where nothing was repaired) of kinds that fix does not repair; none
  // where the file does not parse, whose error a repair left names.
  std::size_t unrepaired = 0;

  std::size_t fixedCount() const;
  std::size_t leftCount() const;
  // The codes that lookups find in the file or in the repaired one, in
  // numeric order: a repair adds only the codes that keys become.
  std::vector<std::int32_t> codesOfEither() const;
};

// Plans the repairs of the file whose bytes are original; named is the
// encoding that --from-encoding gives. Safe to call from any number of
// threads. Throws std::bad_alloc, and std::runtime_error where the GB18030
// converter cannot be opened.
RepairPlan planRepairs(const std::string& original, std::optional<SourceEncoding> named);

// planRepairs in three steps, so that a caller may take what it needs of the
// reading before, and let it go, before the repaired text is made and read:
// planEdits plans the edits; applyRepairs makes the repaired text of a plan
// that changed something from original, the bytes given to planEdits or a
// prefix of them that holds them all; checkRepairs reads it and sets after,
// unheld and unrepaired.
RepairPlan planEdits(const std::string& original, std::optional<SourceEncoding> named);
void applyRepairs(RepairPlan& plan, std::string_view original);
void checkRepairs(RepairPlan& plan);

}  // namespace pcbnames

#endif
