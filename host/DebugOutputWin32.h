// The debugger's side of the debug output on Windows. OutputDebugStringA
// raises an exception that an attached debugger sees first; with none
// attached, a vectored handler of the host's own sees it, and appends the
// text to the file named by TESSARY_DEBUG_OUTPUT, the channel the ELF
// builds' stand-in writes to. Without that variable the text goes nowhere.
#pragma once

// From the first call until the process ends; later calls change nothing.
void catchDebugOutput();
