// The command line's options: what tessary-host was asked to do, read from its arguments.
#pragma once

#include "c4d.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli
{
using namespace cinema;

// A mistake in how the command line was called; main reports it with exit status 2.
struct UsageError
{
    std::string reason;
};

// What a user or a script does to the object, in the order given: a parameter set in the attribute manager
// (--set), a value written into the container as a script does (--set-raw), a button pressed (--press), the
// answer the next question dialog gets (--answer).
struct Edit
{
    enum class Kind
    {
        Set,
        Raw,
        Press,
        Answer
    };
    std::string name, value; // Press: the button's name; Answer: "yes" or "no" in value
    Kind kind = Kind::Set;
};

struct Options
{
    std::string file;
    std::vector<Edit> sets; // --set and --set-raw, in the order given
    std::vector<std::pair<std::string, Vector>> materials; // TEXT, colour
    bool json = false, tree = false, describe = false;
    bool batch = false; // no GUI, as a command-line render runs
    bool assets = false; // print the files the scene's objects report
    std::string glb, png, save, open;
    int width = 800, height = 600;
    std::string module, examples, out;
};

// The parsed options, or nullopt when the call only asked for the help or the version (already printed on
// standard output). Throws UsageError for anything it cannot accept.
std::optional<Options> ParseOptions(int argc, char** argv);

// A number as the host reads one.
std::optional<double> ParseNumber(const std::string& text);
// A colour "r,g,b".
std::optional<Vector> ParseColor(const std::string& text);
} // namespace cli
