/*
 * Creates test folders and files and runs programs. TempDir picks a random name under the system's
 * temporary folder until creation succeeds, and removes the whole tree when destroyed, ignoring
 * errors. Write creates missing parent folders and writes the bytes unchanged. Run spawns the
 * program directly with its two outputs sent to files in the given folder, waits for it, then
 * reads both files back.
 */
#include "testutil.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <random>
#include <sstream>

extern char** environ;

namespace testutil
{
TempDir::TempDir()
{
    std::random_device rd;
    // create_directory answers false when the folder already exists, so another random number is
    // drawn until a fresh folder is made.
    for (;;)
    {
        _path = std::filesystem::temp_directory_path() / ("tessary-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(_path))
            break;
    }
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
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

RunResult Run(const std::vector<std::string>& argv, const std::filesystem::path& dir)
{
    // The copy gives writable char buffers for posix_spawn's argv, which must end with a null
    // pointer.
    std::vector<std::string> args = argv;
    std::vector<char*> cargv;
    for (auto& a : args)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are opened in the child, and truncated so that output of an earlier run
    // in the same folder is not mixed in.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, cargv.data(), environ) == 0)
    {
        int raw = 0;
        // The status stays -1 when spawning or waiting fails or the child ended by a signal.
        if (waitpid(pid, &raw, 0) == pid && WIFEXITED(raw))
            r.status = WEXITSTATUS(raw);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}
} // namespace testutil
