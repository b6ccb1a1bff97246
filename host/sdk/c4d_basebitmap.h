// Pictures.
#pragma once

#include "c4d_file.h"
#include "c4d_gedata.h"
#include "ge_prepass.h"

#include <vector>

namespace cinema
{
// The picture's display scale (a Float) in SetData/GetData.
#define BASEBITMAP_DATA_GUIPIXELRATIO 100

// An RGBA picture.
class HOST_API BaseBitmap
{
public:
    static BaseBitmap* Alloc();
    static void Free(BaseBitmap*& bc);
    // Reads the picture (frame -1: the first) from a file.
    IMAGERESULT Init(const Filename& name, Int32 frame = -1, Bool* ismovie = nullptr);
    Int32 GetBw() const { return _width; }
    Int32 GetBh() const { return _height; }
    Bool SetData(Int32 id, const GeData& data);
    GeData GetData(Int32 id, const GeData& t_default) const;
    BaseBitmap* GetClone() const;

private:
    BaseBitmap() = default;
    Int32 _width = 0;
    Int32 _height = 0;
    Float _scale = 1.0;
};
} // namespace cinema
