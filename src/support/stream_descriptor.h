// The descriptor behind an open file stream of libstdc++, for the
// implementations of file_reading.h that are built with it (glibc and
// MinGW-w64 alike).
#ifndef PCBTRANS_SRC_SUPPORT_STREAM_DESCRIPTOR_H
#define PCBTRANS_SRC_SUPPORT_STREAM_DESCRIPTOR_H

#include <fstream>

namespace pcbtrans {

// libstdc++ keeps the descriptor in a protected member. Asking it is cheaper
// than a second path lookup (on Windows a second open of the file), and it
// describes the very file that was opened.
class DescriptorOf : public std::filebuf {
 public:
  static int of(std::filebuf& buffer) { return (buffer.*&DescriptorOf::_M_file).fd(); }
};

}  // namespace pcbtrans

#endif
