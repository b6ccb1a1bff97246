// The words of a description layout: the element types and, for each, the settings it takes and the
// description setting each one fills. docs/sdk-map.md holds the same table with the page or vendor file that
// shows each word.
#pragma once

#include "resourcetokens.h"

#include <functional>
#include <string>

namespace host::resource
{
// One bit per element type, so a setting names the types that take it.
enum ElementKind : unsigned
{
    kGroup = 1u << 0,
    kLong = 1u << 1,
    kReal = 1u << 2,
    kVector = 1u << 3,
    kBool = 1u << 4,
    kColor = 1u << 5,
    kString = 1u << 6,
    kFilename = 1u << 7,
    kButton = 1u << 8,
    kLink = 1u << 9,
    kShaderLink = 1u << 10,
    kSeparator = 1u << 11,
    kStaticText = 1u << 12,
    kSpline = 1u << 13,
    kGradient = 1u << 14,
    kUnitScale = 1u << 15,
    kLensGlow = 1u << 16,
    kMatPreview = 1u << 17,
};

struct ElementType
{
    const char* word;
    Int32 dtype;
    ElementKind kind;
    bool nameOptional; // groups, separators and texts may go without a symbol
};

// The element type that word names, or nullptr.
const ElementType* FindElementType(const std::string& word);

// What a setting may name: symbols of the description (and of what it includes), their labels, and node types.
struct SettingNames
{
    std::function<Int32(const Token&)> symbol;          // a symbol's id, or a failure naming the line
    std::function<String(const std::string&)> label;    // a symbol's label
    std::function<bool(const std::string&)> isNodeType; // whether ACCEPT and REFUSE may name it as a type
    std::function<Int32(const std::string&)> nodeType;  // its type id
};

// The settings container an element starts from: the host's defaults for its data type and what its type
// word implies (SHADERLINK: a link shown as a shader box).
BaseContainer StartSettings(const ElementType& type);

// Whether word is a setting of the type (GROUP's own included).
bool IsSettingOf(const std::string& word, const ElementType& type);

// Reads the setting `word` (already taken) up to and including its ';' or closing brace, into settings.
// Fails, naming file and line, on a word the type does not take or a value it cannot hold.
void ReadSetting(Cursor& c, const Token& word, const ElementType& type, BaseContainer& settings,
                 const SettingNames& names);

// After the element's block: limits written in the unit shown (percent, degrees) become the values stored.
void FinishSettings(const ElementType& type, BaseContainer& settings);
} // namespace host::resource
