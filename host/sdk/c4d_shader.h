// Shaders' messages about the files they use.
#pragma once

#include "c4d_file.h"
#include "ge_prepass.h"

namespace cinema
{
class BaseDocument;

#define MSG_GETALLASSETS 112004
#define MSG_RENAMETEXTURES 112010

// MSG_RENAMETEXTURES: a file of the scene was renamed; whoever used oldname uses newname and counts the change.
struct RenameTextureMessage
{
    RenameTextureMessage() : doc(nullptr), changecnt(0), noundo(false) {}

    Filename oldname;
    Filename newname;
    BaseDocument* doc;
    Int32 changecnt;
    Bool noundo;
};
} // namespace cinema
