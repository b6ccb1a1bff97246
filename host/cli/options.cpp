// The command line's options, declared once with CLI11, which gives the usual conventions for free: a
// generated --help, --version, --option=value, and its own error texts.
#include "options.h"

#include "host.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <sstream>

using namespace cinema;

namespace cli
{
namespace
{
// Bounds of each side of the preview size, which ParseSize checks.
constexpr int kMinSize = 16, kMaxSize = 8192;

std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& text)
{
    // Splits at the first "=", so "a=b=c" gives a and b=c; no "=" or an empty name ("=5") is
    // refused, while an empty value ("a=") is accepted.
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return std::nullopt;
    return std::pair(text.substr(0, eq), text.substr(eq + 1));
}

// "WxH" with both sides whole numbers in range, nothing before or after.
std::optional<std::pair<int, int>> ParseSize(const std::string& text)
{
    int w = 0, h = 0;
    const char* const end = text.data() + text.size();
    // from_chars takes no leading blank or "+", so " 800x600" and "+800x600" are refused; a "-"
    // parses, and the range check refuses it.
    auto [x, ec] = std::from_chars(text.data(), end, w);
    // x == end is tested first, because *x at the end would read past the text.
    if (ec != std::errc() || x == end || *x != 'x')
        return std::nullopt;
    auto [last, ec2] = std::from_chars(x + 1, end, h);
    // The second number must reach the end: "800x600" gives 800 and 600, while "800x600px" and
    // "800X600" are refused.
    if (ec2 != std::errc() || last != end || w < kMinSize || h < kMinSize || w > kMaxSize || h > kMaxSize)
        return std::nullopt;
    return std::pair(w, h);
}

// Checks for CLI11: an empty text accepts the value, anything else is the reason it is refused.
std::string CheckAssignment(const std::string& text)
{
    return SplitAssignment(text) ? "" : "expects NAME=VALUE, got '" + text + "'";
}

// The refusal names the text and the colour: "C=1,0" gives "C: '1,0' is not a colour r,g,b".
std::string CheckMaterial(const std::string& text)
{
    const auto parts = SplitAssignment(text);
    if (!parts)
        return "expects TEXT=R,G,B, got '" + text + "'";
    if (!ParseColor(parts->second))
        return parts->first + ": '" + parts->second + "' is not a colour r,g,b";
    return "";
}

std::string CheckSize(const std::string& text)
{
    return ParseSize(text) ? "" : "expects WxH between 16 and 8192, got '" + text + "'";
}
} // namespace

std::optional<double> ParseNumber(const std::string& text)
{
    Bool error = true;
    // The flag starts true, so the text is refused unless the parser clears it.
    const Float v = host::CStringToFloat(text.data(), Int(text.size()), &error);
    if (error)
        return std::nullopt;
    return v;
}

std::optional<Vector> ParseColor(const std::string& text)
{
    std::vector<double> parts;
    std::stringstream in(text);
    std::string item;
    // getline gives no item after a trailing comma, so "1,0,0," reads three parts, while the empty
    // item of "1,,0" reaches ParseNumber.
    while (std::getline(in, item, ','))
    {
        auto v = ParseNumber(item);
        if (!v)
            return std::nullopt;
        parts.push_back(*v);
    }
    // Exactly three parts: "1,0" and "1,0,0,0" are refused.
    if (parts.size() != 3)
        return std::nullopt;
    return Vector(parts[0], parts[1], parts[2]);
}

std::optional<Options> ParseOptions(int argc, char** argv)
{
    // The third argument is the program name shown in the help and in CLI11's error texts.
    CLI::App app("Loads FILE (an MDL molfile, .mol or .sdf) into a molecule object and builds it.\n"
                 "Without FILE a bundled example is used and its glTF and preview are written under out/.",
                 "tessary");
    app.footer(
        "NAME is an OXTESSARY_ name or its id; VALUE an integer, a float, true/false or a colour r,g,b.\n"
        "TEXT is an element symbol, BD1 to BD4 or NUC.\n"
        "Message boxes and console lines of the module go to standard error; the module says there how many\n"
        "atoms of the file it left out and why.\n"
        "Exit status: 0 success; 1 the load showed a message box, nothing was generated (no atoms and no\n"
        "bonds), the module broke a rule of the host, or the module, a scene or an output file could not be\n"
        "read or written; 2 usage error.");
    // TESSARY_VERSION joins the literal before it, so it must be defined as a string literal when
    // this file is compiled.
    app.set_version_flag("--version", "tessary " TESSARY_VERSION);
    app.get_formatter()->column_width(30);

    Options o;
    std::vector<std::string> sets, rawSets, presses, answers, materials;
    std::string size;
    // An empty type name leaves the type out of the help line.
    app.add_option("FILE", o.file, "the molfile to load")->type_name("");
    CLI::Option* const set =
        app.add_option("--set", sets, "set a parameter as a user does, in order, before the load; repeatable")
            ->type_name("NAME=VALUE")
            ->check(CheckAssignment);
    CLI::Option* const setRaw =
        app.add_option("--set-raw", rawSets,
                       "set a parameter as a script does: no post-set message, then the execution pass; repeatable")
            ->type_name("NAME=VALUE")
            ->check(CheckAssignment);
    CLI::Option* const press =
        app.add_option("--press", presses, "press a button as a user does, in order with --set; repeatable")
            ->type_name("NAME");
    CLI::Option* const answer =
        app.add_option("--answer", answers, "the answer the next question dialog gets, in order with --set")
            ->type_name("yes|no")
            ->check(CLI::IsMember({"yes", "no"}).description(""));
    CLI::Option* const material =
        app.add_option("--material", materials,
                       "add a material of that colour and a material slot for TEXT; repeatable")
            ->type_name("TEXT=R,G,B")
            ->check(CheckMaterial);
    // Each takes one value per occurrence, so a FILE after the last of them is not taken as a second value, and
    // may come again.
    for (CLI::Option* repeatable : {set, setRaw, press, answer, material})
        repeatable->allow_extra_args(false)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--batch", o.batch, "run as a command-line render does: no GUI, so no dialog may be shown");
    app.add_flag("--assets", o.assets, "print the files the scene's objects report (as Save Project with Assets "
                                       "collects them), one per line");
    app.add_flag("--json", o.json, "print the scene dump (JSON); the summary goes to standard error");
    app.add_flag("--tree", o.tree, "print the generated hierarchy as an indented tree");
    app.add_flag("--describe", o.describe, "print the parameters as the attribute manager shows them");
    app.add_option("--glb", o.glb, "write the result as glTF 2.0 binary")->type_name("FILE");
    app.add_option("--png", o.png, "write a preview picture")->type_name("FILE");
    app.add_option("--size", size, "size of the preview picture (default 800x600)")
        ->type_name("WxH")
        ->check(CheckSize);
    app.add_option("--save", o.save, "save the scene")->type_name("FILE");
    app.add_option("--open", o.open, "open a saved scene")->type_name("FILE");
    // The help group under which the options a wrapper passes are listed apart.
    const char* const kWrapper = "Passed by ./tessary";
    app.add_option("--module", o.module, "the module file to load")
        ->type_name("FILE")
        ->required()
        ->group(kWrapper);
    app.add_option("--examples", o.examples, "the folder of the bundled examples")
        ->type_name("DIR")
        ->group(kWrapper);
    app.add_option("--out", o.out, "where a run without FILE writes")->type_name("DIR")->group(kWrapper);

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::Success& e) // --help or --version
    {
        // app.exit prints the help or version; nullopt then makes main return 0 without running.
        app.exit(e);
        return std::nullopt;
    }
    catch (const CLI::ParseError& e)
    {
        // CLI11's own text becomes the reason, and main exits with status 2.
        throw UsageError{e.what()};
    }

    // Every kind of edit in the order given.
    size_t nextSet = 0, nextRaw = 0, nextPress = 0, nextAnswer = 0;
    // parse_order lists an option once per occurrence, so its n-th appearance takes its n-th
    // value: "--set a=1 --press B --set c=2" gives Set a, Press B, Set c, in that order.
    for (const CLI::Option* option : app.parse_order())
    {
        if (option == set || option == setRaw)
        {
            const bool raw = option == setRaw;
            // The dereference holds because CheckAssignment refused every value without a name and
            // an "=".
            const auto [name, value] = *SplitAssignment(raw ? rawSets.at(nextRaw++) : sets.at(nextSet++));
            o.sets.push_back(Edit{name, value, raw ? Edit::Kind::Raw : Edit::Kind::Set});
        }
        else if (option == press)
            o.sets.push_back(Edit{presses.at(nextPress++), "", Edit::Kind::Press});
        else if (option == answer)
            o.sets.push_back(Edit{"", answers.at(nextAnswer++), Edit::Kind::Answer});
    }
    for (const std::string& m : materials)
    {
        // Both dereferences hold because CheckMaterial passed every value; materials keep no place
        // among the edits, only their own order.
        auto [text, rgb] = *SplitAssignment(m);
        o.materials.emplace_back(text, *ParseColor(rgb));
    }
    // Without --size, width and height keep the values Options starts with.
    if (!size.empty())
        std::tie(o.width, o.height) = *ParseSize(size);
    return o;
}
} // namespace cli
