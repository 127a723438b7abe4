#pragma once
// Every file the program writes replaces the old one atomically: the new
// content is written to a temporary file beside the target, flushed to disk
// and renamed over it. A failure or a crash at any point leaves the old file
// whole (and no temporary file behind, except after a crash; start-up
// clears those, core/TemporaryFiles.h).
//
// The temporary file gets a name nobody can guess and is created only when
// nothing of that name is there, never through a link, so a link planted in
// the folder cannot make the program write into another file. A link at the
// target's own name is replaced by the rename, not written through.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/RegularFile.h"  // the reading side

namespace velmora {

struct WriteOptions {
  // Create the file readable and writable by its owner only (0600).
  bool ownerOnly = false;
  // Create missing parent folders.
  bool createParents = true;
};

// Returns true on success; on failure `error` (when given) says why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                     const WriteOptions& options = {});

// Why a write failed: the sentence, and the system's error number so that a
// caller can tell a full disk from a missing permission.
struct WriteError {
  std::string text;
  int code = 0;  // errno of the call that failed; 0 when none applies
  bool DiskFull() const;
};
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, WriteError& error,
                     const WriteOptions& options = {});

// The same for content too large to hold in memory: `fill` writes it to the
// open temporary file (descriptor `fd`, empty, owned by the caller of fill;
// it may write at any offset and truncate). False from fill abandons the
// file; `why` says why (left empty: the last write's errno).
using FileFiller = std::function<bool(int fd, WriteError& why)>;
bool WriteFileAtomic(const std::filesystem::path& path, const FileFiller& fill, WriteError& error,
                     const WriteOptions& options = {});

// Creates `folder` and its missing parents, each at most rwxr-xr-x: a
// folder the program makes is never writable by others, whatever the
// umask. True when `folder` is a folder afterwards; `ec` says why not.
bool CreateFolders(const std::filesystem::path& folder, std::error_code& ec);

// Path from a UTF-8 string and back (file names carry Japanese text).
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string PathToUtf8(const std::filesystem::path& p) {
  std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace velmora
