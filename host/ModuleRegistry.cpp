/*
 * Lists the module files of a directory with the properties read from their resources, and matches
 * picture files to them by extension. The constructor fills both lists once, and lookups only read
 * them. Lookup and naming share the same view of a file name, in which a compression suffix hides
 * the format extension before it.
 */
#include "ModuleRegistry.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <filesystem>
#include <new>
#include <system_error>

#include "ModuleFileError.h"
#include "ModuleResources.h"

namespace fs = std::filesystem;

namespace {

constexpr char moduleSuffix[] = ".kvf";
// The reader opens files compressed whole (gzip, compress) and tile-compressed
// images (fpack's .fz) as the plain format.
const char* const compressionSuffixes[] = {"gz", "fz", "z"};

std::string lastExtension(const std::string& name)
{
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Takes a copy to lower its case, so that "Z" and "GZ" match the lower-case list.
bool isCompressionSuffix(std::string extension)
{
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(compressionSuffixes), std::end(compressionSuffixes), extension) !=
           std::end(compressionSuffixes);
}

}  // namespace

ModuleRegistry::ModuleRegistry(const std::string& directory)
{
    std::error_code error;
    std::vector<std::string> paths;
    // With an error code the iterator reports failure without throwing; the loop then stops, and a
    // partly read directory is refused below.
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code unreadable;  // a dangling link, say: not a module file
        if (entry->path().extension() == moduleSuffix && entry->is_regular_file(unreadable))
            paths.push_back(entry->path().string());
    }
    if (error)
        throw std::runtime_error("cannot read the directory " + directory + ": " + error.message());
    // The system lists a directory in no set order. Sorting keeps the registry the same from run
    // to run, and so decides which module wins when two read the same extension.
    std::sort(paths.begin(), paths.end());

    for (const std::string& path : paths) {
        // One module that cannot be read costs only its own entry.
        try {
            modules_.push_back({path, pluginPropertiesOf(ModuleResources(path))});
        } catch (const ModuleFileError& damage) {
            skipped_.push_back({path, damage.what()});
        } catch (const std::bad_alloc&) {
            skipped_.push_back({path, "not enough memory to read its resources"});
        }
    }
}

const RegisteredModule* ModuleRegistry::moduleForFile(const std::string& path) const
{
    std::string extension = formatExtension(path);
    if (extension.empty())
        return nullptr;
    for (const RegisteredModule& module : modules_)
        if (module.properties.kind == fileFormatKind && module.properties.readsExtension(extension))
            return &module;
    return nullptr;
}

std::string formatExtension(const std::string& path)
{
    std::string name = fs::path(path).filename().string();
    std::string extension = lastExtension(name);
    // For m31.fits.gz, 11 characters less "gz" and its dot leave m31.fits, which gives "fits". For
    // m31.gz nothing is left to find, and the answer is empty.
    if (isCompressionSuffix(extension))
        extension = lastExtension(name.substr(0, name.size() - extension.size() - 1));
    return extension;
}

std::string noModuleReason(const std::string& path)
{
    return "no module beside this program reads " + path + " (extension \"" + formatExtension(path) +
           "\"); name one with --module";
}

std::string nameWithoutFormat(const std::string& path, const PluginProperties& properties)
{
    std::string name = fs::path(path).filename().string();
    std::string extension = lastExtension(name);
    // A suffix goes only when a name is left without it.
    auto drop = [&name](const std::string& suffix) {
        // The one more is for the dot: ".gz" has 3 characters, not more than 3, and stays whole,
        // while "a.gz" becomes "a".
        const bool dropped = !suffix.empty() && name.size() > suffix.size() + 1;
        if (dropped)
            name.resize(name.size() - suffix.size() - 1);
        return dropped;
    };
    // The format extension is looked for again only if the suffix really went: m31.fits.gz becomes
    // m31.fits, then m31. An extension the module does not read stays in the name.
    if (isCompressionSuffix(extension) && drop(extension))
        extension = lastExtension(name);
    if (properties.readsExtension(extension))
        drop(extension);
    return name;
}
