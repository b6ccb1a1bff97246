// Message boxes, the console, resources, bitmaps and the plug-in's own location.
#pragma once

#include "c4d_basecontainer.h"

namespace cinema
{
// Flags and answers of the host's message box.
enum : Int32
{
    GEMB_OK = 0,
    GEMB_YESNO = 4,
    GEMB_ICONEXCLAMATION = 48,
    GEMB_ICONQUESTION = 32,
    GEMB_R_OK = 1,
    GEMB_R_YES = 6,
    GEMB_R_NO = 7,
};

// Shows a modal message box and answers the button pressed.
HOST_API Int32 GeOutString(const String& text, Int32 flags);
// OK box with an exclamation icon (flags 48).
HOST_API void MessageDialog(const String& text);
// Yes/no box (flags 36); true when the answer is yes.
HOST_API Bool QuestionDialog(const String& text);
// One line on the host's console.
HOST_API void ApplicationOutput(const String& line);

enum class IMAGERESULT : Int32
{
    OK = 1,
    NOTEXISTING = -1,
    WRONGTYPE = 2,
    OUTOFMEMORY = 3,
};
enum : Int32
{
    BASEBITMAP_DATA_GUIPIXELRATIO = 1,
};

// An RGBA picture.
class HOST_API BaseBitmap
{
public:
    static BaseBitmap* Alloc();
    static void Free(BaseBitmap*& bm);
    // Reads the picture (frame -1: the first) from a file.
    IMAGERESULT Init(const Filename& name, Int32 frame = -1);
    Int32 GetBw() const { return _width; }
    Int32 GetBh() const { return _height; }
    Bool SetData(Int32 id, const GeData& value);
    Float GetScale() const { return _scale; }
    // RGBA of a pixel, row 0 at the top.
    const UChar* GetPixel(Int32 x, Int32 y) const;
    BaseBitmap* GetClone() const;

private:
    BaseBitmap() = default;
    Int32 _width = 0;
    Int32 _height = 0;
    Float _scale = 1.0;
    std::vector<UChar> _rgba;
};

// A module's resource: its string table and descriptions in its "res" folder.
class HOST_API GeResource
{
public:
    // Loads the resource folder once; later calls report the first result.
    Bool Init(const Filename& resFolder);
    void Free();
    Bool IsLoaded() const { return _loaded; }
    String LoadString(Int32 id) const;
    const Filename& GetPath() const { return _path; }

private:
    Bool _tried = false;
    Bool _loaded = false;
    Filename _path;
    Int64 _handle = 0;
};
} // namespace cinema
