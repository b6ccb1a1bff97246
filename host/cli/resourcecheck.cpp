// tessary-resource-check ROOT: loads every description of every plug-in folder under ROOT (ROOT/*/res/
// description/*.res, with its header and string table) through the stand-in host's resource reader, as the
// runtime loads a module's. One line per description it refuses, then "N of M descriptions loaded"; exits 1
// when any is refused or none is found, 2 on a usage error.
#include "resource.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tessary-resource-check ROOT (a folder of plug-in folders, each with res/)\n";
        return 2;
    }
    const fs::path root(argv[1]);
    std::error_code ec;
    if (!fs::is_directory(root, ec))
    {
        std::cerr << "tessary-resource-check: " << root.string() << " is not a folder\n";
        return 2;
    }

    std::vector<fs::path> files;
    for (fs::directory_iterator plugin(root, ec), end; !ec && plugin != end; plugin.increment(ec))
    {
        const fs::path descriptions = plugin->path() / "res" / "description";
        std::error_code inner;
        for (fs::directory_iterator it(descriptions, inner), stop; !inner && it != stop; it.increment(inner))
            if (it->path().extension() == ".res")
                files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());

    size_t loaded = 0;
    for (const fs::path& file : files)
    {
        const fs::path res = file.parent_path().parent_path();
        std::vector<host::DescriptionEntry> entries;
        std::string error;
        if (host::LoadDescriptionResource(cinema::Filename(res.string().c_str()), file.stem().string(),
                                          entries, nullptr, &error))
            ++loaded;
        else
            std::cout << fs::relative(file, root, ec).string() << ": " << error << "\n";
    }
    if (files.empty())
        std::cout << root.string() << ": no description (*/res/description/*.res) found\n";
    std::cout << loaded << " of " << files.size() << " descriptions loaded\n";
    return !files.empty() && loaded == files.size() ? 0 : 1;
}
