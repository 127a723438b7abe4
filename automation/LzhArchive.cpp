#include "automation/LzhArchive.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>

#include "automation/Lh5Decoder.h"
#include "automation/Lh5Encoder.h"
#include "automation/LzhCrc16.h"
#include "core/AtomicFile.h"
#include "core/RegularFile.h"

namespace velmora {
namespace {

// Members bigger than this are not unpacked into memory.
constexpr std::uint64_t kMaxExtract = 256u << 20;

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Names compare as Windows compares them: ASCII letters without regard to
// case. UTF-8 never has ASCII bytes inside other characters, so byte-wise
// folding is safe here (it would not be on code page 932 bytes).
std::string FoldName(std::string_view utf8) {
  std::string s(utf8);
  for (char& ch : s) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return s;
}

// A level-2 header holds the time as 32 unsigned bits.
std::int64_t HeaderTime(std::int64_t writtenNs) {
  return std::clamp<std::int64_t>(writtenNs / 1000000000, 0, 0xFFFFFFFF);
}

// A header is read from this many bytes at its start; the data after it
// are never read to list an archive.
constexpr std::size_t kHeaderWindow = (64u << 10) + 1024;
// Members are copied and files read in pieces of this size.
constexpr std::size_t kPiece = 1u << 20;

// The archive being written: bytes go to the temporary file's descriptor at
// increasing offsets; a member's header is written again when its sizes are
// known.
class ArchiveOut {
 public:
  explicit ArchiveOut(int fd) : fd_(fd) {}
  std::uint64_t Offset() const { return offset_; }
  bool Write(std::string_view bytes) {
    if (!WriteAt(offset_, bytes)) return false;
    offset_ += bytes.size();
    return true;
  }
  bool WriteAt(std::uint64_t at, std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
      at += static_cast<std::uint64_t>(n);
    }
    return true;
  }
  bool TruncateTo(std::uint64_t at) {
    if (::ftruncate(fd_, static_cast<off_t>(at)) != 0) return false;
    offset_ = at;
    return true;
  }

 private:
  int fd_;
  std::uint64_t offset_ = 0;
};

// The member list of an archive file, read header by header.
bool ReadFileDirectory(const RegularFile& file, std::vector<LzhMember>& members, std::string* error) {
  members.clear();
  const std::uint64_t size = file.Size();
  std::string window;
  std::uint64_t pos = 0;
  for (;;) {
    if (pos >= size) {
      members.clear();
      return Fail(error, pos == 0 ? "not an LZH archive" : "archive cut short (no end mark)");
    }
    window.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kHeaderWindow, size - pos)));
    const std::optional<std::size_t> got = file.ReadAt(pos, window.data(), window.size());
    if (!got || *got != window.size()) {
      members.clear();
      return Fail(error, "cannot read the archive at byte " + std::to_string(pos));
    }
    LzhMember m;
    std::string why;
    const int r = LzhHeader::Read(window, 0, m, &why, size - pos);
    if (r == 0) break;
    if (r < 0) {
      members.clear();
      return Fail(error, "damaged archive at byte " + std::to_string(pos) + ": " + why);
    }
    m.offset += pos;
    m.dataOffset += pos;
    m.end += pos;
    members.push_back(std::move(m));
    pos = members.back().end;
  }
  if (members.empty() && size > 1) return Fail(error, "not an LZH archive");
  return true;
}

// Copies bytes [from, to) of the old archive.
bool CopyRange(const RegularFile& from, std::uint64_t begin, std::uint64_t end, ArchiveOut& out, std::string& buffer,
               WriteError& why) {
  buffer.resize(kPiece);
  for (std::uint64_t at = begin; at < end;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, end - at));
    const std::optional<std::size_t> got = from.ReadAt(at, buffer.data(), want);
    if (!got || *got != want) {
      why = {"cannot read the old archive at byte " + std::to_string(at), 0};
      return false;
    }
    if (!out.Write(std::string_view(buffer.data(), want))) return false;
    at += want;
  }
  return true;
}

// One new member from a file, streamed: the header with sizes still open,
// the data packed piece by piece (or stored, when packing does not make them
// smaller), then the header again with the sizes and CRC.
bool PackFile(const std::filesystem::path& file, const std::string& name, ArchiveOut& out, std::string& buffer,
              WriteError& why) {
  RegularFile in;
  const FileReadResult opened = in.Open(file, filelimit::kArchiveMember);
  if (!opened.Ok()) {
    why = {"cannot read " + DescribeRefusal(file, opened), 0};
    return false;
  }
  LzhMember m;
  m.name = name;
  m.method = "-lh5-";
  m.modified = HeaderTime(in.WrittenNs());
  const std::string open = LzhHeader::WriteLevel2(m);
  if (open.empty()) {
    why = {"name too long: " + name, 0};
    return false;
  }
  const std::uint64_t headerAt = out.Offset();
  if (!out.Write(open)) return false;
  const std::uint64_t dataAt = out.Offset();

  // Reads the file from the start, counting its bytes and their CRC.
  std::uint64_t read = 0;
  std::uint16_t crc = 0;
  bool readFailed = false;
  auto reader = [&](char* into, std::size_t count) -> std::optional<std::size_t> {
    const std::optional<std::size_t> n = in.ReadAt(read, into, count);
    if (!n || read + *n > filelimit::kArchiveMember) {  // unreadable, or grown past what a header holds
      readFailed = true;
      return std::nullopt;
    }
    crc = LzhCrc16(std::string_view(into, *n), crc);
    read += *n;
    return n;
  };
  auto restart = [&] {
    read = 0;
    crc = 0;
  };
  const bool packed = Lh5Encoder::CompressStream(reader, [&](std::string_view bytes) { return out.Write(bytes); });
  if (!packed && !readFailed) return false;  // the archive could not be written
  if (readFailed || read == 0 || out.Offset() - dataAt >= read) {
    // Stored as it is: packing made it no smaller (or the file was empty).
    if (readFailed) {
      why = {"cannot read " + PathToUtf8(file), 0};
      return false;
    }
    if (!out.TruncateTo(dataAt)) return false;
    m.method = "-lh0-";
    restart();
    buffer.resize(kPiece);
    for (;;) {
      const std::optional<std::size_t> n = reader(buffer.data(), buffer.size());
      if (!n) {
        why = {"cannot read " + PathToUtf8(file), 0};
        return false;
      }
      if (*n == 0) break;
      if (!out.Write(std::string_view(buffer.data(), *n))) return false;
    }
  }
  m.originalSize = read;
  m.packedSize = out.Offset() - dataAt;
  m.crc = crc;
  const std::string closed = LzhHeader::WriteLevel2(m);
  if (closed.size() != open.size()) {
    why = {"member too large for its header: " + name, 0};
    return false;
  }
  return out.WriteAt(headerAt, closed);
}

}  // namespace

bool LzhArchive::ReadDirectory(std::string_view archive, std::vector<LzhMember>& members, std::string* error) {
  members.clear();
  std::size_t pos = 0;
  for (;;) {
    // Every writer closes the archive with a 0 byte; data that stop
    // before it were cut short, and members after the cut would be lost.
    if (pos >= archive.size()) {
      members.clear();
      return Fail(error, pos == 0 ? "not an LZH archive" : "archive cut short (no end mark)");
    }
    LzhMember m;
    std::string why;
    const int r = LzhHeader::Read(archive, pos, m, &why);
    if (r == 0) break;
    if (r < 0) {
      members.clear();
      return Fail(error, "damaged archive at byte " + std::to_string(pos) + ": " + why);
    }
    members.push_back(std::move(m));
    pos = members.back().end;
  }
  // A lone end mark is an empty archive; other bytes without a single
  // member are not an archive at all.
  if (members.empty() && archive.size() > 1) return Fail(error, "not an LZH archive");
  return true;
}

bool LzhArchive::List(const std::filesystem::path& archive, std::vector<LzhMember>& members, std::string* error) {
  RegularFile file;
  const FileReadResult opened = file.Open(archive, UINT64_MAX);
  if (!opened.Ok()) {
    members.clear();
    return Fail(error, "cannot read " + DescribeRefusal(archive, opened));
  }
  return ReadFileDirectory(file, members, error);
}

std::string LzhArchive::PackMember(std::string_view nameUtf8, std::string_view data, std::int64_t modified) {
  LzhMember m;
  m.name.assign(nameUtf8);
  m.originalSize = data.size();
  m.crc = LzhCrc16(data);
  m.modified = modified;
  std::string packed = data.empty() ? std::string() : Lh5Encoder::Compress(data);
  if (data.empty() || packed.size() >= data.size()) {
    m.method = "-lh0-";
    packed.assign(data);
  } else {
    m.method = "-lh5-";
  }
  m.packedSize = packed.size();
  std::string header = LzhHeader::WriteLevel2(m);
  if (header.empty()) return {};
  return header + packed;
}

bool LzhArchive::Add(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files,
                     std::string* error) {
  RegularFile old;
  std::vector<LzhMember> members;
  const FileReadResult opened = old.Open(archive, UINT64_MAX);
  if (opened.outcome != ReadOutcome::Missing) {
    if (!opened.Ok()) return Fail(error, "cannot read " + DescribeRefusal(archive, opened));
    std::string why;
    if (!ReadFileDirectory(old, members, &why)) return Fail(error, PathToUtf8(archive) + ": " + why);
  }

  // The new members by name; of a name given twice the later file counts.
  std::vector<std::filesystem::path> added;
  std::map<std::string, std::size_t> byName;
  for (const std::filesystem::path& file : files) {
    auto [it, fresh] = byName.emplace(FoldName(PathToUtf8(file.filename())), added.size());
    if (fresh) {
      added.push_back(file);
    } else {
      added[it->second] = file;
    }
  }

  // The new archive is written beside the old one, the files packed into it
  // one after the other and the kept members copied piece by piece: no file
  // is ever whole in memory. A file that cannot be read abandons it, and the
  // old archive stays as it was.
  std::vector<bool> placed(added.size(), false);
  std::string buffer;
  auto pack = [&](std::size_t k, ArchiveOut& out, WriteError& why) {
    placed[k] = true;
    return PackFile(added[k], PathToUtf8(added[k].filename()), out, buffer, why);
  };
  WriteError why;
  const bool written = WriteFileAtomic(
      archive,
      [&](int fd, WriteError& failure) {
        ArchiveOut out(fd);
        for (const LzhMember& m : members) {
          auto it = byName.find(FoldName(m.name));
          if (it == byName.end()) {
            if (!CopyRange(old, m.offset, m.end, out, buffer, failure)) return false;
          } else if (!placed[it->second] && !pack(it->second, out, failure)) {
            return false;
          }
        }
        for (std::size_t k = 0; k < added.size(); ++k) {
          if (!placed[k] && !pack(k, out, failure)) return false;
        }
        return out.Write(std::string_view("\0", 1));
      },
      why);
  if (!written) return Fail(error, why.text);
  return true;
}

bool LzhArchive::AddFolder(const std::filesystem::path& archive, const std::filesystem::path& folder,
                           std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return Fail(error, "no folder " + PathToUtf8(folder));
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    // Files only: a link (never followed), a FIFO or a device is no day file.
    if (it->symlink_status(fe).type() != std::filesystem::file_type::regular) continue;
    if (std::filesystem::equivalent(it->path(), archive, fe)) continue;
    files.push_back(it->path());
  }
  if (ec) return Fail(error, "cannot list " + PathToUtf8(folder) + ": " + ec.message());
  if (files.empty()) return Fail(error, "no files in " + PathToUtf8(folder));
  std::sort(files.begin(), files.end());
  return Add(archive, files, error);
}

bool LzhArchive::Extract(std::string_view archive, const LzhMember& member, std::string& data, std::string* error) {
  data.clear();
  if (member.dataOffset > archive.size() || member.packedSize > archive.size() - member.dataOffset)
    return Fail(error, "member outside the archive");
  if (member.originalSize > kMaxExtract) return Fail(error, "member too large to unpack: " + member.name);
  const std::string_view packed = archive.substr(member.dataOffset, static_cast<std::size_t>(member.packedSize));
  if (member.method == "-lh0-" || member.method == "-lz4-") {
    if (packed.size() != member.originalSize) return Fail(error, "stored size mismatch: " + member.name);
    data.assign(packed);
  } else {
    const int bits = Lh5Decoder::WindowBits(member.method);
    if (bits == 0) return Fail(error, "method " + member.method + " not supported: " + member.name);
    std::string why;
    if (!Lh5Decoder::Decompress(packed, member.originalSize, bits, data, &why))
      return Fail(error, member.name + ": " + why);
  }
  if (LzhCrc16(data) != member.crc) return Fail(error, "CRC mismatch: " + member.name);
  return true;
}

}  // namespace velmora
