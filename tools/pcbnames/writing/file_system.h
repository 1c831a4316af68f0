// The platform's part of writing a file safely: the few operations on files
// that file_replacement.cpp puts together, each reporting the system's reason
// for a failure. Paths are UTF-8. file_system_posix.cpp serves POSIX systems,
// file_system_win32.cpp Windows (through the wide-character functions, so
// that a name needs no ANSI code page); CMake chooses one.
#ifndef PCBNAMES_WRITING_FILE_SYSTEM_H
#define PCBNAMES_WRITING_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace pcbnames::file_system {

// A file that this process creates and writes; closed, and left where it is,
// when the object goes.
class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Creates path for writing; fails with file_exists where a file is there.
  std::error_code create(const std::string& path);
  // Gives the file the permissions of the file at model, where there is one.
  std::error_code takePermissionsOf(const std::string& model);
  // Writes all of bytes.
  std::error_code write(std::string_view bytes);
  // Puts what was written on the disk, then closes the file.
  std::error_code flushAndClose();

 private:
  void close();

  std::intptr_t handle_ = -1;  // a descriptor, or a HANDLE
};

// What readWholeFile found of the file: whether it could be opened at all (a
// folder cannot: is_a_directory), and whether it is a regular file.
struct ReadFacts {
  bool opened = false;
  bool regular = false;
};

// Reads the file at path to its end, its bytes as they are; facts, where
// given, says what it found. Throws std::bad_alloc where the bytes do not fit
// in memory, the file closed.
std::error_code readWholeFile(const std::string& path, std::string& bytes,
                              ReadFacts* facts = nullptr);

// Reads standard input to its end, its bytes as they are (on Windows too,
// where the C runtime would translate line ends in text mode); std::bad_alloc
// as readWholeFile.
std::error_code readStandardInput(std::string& bytes);

// Gives the file at existing the second name link, which must be free
// (file_exists otherwise).
std::error_code addHardLink(const std::string& existing, const std::string& link);
// Whether error says that the file system has no hard links (or no more for
// that file).
bool lacksHardLinks(std::error_code error);

// Whether the file at path, where there is one, may be replaced: Windows
// refuses a read-only file (checked here, as Wine, running as the Unix user,
// would replace it, and as a backup of it could not be removed again), and a
// file that another process holds open without sharing its deletion; on
// POSIX the folder's permissions decide, which the rename itself meets.
std::error_code checkReplaceable(const std::string& path);

// Renames from to to, replacing a file there, in one step.
std::error_code renameReplacing(const std::string& from, const std::string& to);
// Renames from to to, which must be free (file_exists otherwise), in one step.
std::error_code renameToFreeName(const std::string& from, const std::string& to);

std::error_code removeFile(const std::string& path);

// Who owns the file at path, as "user:group" by name (by number where one has
// none); empty where there is no file, or where the platform gives every new
// file its owner by rules of its own (Windows).
std::string ownerOf(const std::string& path);

// The characters that end a folder's part of a path.
std::string_view folderSeparators();

// The longest file name, in bytes of UTF-8, that the folder of path takes.
std::size_t longestNameBeside(const std::string& path);

// While it is kept, a SIGINT, SIGTERM or SIGHUP that stops the process
// removes the file at path first, where the platform has such signals; the
// signal then stops the process as it would have. A few files are so kept
// for the process at a time; one more is not.
class RemovedWhenStopped {
 public:
  RemovedWhenStopped() = default;
  ~RemovedWhenStopped();
  RemovedWhenStopped(const RemovedWhenStopped&) = delete;
  RemovedWhenStopped& operator=(const RemovedWhenStopped&) = delete;

  // Keeps the file at path from now on, in place of any kept before.
  void keep(const std::string& path);

 private:
  void release();

  int slot_ = -1;
};

// Puts the folder of path (its list of names) on the disk, where the platform
// asks for that; does nothing where it cannot.
void syncFolderOf(const std::string& path);

}  // namespace pcbnames::file_system

#endif
