// Shared by the fuzz targets: a scratch folder for input files, and the built module loaded once by the
// stand-in host, as the host loads it.
#pragma once

#include "host.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzhost
{
// Stops the run with a message: a broken invariant is a finding like a crash.
[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what)
{
    if (!condition)
        Fail(what);
}

// A folder of this process, removed at exit; several fuzzing processes never share one. The path itself is
// never destroyed: the removal at exit may run after static objects are gone.
inline const std::filesystem::path& ScratchDir()
{
    static const std::filesystem::path* const dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessary-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            Fail("no scratch folder");
        auto* path = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return path;
    }();
    return *dir;
}

// Writes the bytes to name in the scratch folder and answers the full path.
inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = ScratchDir() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    if (!out)
        Fail("cannot write a scratch file");
    return path.string();
}

// Takes fixed-size values from the front of the input, in the machine's byte order; past its end every value
// is zero.
class InputReader
{
public:
    InputReader(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    template <typename T>
    T Take()
    {
        T value{};
        const size_t n = sizeof(T) < _size - _pos ? sizeof(T) : _size - _pos;
        if (n > 0)
            std::memcpy(&value, _data + _pos, n);
        _pos += n;
        return value;
    }

    const uint8_t* Rest() const { return _data + _pos; }
    size_t RestSize() const { return _size - _pos; }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};

#ifdef TESSARY_MODULE_PATH
// The module, loaded and started on first use and kept for the whole run: it is never unloaded, so leak
// reports keep the module's frames.
inline void EnsureModule()
{
    static host::Module* module = [] {
        auto* m = new host::Module;
        if (!m->Load(TESSARY_MODULE_PATH) || m->Start() != 1)
        {
            std::fprintf(stderr, "cannot start %s: %s\n", TESSARY_MODULE_PATH, m->Error().c_str());
            std::abort();
        }
        return m;
    }();
    (void)module;
}

// Host state every input starts from: nothing logged, no faults, no scripted answers.
inline void ResetHost()
{
    EnsureModule();
    host::HostLog::Clear();
    host::NodeMessages::Clear();
    host::Faults::Clear();
}
#endif
// Number of direct children of a cache root.
inline cinema::Int CountChildren(const cinema::BaseObject* op)
{
    cinema::Int n = 0;
    for (const cinema::BaseObject* c = op->GetDown(); c != nullptr; c = c->GetNext())
        ++n;
    return n;
}

} // namespace fuzzhost
