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

// A parameter edit: as the user makes it in the attribute manager (--set), or as a script or an animation track
// makes it, without the post-set message (--set-raw).
struct Edit
{
    std::string name, value;
    bool raw = false;
};

struct Options
{
    std::string file;
    std::vector<Edit> sets; // --set and --set-raw, in the order given
    std::vector<std::pair<std::string, Vector>> materials; // TEXT, colour
    bool json = false, tree = false, describe = false;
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
