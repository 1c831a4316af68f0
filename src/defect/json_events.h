// Parse events of the JSON library's SAX interface as the reference reading
// takes them, for the readers that must fail exactly where it fails.
#ifndef PCBTRANS_SRC_DEFECT_JSON_EVENTS_H
#define PCBTRANS_SRC_DEFECT_JSON_EVENTS_H

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace pcbtrans {

// Raises the parser's own exception, as the JSON library's document builder
// raises it, so that a SAX reading fails as stream extraction does.
struct RaisingParseErrors {
  template <typename Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    throw error;
  }
};

// Accepts every value and keeps none: a reading that only validates.
struct AcceptingEvents : RaisingParseErrors {
  using Json = nlohmann::json;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool key(std::string&) { return true; }
};

}  // namespace pcbtrans

#endif
