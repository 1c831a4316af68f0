// Writing a file so that its name always holds either what it held before or
// all of the new bytes: a new file under its own name (pcbnames fix -o OUT),
// and a file replaced in place with a backup of the original (--in-place).
// Paths are UTF-8 on every platform. Nothing here prints: a failure comes
// back as a value, for the caller to word. Both functions are safe to call
// from several threads at once (on different files), and throw nothing but
// std::bad_alloc.
#ifndef PCBNAMES_WRITING_FILE_REPLACEMENT_H
#define PCBNAMES_WRITING_FILE_REPLACEMENT_H

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/expected.h"

namespace pcbnames {

// The step of writing that failed.
enum class WritingStep {
  kCreateTemporary,  // creating the temporary file beside the target
  kCopyPermissions,  // giving it the permissions of the file it replaces
  kWriteTemporary,   // writing the new bytes into it (a full disk, say)
  kFlushTemporary,   // putting them on the disk and closing it
  kReadOriginal,     // reading the original again, to see that it is unchanged
  kOriginalChanged,  // the original no longer holds the bytes read before
  kBackup,           // keeping the original under its backup name
  kRename,           // renaming the temporary file to the target's name
};

struct WritingFailure {
  WritingStep step;
  // The system's reason; file_exists for a backup name already taken; empty
  // for kOriginalChanged. On Windows its message() is in the ANSI code page:
  // word it from the code where the text must be UTF-8.
  std::error_code reason;
};

// Writes bytes to path: to a temporary file in the same folder, put on the
// disk, then renamed to path. An existing file there is replaced, and the new
// one takes its permissions before any byte goes in (mode bits with the
// set-ID and sticky bits, owner and group where the process may set them, and
// on Linux its access ACL, user.* and security.* extended attributes; on
// Windows its access control list and its hidden, system and archive
// attributes); a new file gets those of any new file in the folder. An
// attribute that cannot be copied fails the writing (kCopyPermissions), as the
// file would otherwise let others in, or out, unseen. On Windows a read-only file
// is not replaced (kRename, access denied), as Windows itself refuses to;
// elsewhere the folder's permissions decide. Succeeds when the file is
// written. On a failure the path holds what it held before, and no
// temporary file is left; nor is one when SIGINT, SIGTERM or SIGHUP stops the
// process meanwhile (on POSIX). The temporary file's name is the target's
// (shortened where needed, so that it fits wherever the target's name fits)
// followed by ".pcbnames-" and 8 hexadecimal digits and ".tmp". Replacing the file that the bytes
// were read from is replaceInPlace's work, which checks it and keeps a backup: the caller should
// refuse a path that names it.
Expected<void, WritingFailure> writeFile(const std::string& path, std::string_view bytes);

// Replaces the file at path, whose bytes were read as readBytes, with
// newBytes: they go to a temporary file in the same folder, with the
// original's permissions as writeFile gives them, put on the disk; the
// original is kept as path + backupSuffix (a second name of the same file
// where the file system has hard links, a complete copy otherwise), and the
// temporary file is renamed over it. Nothing is replaced where the file no
// longer holds readBytes (the bytes themselves are compared: a repair made
// from them is right as long as they are the same), nor where the backup name
// is already taken (an earlier backup may be the only copy of what the file
// was before an earlier repair) or backupSuffix is empty. A symbolic link at
// path is what gets replaced; the file it names stays as it was, and the link
// becomes the backup. Succeeds when the file is replaced. On Windows a
// file that another process holds open without sharing its deletion is not
// replaced (kRename), as neither the rename nor removing the backup again
// would be let through. On a failure
// the original stays as it was under its name, and neither a temporary file
// nor the backup is left; only where the rename is reported failed but the
// original is gone from its name all the same is the backup kept. A write by
// another program in the instant between the last check and the rename is
// not seen: no file system offers to rename only if unchanged.
Expected<void, WritingFailure> replaceInPlace(const std::string& path, std::string_view readBytes,
                                              std::string_view newBytes,
                                              const std::string& backupSuffix);

// Who owns the file at path, as "user:group"; empty where there is no file or
// the platform does not say (Windows). A file that replaces another takes its
// owner only where the process may give it away: the caller compares.
std::string ownerOf(const std::string& path);

// The temporary files beside path that writeFile or replaceInPlace would
// have named for it, left by a process stopped in a way that no program can
// clean up after (kill -9, a crash, the power gone), in UTF-8, sorted.
std::vector<std::string> temporaryFilesLeftFor(const std::string& path);

}  // namespace pcbnames

#endif
