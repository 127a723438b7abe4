#pragma once
// velmora-cli from its arguments to its exit status: global options, the
// program folder, the site configuration, then the command.

#include <iostream>
#include <istream>
#include <ostream>

namespace velmora::cli {

// `in` is read by the commands that take the login (settings --login).
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream& in = std::cin);

}  // namespace velmora::cli
