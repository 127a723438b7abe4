#pragma once
// PAT98 and PAT V50 write files of the same names (Zo-, Uo-, De-, UT-, Ks-,
// Uy-), each in its own layout, so the two can never share a folder: the
// files of one would overwrite the other's, and the program reading one
// layout would read the other's. A layout's files are therefore never
// written into the folder that the other layout, switched on, writes to;
// folders are compared as core/SameFolder.h does (trailing separators, "."
// and "..", symbolic links).
//
// The first-run settings name the program folder for both layouts (both
// switched off), so the message says what to do, with an example.
//
// Whatever the switches say, a layout is also never written into a folder
// that holds files of the other layout (one layout exported there by hand,
// then the other). The files tell their layout by name and size: Zo-, Uo-,
// Ks- and Uy- are of fixed sizes that differ between the layouts, So- and
// Yo- are written for PAT V50 only; De- and UT- are alike in both.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/Settings.h"

namespace velmora {

// "PAT98形式" (1) and "PAT V50形式" (2), as the settings dialog names them.
std::string_view PatLayoutName(std::int32_t layout);

// Why layout `layout` (1 PAT98, 2 PAT V50) must not write into `folder`: the
// other layout is switched on with that folder. Empty when it may.
std::string PatFolderClash(const Settings& settings, std::int32_t layout, const std::filesystem::path& folder);

// The same for the settings as they stand: both layouts switched on with
// one folder. Empty when they are apart (or not both on).
std::string PatFolderClash(const Settings& settings);

// The message for two layouts sharing `folder` (the folder as the settings
// name it).
std::string PatFolderClashText(std::string_view folder);

// The layout a file of that name and size was written in (kPat98 or
// kPatV50); 0 for a file both layouts write alike or that is not a PAT file
// of a size either layout writes.
std::int32_t PatFileLayout(std::string_view fileName, std::uintmax_t size);

// A file in `folder` of the layout other than `layout`: its name; nullopt
// when there is none (or no folder).
std::optional<std::string> OtherLayoutFile(std::int32_t layout, const std::filesystem::path& folder);

// Why layout `layout` must not write into `folder`: the folder holds files
// of the other layout. Empty when it may.
std::string PatFolderHoldsOtherLayout(std::int32_t layout, const std::filesystem::path& folder);

// The message for `folder`, which holds `file` of the layout other than
// `layout`.
std::string PatLayoutClashText(std::int32_t layout, std::string_view folder, std::string_view file);

}  // namespace velmora
