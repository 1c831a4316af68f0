// What the platform knows of how files are named: the name of the file that
// the library opened for a path, and for the reason a file could not be
// opened, whether a path that the library cannot convert to the narrow
// encoding of file names can be opened at all, and whether a path names a
// folder. One implementation per platform,
// chosen in CMake: file_names_posix.cpp, file_names_win32.cpp.
#ifndef PCBNAMES_PLATFORM_FILE_NAMES_H
#define PCBNAMES_PLATFORM_FILE_NAMES_H

#include <optional>
#include <string>

namespace pcbnames {

// Where a path that has no exact conversion to the narrow encoding of file
// names names no file for the library, that encoding as a message names it,
// "the active code page (936)": on Windows, where the tool's paths come as
// Unicode and the library opens a file by its name's bytes in the active code
// page. Nothing elsewhere, where the bytes as given are the name and their
// conversion is only a second try.
std::optional<std::string> encodingThatNamesFiles();

// The name, as the tool takes paths, of the file that the library opened for
// path: by path's own bytes, or where byConvertedPath by their conversion to
// the narrow encoding of file names. Writing to it writes to that file.
std::string nameOpened(const std::string& path, bool byConvertedPath);

// Whether path, as the tool takes it, names a folder.
bool namesFolder(const std::string& path);

}  // namespace pcbnames

#endif
