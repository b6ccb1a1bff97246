// Helpers shared by the tests: temporary folders and files.
#pragma once

#include <filesystem>
#include <string>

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
} // namespace testutil
