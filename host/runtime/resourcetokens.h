// The host's resource syntax as tokens, and a read position over them with the checks every reader of a
// resource file needs. Shared by the readers of enum headers, string tables and description layouts.
#pragma once

#include "host.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host::resource
{
using namespace cinema;

// A failure with its finished message ("file:line: what"); thrown inside the readers, caught at the boundary
// (CatchResourceErrors).
struct ResourceError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

enum class Tok
{
    End,
    Ident,
    Number,
    Text,
    Punct,
};

struct Token
{
    Tok kind = Tok::End;
    std::string text; // for Text: the value with escapes resolved
    int line = 1;
};

// Splits a whole file into tokens, ending with one Tok::End. Headers may carry preprocessor lines, which are
// skipped.
std::vector<Token> Tokenize(const std::string& path, const std::string& src, bool header);

// A read position in a token list, with the checks every reader needs.
class Cursor
{
public:
    Cursor(std::string path, std::vector<Token> tokens) : _path(std::move(path)), _tokens(std::move(tokens))
    {
    }

    const std::string& Path() const { return _path; }
    const Token& Peek() const { return _tokens[_pos]; }
    const Token& Next()
    {
        const Token& t = _tokens[_pos];
        if (_pos + 1 < _tokens.size())
            ++_pos;
        return t;
    }
    bool AtEnd() const { return Peek().kind == Tok::End; }
    bool IsPunct(char c) const { return Peek().kind == Tok::Punct && Peek().text[0] == c; }
    bool IsIdent(const char* word) const { return Peek().kind == Tok::Ident && Peek().text == word; }
    bool TakePunct(char c)
    {
        if (!IsPunct(c))
            return false;
        Next();
        return true;
    }

    [[noreturn]] void Fail(const Token& at, const std::string& msg) const
    {
        throw ResourceError(_path + ":" + std::to_string(at.line) + ": " + msg);
    }
    [[noreturn]] void Unexpected(const std::string& wanted) const
    {
        Fail(Peek(), "expected " + wanted + ", found " + Describe(Peek()));
    }
    void ExpectPunct(char c)
    {
        if (!TakePunct(c))
            Unexpected(std::string("'") + c + "'");
    }
    const Token& ExpectIdent(const std::string& what)
    {
        if (Peek().kind != Tok::Ident)
            Unexpected(what);
        return Next();
    }
    void ExpectEnd()
    {
        if (!AtEnd())
            Unexpected("the end of the file");
    }

    // How a token is named in messages.
    static std::string Describe(const Token& t);

    // The token as a whole number in the 32-bit range (decimal or 0x hex), or a failure.
    Int32 ToInt32(const Token& t) const;

    // The token as a number, or a failure.
    Float ToFloat(const Token& t) const;

private:
    std::string _path;
    std::vector<Token> _tokens;
    size_t _pos = 0;
};

// The tokens of a resource file (a plain file of a few kilobytes at most).
Cursor OpenFile(const Filename& fn, bool header);

// Copies message into *error when error is given; never throws.
void ReportError(std::string* error, const char* message) noexcept;

// Runs body and answers true; a failure inside answers false with its message (or fallback) in *error.
// Nothing escapes: the callers answer the module.
template <typename Body>
bool CatchResourceErrors(std::string* error, const char* fallback, Body body) noexcept
{
    try
    {
        body();
        return true;
    }
    catch (const std::exception& e)
    {
        ReportError(error, e.what());
    }
    catch (...)
    {
        ReportError(error, fallback);
    }
    return false;
}
} // namespace host::resource
