// The stand-in host's own interface: what tests and the command line use to drive modules as the host
// does. Modules never include this.
#pragma once

#include "c4d.h"
#include "customgui_linkbox.h"
#include "lib_instanceobject.h"
#include "mmaterial.h"
#include "obase.h"
#include "oinstance.h"
#include "operatingsystem.h"
#include "osphere.h"
#include "ospline.h"
#include "ttexture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host
{
using namespace cinema;

// The text of a host string, and a host string from text (any bytes, zeros included).
std::string_view TextOf(const String& s);
String MakeString(std::string_view text);

// The conversions behind String::ToInt32 and ToFloat, for text that is not held in a String: blanks around the
// number are ignored; no number yields 0 and sets *error.
Int32 CStringToInt32(const Char* text, Int length, Bool* error = nullptr);
Float CStringToFloat(const Char* text, Int length, Bool* error = nullptr);

// A Bool value as a container keeps it (an Int32 that remembers it was a Bool).
GeData BoolData(Bool v);
// A link value by the linked node's marker (the identity kept through save and open), and a link's marker.
GeData LinkData(Int64 marker);
Int64 LinkMarker(const GeData& d);

} // namespace host

namespace cinema
{
// A scene-file stream over memory or a file, as the host opens them for a node's Read and Write.
class HostStreamAccess : public HyperFile
{
public:
    void OpenWriteMemory();
    void OpenReadMemory(std::vector<UChar> bytes);
    // Close writes the file (writing); reading reads it whole at open.
    Bool OpenWriteFile(const Filename& fn);
    Bool OpenReadFile(const Filename& fn);
    Bool Close();
    const std::vector<UChar>& GetBuffer() const;
    Bool IsAtEnd() const;
    // Raw bytes, kept as one value (a node's own stream inside the scene file).
    Bool WriteBytes(const std::vector<UChar>& bytes);
    Bool ReadBytes(std::vector<UChar>* bytes);
};
} // namespace cinema

namespace host
{
using Stream = cinema::HostStreamAccess;

} // namespace host

namespace cinema
{
// The runtime's access to an instance object's storage.
class HostInstanceAccess
{
public:
    static bool Local(const InstanceObject* op) { return op->_localMatrices; }
};

// The host's side of a description.
class HostDescriptionAccess
{
public:
    // One parameter: its id, its settings and the group it sits in.
    using Entry = Description::Entry;
    static const std::vector<Entry>& Entries(const Description& d) { return d._entries; }
    static void SetSingleDescID(Description& d, const DescID& id)
    {
        d._single = id;
        d._hasSingle = true;
    }
};
} // namespace cinema

namespace host
{
using DescriptionEntry = cinema::HostDescriptionAccess::Entry;
// What the attribute manager reads of a built description.
inline const std::vector<DescriptionEntry>& DescriptionEntries(const Description& description)
{
    return cinema::HostDescriptionAccess::Entries(description);
}

// The material a texture tag links to, when it still exists and is in doc (any document when doc is nullptr).
BaseMaterial* MaterialOf(const TextureTag* tag, const BaseDocument* doc);
// Display colour properties: whether they were set.
bool HasColorProperties(const BaseObject* op);
// Whether the instance object's matrices were set relative to it (SetLocalInstanceMatrices) rather than global.
bool HasLocalInstanceMatrices(const InstanceObject* op);

// A picture's display scale.
Float BitmapScale(const BaseBitmap* bm);

// Message boxes and console lines, in the order the modules produced them.
struct LogEntry
{
    enum class Kind
    {
        MessageBox,
        Console
    };
    Kind kind;
    Int32 flags; // message boxes only
    std::string text;
};

class HostLog
{
public:
    static const std::vector<LogEntry>& Entries();
    static std::vector<std::string> Messages(); // texts of the message boxes
    static std::vector<std::string> Console();
    static void Clear();
    // Answers for the next question boxes, in order; when none is left the answer is "no".
    static void ScriptAnswers(std::vector<GEMB_R> answers);
    // One more answer after those scripted.
    static void AddAnswer(GEMB_R answer);
    // Called for every entry as it arrives (the command line prints them).
    static void SetEcho(std::function<void(const LogEntry&)> echo);
};

// Messages that plug-in nodes received (from the host or from themselves), in order.
class NodeMessages
{
public:
    struct Entry
    {
        const GeListNode* node;
        Int32 type;
    };
    static void Record(const GeListNode* node, Int32 type);
    static const std::vector<Entry>& Entries();
    static std::vector<Int32> TypesFor(const GeListNode* node);
    static void Clear();
};

// Kinds of allocation the host can refuse on purpose.
enum class AllocKind
{
    Memory, // the allocator behind arrays and NewObj
    Object, // objects, splines, polygon objects and generated primitives
    Tag,
    VariableData, // point and tangent data of splines, points and polygons of polygon objects, UVW tags
    DescriptionEntry,
    Any,
};

class Faults
{
public:
    // Lets `skip` allocations of the kind pass, then refuses the next `count`.
    static void FailAfter(AllocKind kind, Int64 skip, Int64 count = 1);
    static void FailNext(AllocKind kind, Int64 count = 1) { FailAfter(kind, 0, count); }
    static void Clear();
    // Whether an allocation of the kind may go ahead (counts it).
    static bool Allow(AllocKind kind);
    // Allocations asked for since the last Clear (any kind), and how many were refused.
    static Int64 Requested();
    static Int64 Refused();
};

// Rules of the host that a module broke: a dialog opened off the main thread or where no GUI is allowed, a
// write into a node of the document during a cache build. The command line reports them; a test fails on any
// it did not take.
class HostErrors
{
public:
    static void Report(const std::string& text);
    // The errors reported so far, which are then forgotten.
    static std::vector<std::string> Take();
    static bool Any();
};

// Whether dialogs may be shown; false runs as a command-line or network render does (no GUI: MSG_DOCUMENTINFO
// carries gui_allowed false, GeGetCinemaInfo(CINEMAINFO::FORBID_GUI) answers 1).
void SetGuiAllowed(bool allowed);
bool GuiAllowed();

// User breaks: the thread of the next pass run on a worker reports a break from its check number checks + 1
// on (TestBreak answers true then and after). Used once.
class Breaks
{
public:
    static void After(Int64 checks);
    static void Clear();
};

// Runs work on a worker thread of the host, with that thread's BaseThread, and waits for it: how the host runs
// its passes and the clones it makes for rendering.
void OnWorkerThread(const std::function<void(BaseThread*)>& work);

// Host strings alive now (texts held by anyone: the host, modules, tests).
Int64 LiveStrings();

// A registered object plug-in, as the host keeps it.
struct ObjectPlugin
{
    ObjectPluginRecord record;
    BaseBitmap* icon = nullptr; // the host's copy
};

class Registry
{
public:
    static const ObjectPlugin* FindObjectPlugin(Int32 id);
    // The static description registered under the plug-in id.
    static const std::vector<DescriptionEntry>* FindDescription(Int32 id);
    static void Clear();
};

// A module loaded from its file and started through its entry as the host starts it.
class Module
{
public:
    Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module();

    // dlopen; false with Error() set when the file cannot be loaded or has no c4d_main.
    bool Load(const std::string& path);
    // Action 1 with the host table (apiVersion) and the module's location; then message 1; then action 2.
    // Answers the first failing entry result, or 1.
    Int32 Start(Int32 apiVersion = API_VERSION);
    Int32 Call(Int32 action, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr);
    // Action 3 (as often as Start initialised) and dlclose.
    void Unload();
    const std::string& Error() const { return _error; }
    const std::string& Path() const { return _path; }
    // A symbol the module exports, or nullptr.
    void* Symbol(const char* name) const;

private:
    void* _handle = nullptr;
    std::string _path;
    std::string _error;
    C4D_HostTable _table;
    Int32 _inits = 0;
};

// The node a link names when it still exists and lives in doc (in any document when doc is nullptr).
BaseList2D* ResolveLink(Int64 marker, const BaseDocument* doc);

// Edits as the user makes them in the attribute manager.
// SetParameter with USERINTERACTION: the container write marks the node dirty, and the node hears
// MSG_DESCRIPTION_POSTSETPARAMETER with its id (as after every SetParameter).
void SetUserParameter(BaseList2D* node, Int32 id, const GeData& value);
// Writes the value into the node's container, as a script that writes GetDataInstance() does: the node is
// dirty, and no message is sent. The host runs its execution pass before it builds again.
void SetScriptParameter(BaseList2D* node, Int32 id, const GeData& value);
// Presses a button: MSG_DESCRIPTION_COMMAND with its id.
void PressButton(BaseList2D* node, Int32 id);
// The description as the attribute manager asks for it (single: just that parameter).
bool BuildDescription(BaseList2D* node, Description& description, DESCFLAGS_DESC& flags,
                      const DescID* single = nullptr);
// Whether the node shows the parameter enabled, asked with the parameter's full id as the description has it.
bool IsEnabled(BaseList2D* node, const DescID& id);
bool IsEnabled(BaseList2D* node, Int32 id);
// The parameter's id with its data type, from the registered description or else the node's own.
DescID ParameterId(BaseList2D* node, Int32 id);

// Duplicates an object as the host does: allocate and Init, copy the container and name, then CopyTo.
BaseObject* Duplicate(const BaseObject* op);

// The files the nodes of a document report (MSG_GETALLASSETS), each once for its node, in the order reported.
struct Asset
{
    std::string file;
    BaseList2D* owner;
    Int32 parameterId;
};
std::vector<Asset> CollectAssets(BaseDocument* doc);
// Save Project with Assets: copies every file the document reports into folder, tells every node that the files
// now lie beside the document (MSG_MULTI_CLEARSUGGESTEDFOLDER), and saves the scene there as sceneName.
bool SaveProject(BaseDocument* doc, const std::string& folder, const std::string& sceneName,
                 std::string* error = nullptr);
// A file of the scene renamed (MSG_RENAMETEXTURES): answers how many nodes changed.
Int32 RenameAsset(BaseDocument* doc, const std::string& oldName, const std::string& newName);
// Remove Unused Materials: every node marks the materials it uses (MSG_MULTI_MARKMATERIALS), then the unmarked
// ones go; answers how many.
Int32 RemoveUnusedMaterials(BaseDocument* doc);

// Scene files of this host: materials, objects with their containers and own streams. Saving tells every
// object of the document before and after (WriteScene only writes).
bool SaveScene(const BaseDocument* doc, const std::string& path, std::string* error = nullptr);
bool WriteScene(const BaseDocument* doc, const std::string& path, std::string* error = nullptr);
// Opens a scene into a new document (merge: into doc, sending kind 1002). Sends MSG_DOCUMENTINFO to every
// object afterwards.
BaseDocument* OpenScene(const std::string& path, std::string* error = nullptr);
bool MergeScene(BaseDocument* doc, const std::string& path, std::string* error = nullptr);
// Closes a document as the user does: its objects hear of it, then it is freed.
void CloseDocument(BaseDocument*& doc);

// The object hierarchy as JSON (see the README's dump format; dump.h has it as JSON values).
std::string DumpObject(const BaseObject* op, const BaseDocument* doc, int indent = 2);
} // namespace host
