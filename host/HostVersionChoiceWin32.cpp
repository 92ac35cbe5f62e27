/*
 * Picks the executable that carries the wanted version record and runs it in place of this
 * process's own work. The file name is built from the version and options, then compared with this
 * program's name: a match returns nothing and the caller carries on, otherwise the sibling build
 * gets the same arguments and its exit code is returned.
 */
#include "HostVersionChoice.h"

#include <windows.h>

#include <stdexcept>

#include "ProgramDirectory.h"
#include "Win32Error.h"

namespace {

// Each build is named after the record it carries; the build with the
// default record is the plain program.
std::string buildName(const std::string& fileVersion, const VersionRecordOptions& options)
{
    if (fileVersion == HOST_FILE_VERSION && options.withTranslation && options.withInternalName)
        return "tessary-host.exe";
    // Version "1.2" without the translation gives "tessary-host-1.2-no-version-translation.exe".
    return std::string("tessary-host-") + fileVersion + (options.withTranslation ? "" : "-no-version-translation") +
           (options.withInternalName ? "" : "-no-internal-name") + ".exe";
}

std::string ownName()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string executable(path, length < sizeof path ? length : 0);
    return executable.substr(executable.find_last_of("\\/") + 1);
}

// This process's arguments as it was given them, without its own name.
std::string arguments()
{
    // Works on the raw line so the user's quoting reaches the other build unchanged. The result
    // keeps its leading blank, which separates it from the quoted path in runBuild.
    const char* line = GetCommandLineA();
    if (*line == '"') {
        for (++line; *line != '\0' && *line != '"'; ++line) {
        }
        if (*line == '"')
            ++line;
    } else {
        for (; *line != '\0' && *line != ' ' && *line != '\t'; ++line) {
        }
    }
    return line;
}

int runBuild(const std::string& path)
{
    std::string commandLine = "\"" + path + "\"" + arguments();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process))
        throw std::runtime_error("cannot run " + path + ": " + lastErrorText());
    WaitForSingleObject(process.hProcess, INFINITE);
    // Stands as the answer if the exit code cannot be read.
    DWORD exitCode = 2;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

}  // namespace

std::optional<int> chooseHostVersion(const std::string& fileVersion, const VersionRecordOptions& options)
{
    const std::string wanted = buildName(fileVersion, options);
    // The started build gets the same arguments and arrives here too; this match stops it from
    // starting another. Case is ignored, as Windows file names ignore it.
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, wanted.c_str(), -1, ownName().c_str(), -1) == CSTR_EQUAL)
        return std::nullopt;
    const std::string path = programDirectory() + wanted;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("no build of the host carries the version record asked for: " + path +
                                 " is missing");
    return runBuild(path);
}
