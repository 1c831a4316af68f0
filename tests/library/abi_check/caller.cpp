// A program that calls pcbtrans, compiled by compile_caller.cmake with the
// record and the settings of one case.
#include <pcbtrans.h>

bool finishedStatusNames(std::string& englishName, std::string& chineseName) {
  return transPCBStatusEnumToString(PCBStatusFinished, englishName, chineseName);
}
