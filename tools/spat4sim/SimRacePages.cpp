/*
 * Maps four handler names to page renderers. Every request takes one shared path: it is parsed,
 * the race model is built from the day the request carries, and the page is rendered at the
 * request's clock. Any parse or lookup failure yields the site's error page with status 200 rather
 * than an HTTP error status.
 */
#include "tools/spat4sim/SimRacePages.h"

#include "tools/spat4sim/SimBasicPages.h"
#include "tools/spat4sim/SimOddsMenuPage.h"
#include "tools/spat4sim/SimOddsPage.h"
#include "tools/spat4sim/SimRaceCardPage.h"
#include "tools/spat4sim/SimRaceModel.h"
#include "tools/spat4sim/SimRaceRequest.h"
#include "tools/spat4sim/SimResultPage.h"

namespace velmora::spat4sim {
namespace {

SimResponse Malformed() { return {200, SimBasicPages::Error("不正なリクエストです。"), {}}; }

// Parses the request and renders the page of its race; the error page when
// the request is malformed.
template <class Render>
SimResponse Serve(const SimPageRequest& request, Render render) {
  auto q = SimRaceRequest::Parse(request);
  if (!q) return Malformed();
  // PLACEIDR is 1-based while At takes a 0-based meeting index, so place 1 is meeting 0.
  auto model = SimRaceModel::At(request.day, q->place - 1, q->race);
  if (!model) return Malformed();
  return {200, render(*model, *q), {}};
}

}  // namespace

void SimRacePages::Register(SimSite& site) {
  site.RegisterHandler("WP103S", &SimRacePages::RaceCard);
  site.RegisterHandler("WP105S", &SimRacePages::Results);
  site.RegisterHandler("WP109S", &SimRacePages::OddsMenu);
  site.RegisterHandler("WP110S", &SimRacePages::Odds);
}

SimResponse SimRacePages::RaceCard(const SimPageRequest& request) {
  return Serve(request, [](const SimRaceModel& m, const SimRaceRequest&) { return SimRaceCardPage::Render(m); });
}

SimResponse SimRacePages::Results(const SimPageRequest& request) {
  // The lambdas capture the request by reference, which holds because Serve calls them before it
  // returns.
  return Serve(request,
               [&](const SimRaceModel& m, const SimRaceRequest&) { return SimResultPage::Render(m, request.now); });
}

SimResponse SimRacePages::OddsMenu(const SimPageRequest& request) {
  return Serve(request,
               [&](const SimRaceModel& m, const SimRaceRequest&) { return SimOddsMenuPage::Render(m, request.now); });
}

SimResponse SimRacePages::Odds(const SimPageRequest& request) {
  return Serve(request, [&](const SimRaceModel& m, const SimRaceRequest& q) {
    // kind and firstHorse come straight from the parsed request; firstHorse is 0 except on kinds 8
    // and 9.
    return SimOddsPage::Render(m, request.now, q.kind, q.firstHorse);
  });
}

}  // namespace velmora::spat4sim
