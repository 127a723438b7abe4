#pragma once
// The settings file, Spat4Velmora.INI in the program folder: code page 932,
// CR LF, rewritten whole on every save (comments and unknown keys the user
// added do not survive). Written in this order, without blank lines:
//
//   [Position]     OddsLEFT, OddsTOP, LastDate (yyyy/mm/dd)
//   [Folder]       Data, Archive
//   [Pat]          Output1, Output2, PAT1, PAT2
//   [Network]      TimeOut1, TimeOut2, DialUp, Proxy
//   [Option]       Option1 ... Option5, Font, LoginWait, UserURL
//   five comment lines warning that personal data follows
//   [PrivateInfo]  ID, Pass (scrambled, program/clsCrypt.h), Birth (yyyy/mm/dd)
//
// A zero date is written as 1899/12/30, the zero day, and reads back as zero.
// Keys are read without regard to letter case ("UserURL" is UserUrl).

#include <filesystem>
#include <string>
#include <string_view>

#include "core/ProgramFolder.h"
#include "core/Settings.h"

namespace velmora {

inline constexpr std::string_view kAppTitle = "Spat4Velmora";

// Every default, the folders under the program folder.
Settings DefaultSettings(const ProgramFolder& programFolder);

// Reads the program folder's settings file over the defaults into `out`.
// Data is taken from the file only when dataFromFile (the "/OddsTime" rule);
// otherwise it stays the default. LastDate and Birth are taken only when they
// read as dates; a Pass that does not decode to 0-9999 gives 0. A missing
// file gives the defaults.
//
// A file that exists but is not a settings file the program can take is
// never read over the defaults: false, with `error` naming the file and
// saying why (out keeps the defaults). That is a file that is not a regular
// file or over 1 MB, holds control bytes or bytes that are no code page 932
// text, has no section, has no [PrivateInfo] ID (the program writes it last,
// so a file without it was cut short), or whose ID is not a number. UTF-16
// with a byte-order mark, CR-only line ends and a trailing ^Z are read.
bool ReadSettingsFile(const ProgramFolder& programFolder, bool dataFromFile, Settings& out, std::string& error);

// What a save writes when the file on disk has moved on since `baseline`
// was read from it: the keys `mine` changed against `baseline`, every other
// key as `onDisk` holds it. So two processes on one folder keep each other's
// changes.
Settings MergeSettings(const Settings& onDisk, const Settings& baseline, const Settings& mine);

// The file's text (UTF-8, CR LF after every line); passText is the
// scrambled PIN that goes after "Pass=".
std::string SettingsFileText(const Settings& s, std::string_view passText);

}  // namespace velmora
