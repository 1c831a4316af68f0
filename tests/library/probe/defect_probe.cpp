// Looks one defect code up through the library and prints what a caller
// observes, so that a test can run a lookup inside a process of its making
// (for instance one whose command line is the configuration itself).
#include <iostream>
#include <string>

#include "pcbtrans.h"
#include "test_support.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: defect_probe CONFIG CODE\n";
    return 2;
  }
  const std::string path = argv[1];
  const int code = std::stoi(argv[2]);
  std::cout << testing_support::capture(
                   [&](std::string& english, std::string& chinese) {
                     return transDefectEnumToString(path.c_str(), testing_support::defect(code),
                                                    english, chinese);
                   },
                   "kept english", "kept chinese")
            << '\n';
  return 0;
}
