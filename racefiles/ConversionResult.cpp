/*
 * Turns a conversion's refusal into the sentence the user reads. For the refusals whose cause the
 * converter can name, its detail is appended in full-width parentheses.
 */
#include "racefiles/ConversionResult.h"

namespace velmora {

std::string_view DescribeRefusal(ConversionRefusal refusal) {
  switch (refusal) {
    case ConversionRefusal::None:
      return "";
    case ConversionRefusal::NoPage:
      return "保存されたページがありません";
    case ConversionRefusal::Empty:
      return "ページに変換できるものがありません";
    case ConversionRefusal::NoRunners:
      return "出馬表に出走馬がありません";
    case ConversionRefusal::NotFinal:
      return "成績が確定していません";
    case ConversionRefusal::OtherRace:
      return "別のレースのページです";
    case ConversionRefusal::Broken:
      return "ページが壊れています";
    case ConversionRefusal::NotWritten:
      return "ファイルを書き込めませんでした";
    case ConversionRefusal::DiskFull:
      return "ディスクがいっぱいです";
  }
  // Reached only by a value outside the listed enumerators, which reads as no refusal.
  return "";
}

std::string DescribeConversion(const ConversionResult& result) {
  std::string text(DescribeRefusal(result.refusal));
  // Only these four refusals take the detail, and only when it is not empty; NotFinal, for
  // example, shows the sentence alone.
  switch (result.refusal) {
    case ConversionRefusal::OtherRace:
    case ConversionRefusal::Broken:
    case ConversionRefusal::NotWritten:
    case ConversionRefusal::DiskFull:
      if (!result.detail.empty()) text += "（" + result.detail + "）";
      break;
    default:
      break;
  }
  return text;
}

}  // namespace velmora
