#include "spat4/FetchResult.h"

#include <utility>

namespace velmora {

void FetchResult::Fail(FetchOutcome why, long httpStatus, std::string reason) {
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

void FetchResult::Cancel() {
  outcome = FetchOutcome::Cancelled;
  status = 0;
  detail.clear();
  conversion = {};
}

std::string DescribeFetch(const FetchResult& result) {
  switch (result.outcome) {
    case FetchOutcome::Converted:
      return "converted";
    case FetchOutcome::NoPage:
      return "the site answered without a page";
    case FetchOutcome::ErrorPage:
      return "the site answered with its error page";
    case FetchOutcome::ServiceStopped:
      return "the site answered that its service is stopped or outside its hours";
    case FetchOutcome::HttpStatus:
      return "the server answered HTTP " + std::to_string(result.status);
    case FetchOutcome::NetworkFailure:
      return "a page did not arrive" + (result.detail.empty() ? std::string() : " (" + result.detail + ")");
    case FetchOutcome::CutShort:
      return "a page came cut short";
    case FetchOutcome::Redirected:
      return "the site redirected to " + (result.detail.empty() ? std::string("another address") : result.detail) +
             ", which is not https on its own host and port: not followed";
    case FetchOutcome::Cancelled:
      return "cancelled";
    case FetchOutcome::NotConverted:
      return "not converted: " + DescribeConversion(result.conversion);
  }
  return {};
}

}  // namespace velmora
