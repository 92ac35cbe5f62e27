// The system's words for the last Win32 error of the calling thread.
#pragma once

#include <string>

std::string lastErrorText();
