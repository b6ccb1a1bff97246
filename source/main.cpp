// The module's entry functions and the registration of the molecule object.
#include "c4d.h"
#include "c4d_symbols.h"
#include "tessobj.h"

using namespace cinema;

Bool cinema::PluginStart()
{
    const String name = GeLoadString(IDS_TESSARY);
    AutoFree<BaseBitmap> icon(BaseBitmap::Alloc()); // the host keeps its own copy
    if (icon != nullptr)
    {
        if (icon->Init(GeGetPluginResourcePath() + Filename("icons8-test-tube.tif"), -1) == IMAGERESULT::OK)
            icon->SetData(BASEBITMAP_DATA_GUIPIXELRATIO, GeData(1.0));
        else
            icon.Free(); // registered without an icon
    }
    const String description("oxtessary");
    // OBJECT_CALL_ADDEXECUTION gives the object the execution pass in which it takes the
    // parameters' edits, ahead of the worker-thread build that only reads them.
    const Bool registered =
        RegisterObjectPlugin(ID_OXTESSARY, name, OBJECT_GENERATOR | OBJECT_USECACHECOLOR | OBJECT_CALL_ADDEXECUTION,
                             MoleculeObject::Alloc, description, icon, 0);
    if (registered)
        ApplicationOutput("Velmora Software : Tessary successfully loaded.");
    else
        ApplicationOutput("Velmora Software: Failed to load Tessary");
    return registered;
}

void cinema::PluginEnd()
{
    // Runs once at shutdown, so the shared element table must not be used by any molecule object
    // after this.
    MoleculeObject::ReleaseSharedElementTable();
}

Bool cinema::PluginMessage(Int32 id, void*)
{
    switch (id)
    {
        case C4DPL_STARTACTIVITY:
            return true;
        // The resource is loaded here, before PluginStart, whose GeLoadString call reads it; false
        // stops the module from loading.
        case C4DPL_INIT_SYS:
            if (!g_resource.Init())
            {
                ApplicationOutput("Tessary: failed to load resource file.");
                return false;
            }
            return true;
        // Messages not handled here answer false.
        default:
            return false;
    }
}
