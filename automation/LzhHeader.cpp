/*
 * Parses LZH member headers of levels 0 to 3 out of archive bytes and writes level-2 headers. Read
 * checks the common fields (method at offset 2, sizes at 7 and 11, level at 20), then hands levels
 * 0 and 1 to ReadOld and levels 2 and 3 to ReadNew. Both walk the extended-header chain through
 * ReadExtensions and settle the name through ApplyNames. Read returns 1 for a member, 0 at the
 * end-mark byte and -1 with a reason; on success it sets dataOffset and end. WriteLevel2 leaves
 * the header CRC zero until the rest is built, then patches it in.
 */
#include "automation/LzhHeader.h"

#include "automation/LzhCrc16.h"
#include "core/DateTime.h"
#include "core/Text.h"

namespace velmora {
namespace {

// Little-endian value of `bytes` bytes starting at `at`; it checks no bounds, so callers check the
// length first.
std::uint32_t Le(std::string_view s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

void PutLe(std::string& s, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Always returns -1, so a caller can return Fail(...) directly; error may be null.
int Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return -1;
}

// A DOS time is a wall-clock reading without a zone: taken as Japan time,
// as the program's own times are.
std::int64_t FromDosTime(std::uint32_t dos) {
  // The date holds year-1980 in bits 9-15, month in 5-8 and day in 0-4; the time holds hour in
  // 11-15, minute in 5-10 and halved seconds in 0-4. For example, date 27<<9|3<<5|13 is
  // 2007-03-13, and time 9<<11|30<<5 is 09:30:00.
  const unsigned date = dos >> 16, time = dos & 0xFFFF;
  CivilDateTime c{static_cast<int>(1980 + (date >> 9)), static_cast<int>((date >> 5) & 15),
                  static_cast<int>(date & 31),          static_cast<int>(time >> 11),
                  static_cast<int>((time >> 5) & 63),   static_cast<int>((time & 31) * 2)};
  // Impossible fields such as month 0 or hour 24 give time 0 instead of failing the header.
  if (!IsValidDate(c.year, c.month, c.day) || c.hour > 23 || c.minute > 59 || c.second > 59) return 0;
  return DateTime::FromCivil(c).ToUnixJapan();
}

// Stored name bytes to UTF-8: 0xFF (between folders) and "\" become "/".
// 0xFF is never part of a code page 932 character, so it can go first.
std::string NameToUtf8(std::string raw) {
  for (char& ch : raw) {
    if (static_cast<unsigned char>(ch) == 0xFF) ch = '/';
  }
  std::string utf8 = text::DecodeCp932(raw);
  for (char& ch : utf8) {
    if (ch == '\\') ch = '/';
  }
  return utf8;
}

// Collects what the extended headers say; crcAt is where the header CRC's two bytes sit, so
// ReadNew can zero them before recomputing.
struct Extensions {
  std::string name, folder;
  bool hasName = false;
  bool hasCrc = false;
  std::size_t crcAt = 0;
  std::uint16_t headerCrc = 0;
};

// Walks the chain of extended headers in [pos, limit); `sizeBytes` is the
// width of the size fields (2, or 4 for level 3). On success `pos` is just
// past the chain and `member` has what the headers say.
bool ReadExtensions(std::string_view a, std::size_t& pos, std::size_t limit, int sizeBytes, std::uint32_t firstSize,
                    Extensions& ext, LzhMember& m) {
  // Each extended header is a type byte, its data and the next header's size field, and its size
  // counts all three, so 1 + sizeBytes is the smallest legal size.
  const std::size_t minSize = 1 + static_cast<std::size_t>(sizeBytes);
  for (std::uint32_t size = firstSize; size != 0;) {
    // Testing size > limit first keeps limit - size from wrapping; a size too small or too large
    // ends the walk as damage.
    if (size < minSize || size > limit || pos > limit - size) return false;
    const unsigned type = static_cast<unsigned char>(a[pos]);
    const std::string_view data = a.substr(pos + 1, size - minSize);
    switch (type) {
      case 0x00:
        if (data.size() < 2) return false;
        ext.hasCrc = true;
        ext.crcAt = pos + 1;
        ext.headerCrc = static_cast<std::uint16_t>(Le(data, 0, 2));
        break;
      case 0x01:
        ext.hasName = true;
        ext.name.assign(data);
        break;
      case 0x02:
        ext.folder.assign(data);
        break;
      case 0x42:
        if (data.size() < 16) return false;
        // Type 0x42 gives 64-bit packed and original sizes as two 32-bit halves, overriding the
        // base header's 32-bit fields.
        m.packedSize = Le(data, 0, 4) | (std::uint64_t{Le(data, 4, 4)} << 32);
        m.originalSize = Le(data, 8, 4) | (std::uint64_t{Le(data, 12, 4)} << 32);
        break;
      case 0x54:
        if (data.size() < 4) return false;
        // A Unix time header overrides the time taken from the base header.
        m.modified = static_cast<std::int64_t>(Le(data, 0, 4));
        break;
      // Unknown types are skipped by their size alone.
      default:
        break;
    }
    // The next size sits in the last sizeBytes bytes of the current header; a zero there ends the
    // chain.
    size = Le(a, pos + size - static_cast<std::size_t>(sizeBytes), sizeBytes);
    pos += data.size() + minSize;
  }
  return true;
}

void ApplyNames(const Extensions& ext, LzhMember& m) {
  if (ext.hasName) m.name = NameToUtf8(ext.name);
  if (!ext.folder.empty()) {
    std::string folder = NameToUtf8(ext.folder);
    // A "/" is added when the folder lacks one, so the folder and the name always join with a
    // separator.
    if (folder.back() != '/') folder.push_back('/');
    m.name = folder + m.name;
  }
}

// Levels 0 and 1: the base header carries the name and an MS-DOS time.
int ReadOld(std::string_view a, std::size_t offset, LzhMember& m, std::string* error) {
  // Byte 0 counts the header without its size and checksum bytes; 24 is the fixed 22 bytes plus
  // the 2-byte CRC with an empty name.
  const std::size_t base = static_cast<unsigned char>(a[offset]) + 2u;
  if (base < 22 + 2) return Fail(error, "header too short");
  if (a.size() - offset < base) return Fail(error, "truncated header");
  const std::string_view h = a.substr(offset, base);
  unsigned sum = 0;
  // The checksum is the byte sum, modulo 256, of everything after the first two bytes.
  for (std::size_t i = 2; i < base; ++i) sum += static_cast<unsigned char>(h[i]);
  if ((sum & 0xFF) != static_cast<unsigned char>(h[1])) return Fail(error, "header checksum mismatch");
  const std::size_t nameLen = static_cast<unsigned char>(h[21]);
  // Level 0 needs only the CRC after the name; level 1 also needs the OS byte and the first
  // extended size, 5 bytes in all.
  const std::size_t need = 22 + nameLen + (m.level == 0 ? 2 : 5);
  if (base < need) return Fail(error, "header too short");
  m.name = NameToUtf8(std::string(h.substr(22, nameLen)));
  m.crc = static_cast<std::uint16_t>(Le(h, 22 + nameLen, 2));
  m.modified = FromDosTime(Le(h, 15, 4));
  std::size_t pos = offset + base;
  if (m.level == 1) {
    m.os = h[24 + nameLen];
    Extensions ext;
    const std::size_t start = pos;
    // Level-1 extended headers follow the base header and are bounded only by the end of the
    // archive bytes.
    if (!ReadExtensions(a, pos, a.size(), 2, Le(h, base - 2, 2), ext, m)) return Fail(error, "bad extended header");
    const std::size_t extBytes = pos - start;
    // At level 1 the packed size includes the extended headers, so their length is subtracted to
    // leave the data's length.
    if (m.packedSize < extBytes) return Fail(error, "bad packed size");
    m.packedSize -= extBytes;
    ApplyNames(ext, m);
  }
  m.dataOffset = pos;
  return 1;
}

// Levels 2 and 3: the whole header's size comes first, names and times
// may sit in extended headers.
int ReadNew(std::string_view a, std::size_t offset, LzhMember& m, std::string* error) {
  const bool level3 = m.level == 3;
  // The fixed part ends with the first extended size: 2 bytes at offset 24 for level 2, 4 bytes at
  // offset 28 for level 3.
  const std::size_t base = level3 ? 32 : 26;
  if (a.size() - offset < base) return Fail(error, "truncated header");
  const std::size_t total = level3 ? Le(a, offset + 24, 4) : Le(a, offset, 2);
  if (total < base || total > a.size() - offset) return Fail(error, "truncated header");
  const std::string_view h = a.substr(offset, total);
  m.crc = static_cast<std::uint16_t>(Le(h, 21, 2));
  m.os = h[23];
  m.modified = static_cast<std::int64_t>(Le(h, 15, 4));
  std::size_t pos = base;
  Extensions ext;
  // The chain is read within h, so no extended header reaches past the header's own total size.
  if (!ReadExtensions(h, pos, total, level3 ? 4 : 2, Le(h, base - (level3 ? 4 : 2), level3 ? 4 : 2), ext, m))
    return Fail(error, "bad extended header");
  if (ext.hasCrc) {
    // The CRC covers the whole header with its own two bytes zeroed, as WriteLevel2 computes it.
    std::string copy(h);
    copy[ext.crcAt] = copy[ext.crcAt + 1] = 0;
    if (LzhCrc16(copy) != ext.headerCrc) return Fail(error, "header CRC mismatch");
  }
  ApplyNames(ext, m);
  m.dataOffset = offset + total;
  return 1;
}

}  // namespace

int LzhHeader::Read(std::string_view a, std::size_t offset, LzhMember& m, std::string* error) {
  return Read(a, offset, m, error, a.size());
}

int LzhHeader::Read(std::string_view a, std::size_t offset, LzhMember& m, std::string* error,
                    std::uint64_t archiveSize) {
  // The member is reset first, so no field of an earlier member carries over.
  m = LzhMember{};
  if (offset >= a.size()) return Fail(error, "no header");
  // A zero byte where a header would start is the end mark, and it returns 0.
  if (a[offset] == 0) return 0;
  if (a.size() - offset < 22) return Fail(error, "truncated header");
  m.offset = offset;
  m.level = static_cast<unsigned char>(a[offset + 20]);
  m.method.assign(a.substr(offset + 2, 5));
  // Only the two dashes of the method are checked; the three letters between them may be anything.
  if (m.method[0] != '-' || m.method[4] != '-') return Fail(error, "not an LZH header");
  m.packedSize = Le(a, offset + 7, 4);
  m.originalSize = Le(a, offset + 11, 4);
  int r = 0;
  switch (m.level) {
    case 0:
    case 1:
      r = ReadOld(a, offset, m, error);
      break;
    case 2:
    case 3:
      if (m.level == 3 && Le(a, offset, 2) != 4) return Fail(error, "bad level-3 header");
      r = ReadNew(a, offset, m, error);
      break;
    default:
      return Fail(error, "unknown header level " + std::to_string(m.level));
  }
  if (r != 1) return r;
  if (m.name.empty()) return Fail(error, "member without a name");
  // The packed data must end within archiveSize, which the shorter overload sets to a.size().
  if (m.packedSize > archiveSize - m.dataOffset) return Fail(error, "truncated data of " + m.name);
  m.end = m.dataOffset + static_cast<std::size_t>(m.packedSize);
  return 1;
}

std::string LzhHeader::WriteLevel2(const LzhMember& m) {
  const std::string name = text::EncodeCp932(m.name);
  // The count is 26 fixed bytes, 5 for the CRC extended header, and the name header's type byte
  // plus its closing 2-byte size and the name. A 222-byte name gives 256, so 7 more makes 263.
  std::size_t total = 26 + 5 + 3 + name.size();
  // A size ending in a 0 byte is lengthened by the Unix time header (a
  // padding byte after the chain is what some readers do not skip).
  const bool unixTime = total % 256 == 0;
  if (unixTime) total += 7;
  // An empty string means a field does not fit its width.
  if (total > 0xFFFF || m.method.size() != 5 || m.packedSize > 0xFFFFFFFFu || m.originalSize > 0xFFFFFFFFu) return {};
  std::string h;
  h.reserve(total);
  PutLe(h, total, 2);
  h += m.method;
  PutLe(h, m.packedSize, 4);
  PutLe(h, m.originalSize, 4);
  // The Unix time goes into the slot where levels 0 and 1 keep a DOS time.
  PutLe(h, static_cast<std::uint64_t>(m.modified) & 0xFFFFFFFFu, 4);
  h.push_back(0x20);
  h.push_back(2);
  PutLe(h, m.crc, 2);
  h.push_back(kOsId);
  PutLe(h, 5, 2);
  // crcAt points at the 0x00 header's data, one byte past its type.
  const std::size_t crcAt = h.size() + 1;
  h.push_back(0x00);
  PutLe(h, 0, 2);
  PutLe(h, 3 + name.size(), 2);
  h.push_back(0x01);
  h += name;
  if (unixTime) {
    PutLe(h, 7, 2);
    h.push_back(0x54);
    PutLe(h, static_cast<std::uint64_t>(m.modified) & 0xFFFFFFFFu, 4);
  }
  PutLe(h, 0, 2);
  // The CRC is taken while its field still holds zero, then written in place.
  const std::uint16_t crc = LzhCrc16(h);
  h[crcAt] = static_cast<char>(crc & 0xFF);
  h[crcAt + 1] = static_cast<char>(crc >> 8);
  return h;
}

}  // namespace velmora
