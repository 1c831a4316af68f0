// How pcbnames prints its findings: as text for people, as JSON for scripts.
#ifndef PCBNAMES_OUTPUT_H
#define PCBNAMES_OUTPUT_H

#include <ostream>
#include <string>

#include "analysis.h"
#include "check.h"

namespace pcbnames {

void printCheck(std::ostream& out, const std::string& file, const CheckReport& report);
void printCheckJson(std::ostream& out, const std::string& file, const CheckReport& report);

void printList(std::ostream& out, const Analysis& analysis);
void printListJson(std::ostream& out, const std::string& file, const Analysis& analysis);

}  // namespace pcbnames

#endif
