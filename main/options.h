// The host's command line: the options of an interactive or scripted run.
#pragma once
#include <string>

#include "machine.h"

namespace host {

// Parses the host's command line; on an error returns false with a message.
// "--help" sets help.
bool ParseOptions(int argc, char **argv, Options &options, bool &help, std::string &error);
std::string OptionsHelp();
// The keys and buttons of the window beside its menus, for the end of --help.
std::string WindowKeysHelp();

}  // namespace host
