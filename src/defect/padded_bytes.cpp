#include "defect/padded_bytes.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>

#include "support/file_reading.h"

namespace pcbtrans {

PaddedBytes::PaddedBytes(std::size_t capacity)
    : data_(new char[capacity + simdjson::SIMDJSON_PADDING]), size_(0), capacity_(capacity) {}

void PaddedBytes::prepare(std::size_t from, std::size_t size) {
  prepareReadBuffer(data_.get() + from, size);
}

void PaddedBytes::keep(std::size_t size) {
  size_ = std::min(size, capacity_);
  std::memset(data_.get() + size_, 0, simdjson::SIMDJSON_PADDING);
}

}  // namespace pcbtrans
