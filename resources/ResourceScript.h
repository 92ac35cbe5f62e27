// The module's resources as a Windows resource script, which windres
// compiles into the module's resource directory: the Windows build's
// writer of the same tables that the resource archive is written from.
// Resources that are bytes already (the property list, the terminology,
// the bitmap) go into files beside the script, which it names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DialogTemplates.h"

struct ScriptFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

class ResourceScript {
public:
    // The files are named dataPath, a dot and a suffix.
    explicit ResourceScript(std::string dataPath);

    // A resource of a type of the module's own (a four-character code),
    // stored byte for byte under the code's four characters as its type name.
    void addData(uint32_t type, int id, std::vector<uint8_t> bytes);
    // A device-independent bitmap without file header.
    void addBitmap(int id, const std::vector<uint8_t>& dib);
    // A dialog template, its items as the controls of DialogResourceFormat.h.
    void addDialog(const DialogTemplate& dialog);
    void addString(int id, const std::string& text);
    // The module file's version record; version is "major.minor.patch".
    void addVersion(const std::string& version);

    // Throws std::invalid_argument for a text that a script cannot hold.
    std::string text() const;
    const std::vector<ScriptFile>& files() const { return files_; }

private:
    std::string dataPath_;
    std::string resources_;
    std::vector<std::pair<int, std::string>> strings_;
    std::vector<ScriptFile> files_;
};
