/*
 * Records the first failure of a race download and turns its outcome into a sentence for the user.
 */
#include "spat4/FetchResult.h"

#include <utility>

namespace velmora {

void FetchResult::Fail(FetchOutcome why, long httpStatus, std::string reason) {
  // Only the first failure sticks. Once outcome is no longer Converted, later Fail and Refuse
  // calls change nothing, so a later page's error cannot hide the earlier one.
  if (!Ok()) return;
  outcome = why;
  status = httpStatus;
  detail = std::move(reason);
}

void FetchResult::Refuse(ConversionResult refusal) {
  if (!Ok()) return;
  outcome = FetchOutcome::NotConverted;
  conversion = std::move(refusal);
}

// Unlike Fail and Refuse, Cancel has no guard. It replaces any earlier failure and clears status,
// detail and conversion, so no stale reason goes with it.
void FetchResult::Cancel() {
  outcome = FetchOutcome::Cancelled;
  status = 0;
  detail.clear();
  conversion = {};
}

std::string DescribeFetch(const FetchResult& result) {
  switch (result.outcome) {
    case FetchOutcome::Converted:
      return "変換しました";
    case FetchOutcome::NoPage:
      return "サイトからページが返りませんでした";
    case FetchOutcome::ErrorPage:
      return "サイトがエラーのページを返しました";
    case FetchOutcome::ServiceStopped:
      return "SPAT4サービスが停止しているか、開催時間外です";
    case FetchOutcome::HttpStatus:
      return "サーバーが HTTP " + std::to_string(result.status) + " を返しました";
    case FetchOutcome::NetworkFailure:
      // The client's reason is added in full-width parentheses only when it is not empty.
      return "ページが届きませんでした" + (result.detail.empty() ? std::string() : "（" + result.detail + "）");
    case FetchOutcome::CutShort:
      return "ページが途中で切れていました";
    case FetchOutcome::Redirected:
      return "SPAT4サイトの外への転送を止めました（" +
             (result.detail.empty() ? std::string("別のアドレス") : result.detail) +
             "）。転送は https で同じホストとポートのアドレスにだけ従います";
    case FetchOutcome::Cancelled:
      return "中止しました";
    case FetchOutcome::NotConverted:
      return "変換しませんでした: " + DescribeConversion(result.conversion);
  }
  // Reached only for a value outside the enumeration; the caller then gets an empty string.
  return {};
}

}  // namespace velmora
