// import FILE... -d DIR: every file's picture into DIR, under the file's
// name less its format extension, several imports at once (ImportJobs).
// A file that fails says why in one line on standard error and stops no
// other; a summary line ends the batch.
#pragma once

#include "CommandLine.h"

// Answers the exit code: 0 when every file was written or skipped, 1 when
// one failed, 2 when the batch could not start.
int runBatch(const CommandLine& line);
