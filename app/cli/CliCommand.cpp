/*
 * Keeps the command table that the tool dispatches on and the two ways a command reports trouble.
 * Commands() builds the table once as a function-local static and returns it by reference, so the
 * pointers FindCommand hands out stay valid for the whole run. Fail writes a plain error line.
 * Usage names the command and adds its usage line: it takes the command stored in the context, or
 * else looks it up by the parsed command name, and passes it to PrintUsageError.
 */
#include "app/cli/CliCommand.h"

namespace velmora::cli {

// The status comes back unchanged, so a caller can end with return context.Fail(text) or pass
// kExitUsage or another code.
int CliContext::Fail(std::string_view message, int status) const {
  err << "velmora-cli: " << message << "\n";
  return status;
}

int CliContext::Usage(std::string_view message) const {
  // A context built without its command, as the command tests build one, falls back to the name
  // lookup; an unknown name gives nullptr and so only the bare message.
  return PrintUsageError(err, command != nullptr ? command : FindCommand(options.command), message);
}

int PrintUsageError(std::ostream& err, const CliCommand* command, std::string_view message) {
  if (command == nullptr) {
    err << "velmora-cli: " << message << "\n";
    return kExitUsage;
  }
  // The space before the usage is written only when the usage is non-empty; for archive the second
  // line reads "使い方: velmora-cli archive [--date D]".
  err << "velmora-cli: " << command->name << ": " << message << "\n"
      << "使い方: velmora-cli " << command->name << (command->usage.empty() ? "" : " ") << command->usage << "\n";
  return kExitUsage;
}

const std::vector<CliCommand>& Commands() {
  // Every row's text is a string literal, so the string_views stay valid for the program's life;
  // the row order is the order --help prints.
  static const std::vector<CliCommand> table = {
      {"settings", "[--login | --pin-stdin]",
       "ウィンドウなしで起動して、使われる設定を表示します。--login: 加入者番号、生年月日 (YYYY-MM-DD)、"
       "暗証番号を1行ずつ標準入力から読んで設定します。--pin-stdin: 暗証番号だけを読みます",
       RunSettings},
      {"meetings", "[--date D | --download]",
       "指定した日の開催情報を表示します。--download: 本日の開催情報をサイトから取得します", RunMeetings},
      {"download", "[--date today] [--meeting I|all] [--race R|all] [--kinds odds,raceform,results] [--bets MASK]",
       "本日のレースのページをダウンロードして (1ページに1行、Ctrl-Cで中止)、変換した結果を表示します",
       RunDownload},
      {"convert", "[--date D] [--meeting I] [--race R|all] [--kind raceform|odds|results|all]",
       "保存したページからレースファイルを作り直します", RunConvert},
      {"show", "[--date D] [--meeting I] --race R [--converted]",
       "保存したレースを表示します: 出走馬とシェア・人気、オッズ表、払戻金", RunShow},
      {"movement", "[--date D] [--meeting I] --race R [--csv FILE]",
       "保存したレースのオッズが取得ごとにどう動いたか (変化、急落) と、単勝・馬連・三連単の票数から見た各馬の"
       "勝率を表示します。--csv: 同じ内容を表計算用に書き出します",
       RunMovement},
      {"tickets",
       "[--date D] [--meeting I] --race R --type TYPE (--box H,H,... | --nagashi AXIS/H,H,... [--position N] | "
       "--formation H,.../H,...[/H,...]) [--budget YEN] [--csv FILE]",
       "枠複 枠単 馬複 馬単 ワイド 3連複 3連単 のボックス・流し・フォーメーションを買い目にして、オッズ、点数、"
       "合成オッズ、予算に対する金額、単勝の票数から見た期待値を表示します。--csv: 買い目を表計算用に書き出します",
       RunTickets},
      {"export", "--format pat98|patv50|csv [--date D] [--meeting I] [--race R|all] [--kaisai-info] [--out DIR|FILE]",
       "保存したレースファイルからPATファイルまたはCSVを書き出します", RunExport},
      {"run", "[--tick-seconds N] [--until HH:MM] [--start-time HH:MM] [--speed N]",
       "無人運転 (/OddsTime): VelmoraTimeEvent.txtの時刻イベントを、動作7か--untilの時刻かCtrl-Cまで実行します",
       RunRun},
      {"archive", "[--date D]", "指定した日のフォルダをアーカイブフォルダに spat4_yyyymmdd.lzh として圧縮します",
       RunArchive},
      {"calendar", "[--year YYYY]",
       "日付フォルダから1年の開催日を表示します (年ごとの開催日一覧ファイルも書きます)", RunCalendar},
      {"history",
       "update [--from D] [--to D] [--db URL] | query \"SQL\" [--db URL] [--csv FILE] | horse NAME [--before D] "
       "[--db URL]",
       "オッズ履歴のデータベース: 日付フォルダを取り込む、SQLで問い合わせる (読み取り専用)、馬の過去の成績", RunHistory},
  };
  return table;
}

// Exact, case-sensitive linear search; an empty name, with no command given, matches no row and
// yields nullptr.
const CliCommand* FindCommand(std::string_view name) {
  for (const CliCommand& c : Commands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace velmora::cli
