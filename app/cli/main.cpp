// velmora-cli: the program's headless tool.
#include <iostream>

#include "app/cli/CliRun.h"

int main(int argc, char** argv) { return velmora::cli::Run(argc, argv, std::cout, std::cerr); }
