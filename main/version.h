// What --version prints.
#pragma once
#include <string>

namespace host {

// The name and version on the first line (as help2man reads it), then the build
// type and the kernels the render driver picks on this processor.
std::string VersionText();

}  // namespace host
