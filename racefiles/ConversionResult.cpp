#include "racefiles/ConversionResult.h"

namespace velmora {

std::string_view DescribeRefusal(ConversionRefusal refusal) {
  switch (refusal) {
    case ConversionRefusal::None:
      return "";
    case ConversionRefusal::NoPage:
      return "no saved page";
    case ConversionRefusal::Empty:
      return "the page holds nothing to convert";
    case ConversionRefusal::NoRunners:
      return "the race card lists no runners";
    case ConversionRefusal::NotFinal:
      return "the results are not final yet";
    case ConversionRefusal::OtherRace:
      return "the page is of another race";
    case ConversionRefusal::Broken:
      return "the page is broken";
    case ConversionRefusal::NotWritten:
      return "a file could not be written";
    case ConversionRefusal::DiskFull:
      return "the disk is full";
  }
  return "";
}

std::string DescribeConversion(const ConversionResult& result) {
  std::string text(DescribeRefusal(result.refusal));
  switch (result.refusal) {
    case ConversionRefusal::OtherRace:
    case ConversionRefusal::Broken:
    case ConversionRefusal::NotWritten:
    case ConversionRefusal::DiskFull:
      if (!result.detail.empty()) text += " (" + result.detail + ")";
      break;
    default:
      break;
  }
  return text;
}

}  // namespace velmora
