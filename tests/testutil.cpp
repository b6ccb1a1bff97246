#include "testutil.h"

#include <fstream>
#include <random>
#include <sstream>

namespace testutil
{
TempDir::TempDir()
{
    std::random_device rd;
    for (;;)
    {
        _path = std::filesystem::temp_directory_path() / ("tessary-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(_path))
            break;
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const
{
    const std::filesystem::path file = _path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file.string();
}

std::string SourcePath(const std::string& relative)
{
    return std::string(TESSARY_SOURCE_DIR) + "/" + relative;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace testutil
