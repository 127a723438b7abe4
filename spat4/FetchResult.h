#pragma once
// What a race page download of the session came to, and why: the pages
// were fetched and converted, or the first thing that went wrong. The
// download pass, the headless tool and the windows read it instead of
// guessing from the meeting record's request flags.

#include <string>

#include "racefiles/ConversionResult.h"

namespace velmora {

enum class FetchOutcome {
  Converted,       // fetched, saved and converted: the race file was written
  NoPage,          // the site answered without a page (an empty answer)
  ErrorPage,       // the site answered with its error page
  ServiceStopped,  // the site answered with its service-stopped page
  HttpStatus,      // the server answered with an HTTP error status (`status`)
  NetworkFailure,  // no answer: the connection failed, broke or timed out (`detail`: the client's reason)
  CutShort,        // the answer broke off before the whole page had come
  Redirected,      // the site redirected off its https host and port: not followed (`detail`: where to)
  Cancelled,       // the user cancelled before or during the download
  NotConverted,    // the pages came but the converter refused them (`conversion` says why)
};

struct FetchResult {
  FetchOutcome outcome = FetchOutcome::Converted;
  long status = 0;              // HttpStatus: the status the server answered with
  std::string detail;           // NetworkFailure: the HTTP client's reason; Redirected: the refused origin
  ConversionResult conversion;  // NotConverted: why the converter refused
  int pagesAsked = 0;           // race pages requested (an odds menu is not counted)
  int pagesAnswered = 0;        // of those, answered with a page (the site's error pages included)

  bool Ok() const { return outcome == FetchOutcome::Converted; }

  // Notes why a page failed; of several pages the first failure is the
  // one reported.
  void Fail(FetchOutcome why, long httpStatus = 0, std::string reason = {});
  void Refuse(ConversionResult refusal);
  // Cancelled, whatever failed before: the download was broken off.
  void Cancel();
};

// A sentence for the user: "converted", "the site answered with its error
// page", "not converted: the results are not final yet", ...
std::string DescribeFetch(const FetchResult& result);

}  // namespace velmora
