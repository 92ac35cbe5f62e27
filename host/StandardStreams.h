// What the host asks of its standard streams: whether one is a terminal
// and how wide its lines are, and standard output made fit for a
// picture's bytes.
#pragma once

#include <cstdio>

bool isTerminal(std::FILE* stream);

// The terminal's width in characters; 80 when it does not say.
int terminalColumns(std::FILE* stream);

// Standard output, for bytes that go out as they are.
std::FILE* binaryStandardOutput();
