/*
 * Tests clsIniFile against real files in a temporary directory, written either as UTF-8 text
 * encoded to code page 932 or as raw bytes. The cases pin the reading rules (letter case, blanks,
 * quotes, comments, first section and first key winning), the integer parse, the encodings an
 * editor may save, and the refusal of oversized or malformed files. The write paths are checked
 * byte for byte, so untouched lines are shown to survive. A seeded random-bytes test runs every
 * method over garbage.
 */
#include "core/clsIniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "core/IniDocument.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

using namespace std::string_literals;

// Each test gets a fresh temporary directory and a file path inside it; the file exists only after
// a test writes it.
struct IniFixture : ::testing::Test {
  test::TempDir dir;
  std::filesystem::path file = dir / "test.ini";

  // Writes UTF-8 text to the file in code page 932.
  void WriteText(std::string_view utf8) { dir.Write("test.ini", text::EncodeCp932(utf8)); }
  // Reads the file back and decodes it, so expected texts can be written in UTF-8.
  std::string ReadText() const { return text::DecodeCp932(test::TempDir::Read(file)); }
  // Instances hold no file state, so a fresh one sees every earlier write.
  clsIniFile Ini(std::string section) const { return clsIniFile(file, std::move(section)); }
};

TEST_F(IniFixture, ReadsLikeThePrivateProfileFunctions) {
  // Each line probes one rule: a comment holding "=", a key before any section, a header with
  // blanks inside the brackets and text after them, a tab-separated key, empty and blank-only
  // values, quoted values, an unmatched quote, CP932 text, a line without "=", and a second copy
  // of the section.
  WriteText(
      "; comment=not a key\r\n"
      "top=before any section\r\n"
      "  [ Option ]  trailing text\r\n"
      "Option1 = 1 \r\n"
      "\tFont\t=\t2\n"
      "Empty=\r\n"
      "Spaces=   \r\n"
      "Quoted=\"  a b  \"\r\n"
      "Single='x'\r\n"
      "Lone=\"\r\n"
      "Name=大井ＡＢＣ abc 船橋\r\n"
      "NoEquals\r\n"
      ";Option2=5\r\n"
      "[option]\r\n"
      "Option1=9\r\n"
      "Dup=first\r\n"
      "dup=second\r\n");
  // "OPTION" finds "[ Option ]", showing that both letter case and the blanks inside the brackets
  // are ignored.
  clsIniFile ini = Ini("OPTION");
  EXPECT_EQ(ini.GetString("option1", "d"), "1");
  EXPECT_EQ(ini.GetString("FONT", "d"), "2");
  EXPECT_EQ(ini.GetString("Empty", "d"), "d");
  EXPECT_EQ(ini.GetString("Spaces", "d"), "d");
  EXPECT_EQ(ini.GetString("Quoted", "d"), "  a b  ");
  EXPECT_EQ(ini.GetString("Single", "d"), "x");
  // A single quote with no partner is kept as the value.
  EXPECT_EQ(ini.GetString("Lone", "d"), "\"");
  EXPECT_EQ(ini.GetString("Name", "d"), "大井ＡＢＣ abc 船橋");
  EXPECT_EQ(ini.GetString("NoEquals", "d"), "d");
  EXPECT_EQ(ini.GetString("Option2", "d"), "d");
  EXPECT_EQ(ini.GetString(";Option2", "d"), "d");
  // The second [option] section is never read, as on Windows.
  EXPECT_EQ(ini.GetString("Dup", "d"), "d");
  EXPECT_EQ(Ini("").GetString("top", "d"), "before any section");
  EXPECT_EQ(Ini("Missing").GetString("Option1", "d"), "d");
  // A missing file reads like an empty one.
  EXPECT_EQ(clsIniFile(dir / "none.ini", "Option").GetString("Option1", "d"), "d");
}

TEST_F(IniFixture, DuplicateKeysFirstWins) {
  WriteText("[S]\r\nKey=first\r\nKEY=second\r\n");
  EXPECT_EQ(Ini("s").GetString("key", ""), "first");
}

TEST_F(IniFixture, IntegersReadTheLeadingDigits) {
  WriteText(
      "[N]\r\nA=102abc\r\nB=abc\r\nC=\r\nD= -42 \r\nE=+7\r\nF=99999999999\r\nG=-99999999999\r\n"
      "H=\"15\"\r\nI=0x1F\r\nJ=- 3\r\nK=\"  12\"\r\nL=\"\"\r\n");
  struct Case {
    const char* key;
    std::int32_t want;
  };
  // Traces: "102abc" stops at 'a', "0x1F" stops after the 0, and "- 3" has a blank after the sign
  // and gives 0. "  12" inside quotes gives 12, and values beyond 32 bits saturate. An empty
  // value, quoted or not, gives the default 1234.
  const Case cases[] = {
      {"A", 102}, {"B", 0}, {"C", 1234}, {"D", -42}, {"E", 7},    {"F", 2147483647}, {"G", -2147483647 - 1},
      {"H", 15},  {"I", 0}, {"J", 0},    {"K", 12},  {"L", 1234}, {"Missing", 1234}};
  clsIniFile ini = Ini("n");
  for (const Case& c : cases) EXPECT_EQ(ini.GetInteger(c.key, 1234), c.want) << c.key;
}

// What an editor saves: CR-only line ends, a trailing ^Z, UTF-16 or UTF-8
// with a byte-order mark; all read as the same settings.
TEST_F(IniFixture, EditorFormsReadAlike) {
  const std::string plain = text::EncodeCp932("[Option]\r\nLoginWait=7000\r\nUserUrl=大井\r\n");
  // Both byte orders are built unit by unit from the same CR-only text, each after its byte-order
  // mark.
  std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
  for (char16_t u : std::u16string(u"[Option]\rLoginWait=7000\rUserUrl=大井\r")) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    utf16le += std::string{lo, hi};
    utf16be += std::string{hi, lo};
  }
  const std::string cases[] = {plain,          text::EncodeCp932("[Option]\rLoginWait=7000\rUserUrl=大井\r"),
                               plain + "\x1A", "\xEF\xBB\xBF[Option]\nLoginWait=7000\nUserUrl=大井\n",
                               utf16le,        utf16be};
  // All six forms must give the same two settings.
  for (const std::string& bytes : cases) {
    dir.Write("test.ini", bytes);
    EXPECT_EQ(Ini("Option").GetInteger("LoginWait", 5000), 7000) << bytes;
    EXPECT_EQ(Ini("Option").GetString("UserUrl", ""), "大井") << bytes;
  }
}

// Files that are not read at all: the keys read as missing and a write
// leaves the file as it was.
TEST_F(IniFixture, RefusesHugeFilesDevicesAndBrokenUtf16) {
  // The comment alone pushes the file past the limit, so the whole file is refused; the other two
  // inputs are UTF-16 with a byte-order mark but broken contents.
  const std::string huge = "[S]\r\nK=1\r\n;" + std::string(ini::kMaxIniBytes, 'x') + "\r\n";
  for (const std::string& bytes : {huge, "\xFF\xFE[\0S\0]"s, "\xFF\xFE\x00\xDC"s}) {
    dir.Write("test.ini", bytes);
    EXPECT_EQ(Ini("S").GetInteger("K", 5), 5);
    // The write must fail, and the next check shows the bytes were not rewritten.
    EXPECT_FALSE(Ini("S").SetString("K", "2"));
    EXPECT_EQ(test::TempDir::Read(file), bytes);
  }
  // A link to a device is not a regular file, so reading it fails with a message and GetString
  // returns the default.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.ini");
  std::string error, bytes;
  EXPECT_EQ(ini::ReadIniBytes(dir / "zero.ini", bytes, error), ini::ReadStatus::Unreadable);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(clsIniFile(dir / "zero.ini", "S").GetString("K", "d"), "d");
}

TEST_F(IniFixture, DocumentReadsOnceWithTheSameRules) {
  // Mixes CR and CR LF endings and ends with ^Z, so IniDocument is checked against the same
  // parsing rules.
  WriteText("[Option]\rLoginWait=\rFont=\" 2\"\r[PrivateInfo]\r\nID=12345678\r\n\x1A");
  IniDocument doc;
  std::string error;
  ASSERT_EQ(doc.Load(file, error), ini::ReadStatus::Read);
  EXPECT_EQ(doc.GetInteger("option", "LoginWait", 5000), 5000);
  EXPECT_EQ(doc.GetInteger("Option", "font", 1), 2);
  EXPECT_EQ(doc.GetString("PrivateInfo", "ID", ""), "12345678");
  // Value tells an empty value (an empty string) from a missing key (nullopt); GetString and
  // GetInteger map both to the default.
  EXPECT_EQ(doc.Value("Option", "LoginWait"), std::string());
  EXPECT_EQ(doc.Value("Option", "Missing"), std::nullopt);
  EXPECT_TRUE(doc.HasSection("privateinfo"));
  EXPECT_EQ(doc.SectionCount(), 2u);
  // Loading a missing file reports Missing and keeps no sections from the earlier load.
  EXPECT_EQ(doc.Load(dir / "none.ini", error), ini::ReadStatus::Missing);
  EXPECT_EQ(doc.SectionCount(), 0u);
}

TEST_F(IniFixture, DoubleByteCharactersThatLookLikeBrackets) {
  // In code page 932 "ゾ" is 83 5D and "ー" is 81 5B: their second bytes
  // read as "]" and "[" and must not end a section name early.
  WriteText("[ゾー]\r\nキー=値ゾ]\r\n");
  EXPECT_EQ(Ini("ゾー").GetString("キー", ""), "値ゾ]");
  std::vector<std::string> names;
  ASSERT_EQ(Ini("").EmnumSection(names), 1);
  EXPECT_EQ(names[0], "ゾー");
}

TEST_F(IniFixture, LongValuesAreCutAtACharacterBoundary) {
  // 32766 'a's plus two double-byte characters make 32770 bytes. The cap of 32767 falls inside the
  // first kanji, so that whole character is dropped and only the 'a's remain.
  std::string value(clsIniFile::kMaxValueBytes - 1, 'a');
  value += "漢字";
  dir.Write("test.ini", "[S]\r\nK=" + text::EncodeCp932(value) + "\r\n");
  std::string got = Ini("S").GetString("K", "");
  EXPECT_EQ(got, std::string(clsIniFile::kMaxValueBytes - 1, 'a'));
}

TEST_F(IniFixture, SetStringCreatesAndReplaces) {
  // The file does not exist yet; the first write creates it with the [Pat] section.
  clsIniFile ini = Ini("Pat");
  ASSERT_TRUE(ini.SetString("Output1", "C:/PAT98"));
  ASSERT_TRUE(ini.SetString("PAT1", "1"));
  ini.SetSection("Option");
  ASSERT_TRUE(ini.SetString("UserUrl", "ユーザー"));
  // "PAT" finds "[Pat]", and "output1" replaces "Output1" in place under the file's spelling, as
  // the expected bytes show.
  ini.SetSection("PAT");
  ASSERT_TRUE(ini.SetString("output1", "D:/x"));
  EXPECT_EQ(test::TempDir::Read(file),
            text::EncodeCp932("[Pat]\r\nOutput1=D:/x\r\nPAT1=1\r\n[Option]\r\nUserUrl=ユーザー\r\n"));
  EXPECT_EQ(Ini("option").GetString("userurl", ""), "ユーザー");
}

TEST_F(IniFixture, SetStringKeepsEveryOtherLine) {
  // LF endings, a value with a ';' that is not a comment, blank lines between sections, and no
  // final line break.
  WriteText("; head\n[A]\nX = 1 ; not a comment\n\n\n[B]\nY=2");
  ASSERT_TRUE(Ini("A").SetString("Z", "3"));
  ASSERT_TRUE(Ini("B").SetString("W", "4"));
  ASSERT_TRUE(Ini("a").SetString("x", "5"));
  // Z lands after X's line and before the blank lines. W follows Y=2, whose missing break gets CR
  // LF first. X keeps its name and its LF, so only the added lines carry CR LF.
  EXPECT_EQ(ReadText(), "; head\n[A]\nX=5\nZ=3\r\n\n\n[B]\nY=2\r\nW=4\r\n");
}

TEST_F(IniFixture, SetStringRefusesWhatCannotBeOneLine) {
  clsIniFile ini = Ini("S");
  EXPECT_FALSE(ini.SetString("", "v"));
  EXPECT_FALSE(ini.SetString("a=b", "v"));
  EXPECT_FALSE(ini.SetString("k", "two\r\nlines"));
  EXPECT_FALSE(ini.SetString("k\n[x]", "v"));
  EXPECT_FALSE(ini.SetString(";k", "v"));
  EXPECT_FALSE(Ini("").SetString("k", "v"));
  EXPECT_FALSE(Ini("a]b").SetString("k", "v"));
  // With no file name ReadBytes fails, so nothing is written.
  EXPECT_FALSE(clsIniFile().SetString("k", "v"));
  // None of the refused calls may create the file.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(IniFixture, SetStringFailureIsReported) {
  // A folder in the file's place makes the call return false.
  std::filesystem::create_directories(file);  // a folder where the file should be
  EXPECT_FALSE(Ini("S").SetString("k", "v"));
}

TEST_F(IniFixture, SetStringKeepsAnOwnerOnlyFilePrivate) {
  WriteText("[S]\r\nk=1\r\n");
  // The mode is 0600 before the rewrite and must still be 0600 after it.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(Ini("S").SetString("k", "2"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(IniFixture, DeleteKeyAndSection) {
  WriteText("[A]\r\nk=1\r\nK=2\r\nm=3\r\n[B]\r\nk=4\r\n[a]\r\nk=5\r\n");
  ASSERT_TRUE(Ini("A").DeleteKeyName("k"));
  // Both "k" and "K" go from [A], and so does k=5 from the second copy [a]; m=3 and [B]'s key
  // stay.
  EXPECT_EQ(ReadText(), "[A]\r\nm=3\r\n[B]\r\nk=4\r\n[a]\r\n");
  clsIniFile b = Ini("b");
  // With no argument the current section "b" is used, removing [B] together with its line.
  ASSERT_TRUE(b.DeleteSection());
  EXPECT_EQ(ReadText(), "[A]\r\nm=3\r\n[a]\r\n");
  // "a" matches both [A] and [a], which are all that is left, so the file becomes empty.
  ASSERT_TRUE(b.DeleteSection("a"));
  EXPECT_EQ(ReadText(), "");
  // A missing section or key is not an error.
  EXPECT_TRUE(Ini("none").DeleteSection());
  EXPECT_TRUE(Ini("none").DeleteKeyName("k"));
}

TEST_F(IniFixture, Enumerations) {
  // Holds a key before any section, a comment, an empty value, a section with no keys, a second
  // copy [one] and an empty header [].
  WriteText("k0=v\r\n[One]\r\nA = 1\r\n;c=1\r\nB=\r\n[Two]\r\n[one]\r\nC=3\r\n[]\r\n");
  std::vector<std::string> names{"old", "old", "old", "old"};
  // The four old entries are replaced by the two names; [one] and [] are not listed.
  ASSERT_EQ(Ini("").EmnumSection(names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"One", "Two"}));
  std::vector<std::string> lines;
  ASSERT_EQ(Ini("ONE").EnumSectionString(lines), 2);
  // Blanks around "=" are gone, the comment is left out, and the empty value stays as "B=".
  EXPECT_EQ(lines, (std::vector<std::string>{"A=1", "B="}));
  std::vector<std::string> untouched{"keep"};
  EXPECT_EQ(Ini("Two").EnumSectionString(untouched), 0);
  EXPECT_EQ(untouched, std::vector<std::string>{"keep"});
  // A missing file also leaves the vector as it was.
  EXPECT_EQ(clsIniFile(dir / "none.ini").EmnumSection(untouched), 0);
  EXPECT_EQ(untouched, std::vector<std::string>{"keep"});
}

TEST_F(IniFixture, BinaryGarbageNeverBreaksAnything) {
  // A fixed seed makes every round reproducible.
  std::mt19937 rng(20100313);
  std::uniform_int_distribution<int> byte(0, 255);
  // Bytes below 128 map onto characters the parser treats specially, including a NUL that the s
  // suffix keeps in the string; the rest pass through raw, so double-byte lead bytes appear often.
  const std::string alphabet = "[]=;\r\n \t\"'\x81\x5b\x5d\xe0\xfc\x00"s;
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    int size = byte(rng) * 4;
    for (int i = 0; i < size; ++i) {
      int b = byte(rng);
      bytes += b < 128 ? alphabet[static_cast<std::size_t>(b) % alphabet.size()] : static_cast<char>(b);
    }
    dir.Write("test.ini", bytes);
    // Alternates the implicit section with a two-byte section name.
    clsIniFile ini = Ini(round % 2 ? "" : "\x81\x5b");
    ini.GetString("=", "d");
    ini.GetInteger("k", 1);
    std::vector<std::string> out;
    ini.EmnumSection(out);
    ini.EnumSectionString(out);
    if (round % 15 != 0) continue;  // writes are slow (each one is flushed to disk)
    ini.SetSection("S");
    // Every 15th round checks that a write on top of the garbage reads back and can be removed
    // again.
    ASSERT_TRUE(ini.SetString("k", "v"));
    EXPECT_EQ(ini.GetString("k", "d"), "v") << round;
    ASSERT_TRUE(ini.DeleteKeyName("k"));
    ASSERT_TRUE(ini.DeleteSection());
  }
}

}  // namespace
}  // namespace velmora
