#pragma once
// A settings file that exists but cannot be read (program/SettingsFile.h
// says why: binary, cut short, too large, ...) is never written over. At
// start-up the window program asks what to do with it:
//
//   Yes  start afresh: the file is kept beside itself, renamed to
//        Spat4Velmora.INI.unreadable-YYYYMMDD-HHMMSS (its bytes as they were,
//        still readable by its owner only), and start-up goes on as a first
//        run with the default settings;
//   No   quit, touching nothing.
//
// Asked through the UserInterface, so that tests and unattended runs (which
// answer No) give the answer.

#include <filesystem>
#include <string>

#include "core/DateTime.h"
#include "core/Environment.h"

namespace velmora {

enum class SettingsStart {
  Readable,  // nothing to ask: the file is read as usual (or there is none)
  Fresh,     // the unreadable file was set aside: start-up goes on afresh
  Quit,      // the user chose to quit, or the file could not be set aside
};

// Where the unreadable file is kept when set aside at `now`.
std::filesystem::path KeptSettingsPath(const ProgramFolder& folder, DateTime now);

// The question: the file, why it cannot be read, and what each answer does.
std::string FreshStartQuestion(const std::string& readError, const std::filesystem::path& kept);

// Before start-up (mMain::StartUp): the question when the settings file
// cannot be read, and its answer carried out.
SettingsStart OfferFreshStart(const Environment& env);

}  // namespace velmora
