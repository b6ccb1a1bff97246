// Helpers shared by the tests: temporary folders and files, and programs run as a user runs them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testutil
{
// A fresh folder under the system's temporary folder, removed when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    // Writes text (bytes as they stand) to name inside the folder and answers the full path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path _path;
};

std::string SourcePath(const std::string& relative);
std::string ReadFile(const std::string& path);

// What a program left when it ended: its exit status (-1 when it did not exit) and its two outputs.
struct RunResult
{
    int status = -1;
    std::string out, err;
};

// Runs argv (argv[0] the program's path) without a shell in between, standard output and error into files of
// dir, and waits for it.
RunResult Run(const std::vector<std::string>& argv, const std::filesystem::path& dir);
} // namespace testutil
