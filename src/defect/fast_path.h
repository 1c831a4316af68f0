// The fast path of the defect lookup: a SIMD parse of the whole file for the
// common answer, with the JSON library's reading of the same bytes for
// everything else, so that every outcome stays the JSON library's.
#ifndef PCBTRANS_SRC_DEFECT_FAST_PATH_H
#define PCBTRANS_SRC_DEFECT_FAST_PATH_H

#include <cstdint>
#include <string>

#include "defect/padded_bytes.h"

namespace pcbtrans {

// Files larger than this keep the streaming reading.
constexpr std::uintmax_t kFastPathMaxBytes = 64u << 20;

// Looks code up in the JSON text bytes, exactly as the reference reading of
// the same bytes (lookupDefectStream) does.
bool lookupDefectBytes(const PaddedBytes& bytes, std::int32_t code, std::string& englishName,
                       std::string& chineseName);

}  // namespace pcbtrans

#endif
