#pragma once
// Reading the program's own files: only a regular file, never through a
// link, and never more than a size that fits the kind of file.
//
// A file is opened without following a link and without waiting (a FIFO
// opened for reading would otherwise block until a writer comes), then
// looked at through the open descriptor: a FIFO, a device, a folder or a
// link where a file belongs is refused, and so is a file larger than the
// limit of its kind, before a byte of it is read. What is refused is named
// with the reason, so that the caller can say "damaged" or "too large"
// instead of reading for minutes or waiting for ever.
//
// Large files that must be read whole (the archive's members) are read in
// pieces through RegularFile; everything else is read at once with
// ReadBoundedFile, or only its head with ReadFileHead.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The largest file of each kind that is read.
namespace filelimit {
// Settings file, time-event profile and other INI files.
inline constexpr std::size_t kIniFile = 1u << 20;
// KaisaiInfo.KAI: three meetings of twelve races are about 3 KB.
inline constexpr std::size_t kMeetingFile = 256u << 10;
// 出馬表.RF, 成績.SEI and オッズ.ODD (a full odds file of 16 runners is
// under 100 KB).
inline constexpr std::size_t kRaceFile = 4u << 20;
// A saved page: the HTTP client takes no answer larger than this, so every
// page it saved can be read back.
inline constexpr std::size_t kSavedPage = 64u << 20;
// The yearly meeting schedule of the calendar.
inline constexpr std::size_t kScheduleFile = 1u << 20;
// An archive member: its sizes are 32-bit numbers in the member header.
inline constexpr std::uint64_t kArchiveMember = 0xFFFFFFFFu;
}  // namespace filelimit

// What became of a read.
enum class ReadOutcome {
  Read,        // the bytes are there
  Missing,     // no such file
  NotAFile,    // a folder, FIFO, device, socket or a link where the file belongs
  TooLarge,    // larger than the limit of its kind; not read
  Unreadable,  // there, but opening or reading it failed
};

struct FileReadResult {
  ReadOutcome outcome = ReadOutcome::Missing;
  std::uint64_t size = 0;  // the file's size when known
  std::string reason;      // empty when Read or Missing; otherwise why (Japanese, for the user)
  bool Ok() const { return outcome == ReadOutcome::Read; }
  // Refused or failed: the file is there but was not read.
  bool Refused() const { return outcome != ReadOutcome::Read && outcome != ReadOutcome::Missing; }
};

// A regular file open for reading, closed when it goes.
class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Opens `path` (relative names against the folder descriptor `dir`,
  // AT_FDCWD for the working folder) when it is a regular file of at most
  // maxBytes; otherwise the file is closed and the result says why.
  FileReadResult Open(const std::filesystem::path& path, std::uint64_t maxBytes);
  FileReadResult OpenAt(int dir, const char* name, std::uint64_t maxBytes);

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  // The size at opening.
  std::uint64_t Size() const { return size_; }
  // Last-write time at opening, nanoseconds.
  std::int64_t WrittenNs() const { return writtenNs_; }
  // Up to `count` bytes from `offset` (fewer at the end of the file); the
  // number read, or nullopt on an error (errno tells which).
  std::optional<std::size_t> ReadAt(std::uint64_t offset, char* buffer, std::size_t count) const;
  void Close();

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::int64_t writtenNs_ = 0;
};

// The whole file into `out` (empty unless Read). A file that grows past
// maxBytes while it is read is TooLarge too.
FileReadResult ReadBoundedFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes);

// The first `headBytes` of a regular file of any size (all of a shorter
// one), for readers that need only the head: the file's size is in the
// result, the rest is never read.
FileReadResult ReadFileHead(const std::filesystem::path& path, std::string& out, std::size_t headBytes);

// "通常のファイルではありません" and the like: the reason as a line
// "<file>: <reason>".
std::string DescribeRefusal(const std::filesystem::path& path, const FileReadResult& result);

// The older interface, kept for its callers: Read; Missing when there is
// no such file or no regular file; Failed when it is there but cannot be
// read or is larger than maxBytes.
enum class FileRead { Read, Missing, Failed };
FileRead ReadRegularFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes = 256u << 20);

// The same, true only for Read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& out, std::size_t maxBytes = 256u << 20);

}  // namespace velmora
