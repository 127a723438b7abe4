#pragma once
// The number fields of the settings dialog and the values each allows. A
// value outside its range is refused with a message that names the field
// and the range, rather than cut to fit (a 5-digit PIN is not its last 4
// digits) or dropped without a word. An empty box leaves its setting as
// it was; the credentials' presence is the dialog's completeness test.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct NumberField {
  const char* name;  // as the dialog labels it
  std::int64_t min;
  std::int64_t max;
  std::size_t maxDigits;  // more digits are refused even with leading zeros
  const char* unit;       // "" or "秒", "ms"
};

inline constexpr NumberField kMemberIdField{"加入者番号", 1, 99999999, 8, ""};
inline constexpr NumberField kPinField{"暗証番号", 0, 9999, 4, ""};
inline constexpr NumberField kConnectTimeoutField{"接続ﾀｲﾑｱｳﾄ", 1, 600, 3, "秒"};
inline constexpr NumberField kReceiveTimeoutField{"受信ﾀｲﾑｱｳﾄ", 1, 600, 3, "秒"};
inline constexpr NumberField kLoginWaitField{"ﾛｸﾞｲﾝｳｪｲﾄ", 0, 60000, 5, "ms"};

struct NumberCheck {
  std::optional<std::int32_t> value;  // none: the box is empty
  std::string error;                  // not empty: the value is refused
  bool Ok() const { return error.empty(); }
};

// Checks a box's text (digits, surrounding blanks allowed) against its field.
NumberCheck CheckNumber(const NumberField& field, std::string_view text);

// "暗証番号は0〜9999の範囲（4桁以内）で入力してください" and the like.
std::string RangeMessage(const NumberField& field);

// The birth date (利用者ID) in its three boxes, checked as each is left: a
// year of 1900〜2099, a month of 1〜12, a day of 1〜31; an empty box says
// nothing (the completeness test speaks for it). The reason, or "".
enum class BirthPart { Year, Month, Day };
inline constexpr NumberField kBirthYearField{"生年月日の年", 1900, 2099, 4, ""};
inline constexpr NumberField kBirthMonthField{"生年月日の月", 1, 12, 2, ""};
inline constexpr NumberField kBirthDayField{"生年月日の日", 1, 31, 2, ""};
std::string CheckBirthPart(BirthPart part, std::string_view text);
// The three boxes together once all are filled and each is in range: ""
// when they make a date, otherwise why not ("2月30日はありません").
std::string CheckBirthDate(std::string_view year, std::string_view month, std::string_view day);

// The message for a PAT folder that cannot be created.
std::string FolderMessage(std::string_view layout, std::string_view folder);

// PAT98 and PAT V50 write files of the same names, so the two layouts may
// not both be switched on with one folder (compared after normalising, see
// core/SameFolder.h). The message naming both fields and what to do; empty
// when the folders may stand.
std::string PatFoldersMessage(bool pat98On, std::string_view pat98Folder, bool v50On, std::string_view v50Folder);

}  // namespace velmora
