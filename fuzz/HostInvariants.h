// What every import must leave behind in the stand-in host, whatever the
// file: no host memory, no temporary buffer, no dialog image held, and no
// call the real host would have refused. A breach aborts, so the fuzzer
// keeps the input that caused it.
#pragma once

class PluginHost;

void requireNothingLeftBehind(const PluginHost& host);
// Loads the module once for the whole fuzzing run and keeps it loaded, as
// the editor does: each import's host loads and unloads it again, which
// would otherwise map it afresh, and register its coverage with libFuzzer
// afresh, on every input.
void keepModuleLoaded(const char* modulePath);
