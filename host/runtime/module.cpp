// Loading a module file and starting it through its entry, as the host does.
#include "host.h"

#include <dlfcn.h>

using namespace cinema;

namespace host
{
using EntryFunction = Int32 (*)(Int32, void*, void*, void*);

// Unload ends every pending initialisation and closes the file, so destroying a Module never
// leaves it open.
Module::~Module()
{
    Unload();
}

bool Module::Load(const std::string& path)
{
    // Unload comes first, so a Module reused for another path ends the earlier module and closes
    // its handle before the new file is opened.
    Unload();
    _path = path;
    // RTLD_NOW resolves every symbol while loading, so a missing dependency fails here rather than
    // on a later call; RTLD_LOCAL keeps the module's symbols out of other lookups.
    _handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (_handle == nullptr)
    {
        const char* err = dlerror();
        _error = err != nullptr ? err : "cannot load " + path;
        return false;
    }
    // A file without c4d_main is closed at once, so a Module that loaded always has an entry for
    // Call.
    if (Symbol("c4d_main") == nullptr)
    {
        _error = path + ": no entry c4d_main";
        dlclose(_handle);
        _handle = nullptr;
        return false;
    }
    return true;
}

void* Module::Symbol(const char* name) const
{
    return _handle != nullptr ? dlsym(_handle, name) : nullptr;
}

Int32 Module::Call(Int32 action, void* p1, void* p2, void* p3)
{
    auto entry = reinterpret_cast<EntryFunction>(Symbol("c4d_main"));
    if (entry == nullptr)
        return -1;
    Int32 result = entry(action, p1, p2, p3);
    // _inits counts INIT_SYS calls not yet matched by END; END never takes it below zero, and
    // Unload sends END once per count.
    if (action == C4DPL_INIT_SYS)
        ++_inits;
    else if (action == C4DPL_END && _inits > 0)
        --_inits;
    return result;
}

Int32 Module::Start(Int32 apiVersion)
{
    _table.apiVersion = apiVersion;
    _table.hostName = "tessary-host";
    // Each step must answer 1: the first other answer stops the sequence and is returned as is, so
    // INIT is only sent after both earlier steps succeed.
    Int32 r = Call(C4DPL_INIT_SYS, &_table, nullptr, const_cast<char*>(_path.c_str()));
    if (r != 1)
        return r;
    r = Call(C4DPL_MESSAGE, reinterpret_cast<void*>(intptr_t(C4DPL_INIT_SYS)), nullptr, nullptr);
    if (r != 1)
        return r;
    return Call(C4DPL_INIT);
}

void Module::Unload()
{
    if (_handle == nullptr)
        return;
    while (_inits > 0)
        Call(C4DPL_END);
    // The registered allocators point into the module.
    Registry::Clear();
    dlclose(_handle);
    _handle = nullptr;
}
} // namespace host
