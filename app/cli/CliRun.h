#pragma once
// velmora-cli from its arguments to its exit status: global options, the
// program folder, the site configuration, then the command.

#include <ostream>

namespace velmora::cli {

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace velmora::cli
