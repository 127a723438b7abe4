#pragma once
// What the user reads when a download pass could not log in: what happened
// (the site not reached, no answer, the service stopped, the login refused),
// with the HTTP client's reason where there is one, and what to do.

#include <string>
#include <string_view>

#include "spat4/clsSPAT4.h"

namespace velmora {

std::string PassLoginMessage(LoginFailure failure, std::string_view reason);

}  // namespace velmora
