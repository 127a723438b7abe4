/*
 * Validates the settings dialog's number boxes and birth-date boxes, and builds the messages shown
 * when a value is refused. CheckNumber trims a box, accepts only digits within the field's digit
 * limit and range, and returns a value, nothing for an empty box, or the text of RangeMessage.
 * CheckBirthPart and CheckBirthDate reuse it with the three birth fields; the latter judges the
 * date only once all three boxes parse. PatFoldersMessage refuses one output folder for both PAT
 * layouts.
 */
#include "windowlogic/config/SettingsInput.h"

#include <algorithm>
#include <charconv>

#include "core/AtomicFile.h"
#include "core/DateTime.h"
#include "core/SameFolder.h"

namespace velmora {
namespace {

// Strips only spaces and tabs from both ends, so " 00000001 " becomes "00000001"; any other blank
// character stays and then fails the digit test.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string RangeMessage(const NumberField& field) {
  return std::string(field.name) + "は" + std::to_string(field.min) + "〜" + std::to_string(field.max) + field.unit +
         "の範囲（" + std::to_string(field.maxDigits) + "桁以内の数字）で入力してください";
}

NumberCheck CheckNumber(const NumberField& field, std::string_view text) {
  const std::string_view digits = Trimmed(text);
  // All-blank text counts as empty: it gives no value and no error.
  if (digits.empty()) return {};
  const bool numeric = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Digits are counted before parsing, so "12345" for the 4-digit PIN is refused rather than read.
  // No field shown allows more than 8 digits, so the parsed number always fits int64.
  if (!numeric || digits.size() > field.maxDigits) return {std::nullopt, RangeMessage(field)};
  std::int64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Leading zeros pass: "0000" reads as 0 for the PIN, while "0" for the member number is below
  // its minimum of 1 and is refused.
  if (value < field.min || value > field.max) return {std::nullopt, RangeMessage(field)};
  // The max of every field shown fits 32 bits, so the narrowing keeps the value.
  return {static_cast<std::int32_t>(value), {}};
}

std::string CheckBirthPart(BirthPart part, std::string_view text) {
  // Any part other than Year or Month falls to the day field.
  const NumberField& field = part == BirthPart::Year    ? kBirthYearField
                             : part == BirthPart::Month ? kBirthMonthField
                                                        : kBirthDayField;
  return CheckNumber(field, text).error;
}

std::string CheckBirthDate(std::string_view year, std::string_view month, std::string_view day) {
  const NumberCheck y = CheckNumber(kBirthYearField, year);
  const NumberCheck m = CheckNumber(kBirthMonthField, month);
  const NumberCheck d = CheckNumber(kBirthDayField, day);
  // An empty or out-of-range box returns "" here, because that box's own CheckBirthPart message
  // covers it.
  if (!y.value || !m.value || !d.value) return {};
  if (IsValidDate(*y.value, *m.value, *d.value)) return {};
  return std::to_string(*y.value) + "年" + std::to_string(*m.value) + "月" + std::to_string(*d.value) +
         "日はありません。生年月日を確かめてください";
}

std::string FolderMessage(std::string_view layout, std::string_view folder) {
  return std::string(layout) + "の出力フォルダを作成できません：" + std::string(folder) +
         "\n書き込みできる場所のフォルダを指定してください";
}

std::string PatFoldersMessage(bool pat98On, std::string_view pat98Folder, bool v50On, std::string_view v50Folder) {
  // A message is built only when both layouts are on and SameFolder matches the two paths.
  if (!pat98On || !v50On || !SameFolder(PathFromUtf8(pat98Folder), PathFromUtf8(v50Folder))) return {};
  // The message quotes the PAT98 folder after lexically_normal, with trailing slashes cut but a
  // lone "/" kept. For example, "/home/u/velmora/" is shown as "/home/u/velmora", and the
  // suggested folders are that base plus /PAT98 and /PATV50.
  std::string base = PathToUtf8(PathFromUtf8(pat98Folder).lexically_normal());
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return "「PAT98形式」と「PAT V50形式」の出力フォルダが同じです: " + base +
         "\n同じ名前のファイルが上書きされるため、両方を出力するときは形式ごとに別のフォルダを指定してください"
         "（例: " +
         base + "/PAT98 と " + base + "/PATV50）。";
}

}  // namespace velmora
