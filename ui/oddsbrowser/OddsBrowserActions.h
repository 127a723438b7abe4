#pragma once
// What the odds browser's PAT and download buttons ask of the program: the
// program hands the window an implementation over its automation object.

#include <string>

namespace velmora {

class OddsBrowserActions {
 public:
  virtual ~OddsBrowserActions() = default;
  // PAT files of one race in every layout switched on; false when none was
  // written (no layout on, no folder, no race file).
  virtual bool OutputPatRace(int meeting, int race) = 0;
  // The race's odds and race card requested and one download pass run (all
  // bet types; whatever else the meeting table asks comes too). False when
  // the pass could not run (login failed, another pass running).
  virtual bool DownloadRace(int meeting, int race) = 0;
  // Why the last of them wrote nothing because another process writes the
  // program folder (the user was told in a message box); empty otherwise.
  virtual const std::string& LastRefusal() const {
    static const std::string none;
    return none;
  }
};

}  // namespace velmora
