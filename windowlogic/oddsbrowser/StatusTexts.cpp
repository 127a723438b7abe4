/*
 * Builds status-line texts for the odds browser. The first summarises pools whose odds were
 * fetched before the newest pool, grouped by fetch time, with a tool-tip sentence naming each
 * group. The second maps the PAT button's result flags to an outcome and that outcome to a text, a
 * problem flag and a detail.
 */
#include "windowlogic/oddsbrowser/StatusTexts.h"

#include <algorithm>
#include <map>
#include <vector>

namespace velmora::windowlogic {
namespace {

// "13:40", or "12/14 13:40" for a time of another day than `newest`.
std::string When(DateTime t, DateTime newest) {
  // A time on the newest time's date shows only hours and minutes; any other date also shows month
  // and day.
  return t.DatePart() == newest.DatePart() ? t.Format("hh:nn") : t.Format("mm/dd hh:nn");
}

}  // namespace

StatusText PoolAgeStatus(const std::optional<OddsPoolTimes>& times) {
  if (!times) return {};
  // Newest is the latest fetch over all pools, starting from a default DateTime.
  DateTime newest;
  for (DateTime t : times->fetched) newest = std::max(newest, t);
  // Older pools by their time (to the second), each group in pool order.
  std::map<double, std::vector<OddsPool>> older;
  std::vector<OddsPool> fresh;
  for (std::size_t p = 0; p < kOddsPools; ++p) {
    const DateTime t = times->fetched[p];
    // Pools with no fetch time are left out of both groups.
    if (t.IsEmpty()) continue;
    if (t < newest) {
      // The map is keyed by serial and ordered ascending, so groups run from the earliest time,
      // and pools fetched in the same second share a group.
      older[t.Serial()].push_back(static_cast<OddsPool>(p));
    } else {
      fresh.push_back(static_cast<OddsPool>(p));
    }
  }
  // When no pool is older than the newest, there is nothing to say and the status is empty.
  if (older.empty()) return {};
  auto names = [](const std::vector<OddsPool>& pools) {
    std::string out;
    for (OddsPool p : pools) out += (out.empty() ? "" : "・") + std::string(PoolLabel(p));
    return out;
  };
  std::string groups;
  for (const auto& [serial, pools] : older)
    groups += (groups.empty() ? "" : "、") + names(pools) + "は" + When(DateTime(serial), newest);
  StatusText status;
  // The line stays short: the fewer pools are named, and several times
  // become their range; the tool tip names each.
  if (older.size() == 1) {
    const std::vector<OddsPool>& pools = older.begin()->second;
    // With one older time, whichever side has fewer pools is named. If the old pools outnumber the
    // fresh ones, the fresh pools are named with 以外.
    status.text = (pools.size() > fresh.size() ? names(fresh) + "以外" : names(pools)) + "は" +
                  When(DateTime(older.begin()->first), newest) + "取得";
  } else {
    // With several older times, the map's first and last keys give the earliest and latest time of
    // the range.
    status.text = "一部のオッズは" + When(DateTime(older.begin()->first), newest) + "～" +
                  When(DateTime(older.rbegin()->first), newest) + "取得";
  }
  status.detail = groups +
                  "に取得したオッズです（その後のダウンロードで取得しなかったため、前回の値を表示しています）。"
                  "ほかは" +
                  When(newest, newest) + "取得。";
  return status;
}

PatButtonOutcome PatOutcome(bool written, bool busy, bool anyLayoutOn) {
  // Written wins over busy, and busy over switched off, so a write that succeeded never reports a
  // busy folder.
  if (written) return PatButtonOutcome::Written;
  if (busy) return PatButtonOutcome::Busy;
  if (!anyLayoutOn) return PatButtonOutcome::SwitchedOff;
  return PatButtonOutcome::NotWritten;
}

StatusText PatButtonStatus(PatButtonOutcome outcome) {
  switch (outcome) {
    case PatButtonOutcome::Written:
      return {"PATファイルを出力しました", false, "PATファイルを出力しました"};
    case PatButtonOutcome::Busy:
      return {"PAT出力中止（他のプロセスが書込中）", true, "PAT出力中止（他のプロセスが書込中）"};
    case PatButtonOutcome::SwitchedOff:
      return {"PAT出力はオフです（環境設定でオン）", true,
              "PAT出力がオフになっています。ｵﾌﾟｼｮﾝの「環境設定」でPAT98形式かPAT V50形式にチェックを付けると、"
              "PATファイルを出力します。"};
    case PatButtonOutcome::NotWritten:
      break;
  }
  // NotWritten leaves the switch and reaches this failure text, as would any value outside the
  // enum.
  return {"PAT出力失敗（環境設定を確認）", true,
          "PATファイルを出力できませんでした（環境設定のPAT出力とフォルダを確認してください）"};
}

}  // namespace velmora::windowlogic
