// What the page shows of a file's text: a row per code that lookups find,
// with the names as configured, what the library answers for it and check's
// findings at their row and field; the findings about the whole file; and
// what no row can show, the file's other members and what follows its value.
#ifndef PCBNAMES_EDIT_TABLE_VIEW_H
#define PCBNAMES_EDIT_TABLE_VIEW_H

#include <nlohmann/json.hpp>
#include <string>

namespace pcbnames::edit {

nlohmann::json tableOf(const std::string& text);

}  // namespace pcbnames::edit

#endif
