#include "windowlogic/config/SettingsInput.h"

#include <algorithm>
#include <charconv>

namespace velmora {
namespace {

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
  if (digits.empty()) return {};
  const bool numeric = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!numeric || digits.size() > field.maxDigits) return {std::nullopt, RangeMessage(field)};
  std::int64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (value < field.min || value > field.max) return {std::nullopt, RangeMessage(field)};
  return {static_cast<std::int32_t>(value), {}};
}

std::string FolderMessage(std::string_view layout, std::string_view folder) {
  return std::string(layout) + "の出力フォルダを作成できません：" + std::string(folder) +
         "\n書き込みできる場所のフォルダを指定してください";
}

}  // namespace velmora
