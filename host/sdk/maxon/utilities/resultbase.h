// The error system: a Result holds a value or an error, and the iferr statements pass errors on.
#pragma once

#include "maxon/apibase.h"

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace maxon
{
// An error: what kind it is and a message for the developer.
class Error
{
public:
    Error() = default;
    constexpr Error(const Char* kind, const Char* message) : _kind(kind), _message(message) {}
    const Char* GetKind() const { return _kind; }
    const Char* GetMessage() const { return _message; }

private:
    const Char* _kind = "Error";
    const Char* _message = "";
};

// The error of an allocation that the allocator refused.
class OutOfMemoryError : public Error
{
public:
    OutOfMemoryError() : Error("OutOfMemoryError", "the allocator refused the memory") {}
};

// What a Result<void> returns on success.
struct ResultOkType
{
};
constexpr ResultOkType OK{};

template <typename T>
class [[nodiscard]] Result
{
public:
    Result(const T& value) : _ok(true), _value(value) {}
    Result(T&& value) : _ok(true), _value(std::move(value)) {}
    Result(const Error& error) : _ok(false), _value(), _error(error) {}

    Bool operator==(ResultOkType) const { return _ok; }
    Bool operator!=(ResultOkType) const { return !_ok; }
    Bool IsError() const { return !_ok; }
    const Error& GetError() const { return _error; }
    // The value; a default value when the Result holds an error.
    T& GetValue() { return _value; }
    const T& GetValue() const { return _value; }

private:
    Bool _ok;
    T _value;
    Error _error;
};

template <>
class [[nodiscard]] Result<void>
{
public:
    Result(ResultOkType) : _ok(true) {}
    Result(const Error& error) : _ok(false), _error(error) {}

    Bool operator==(ResultOkType) const { return _ok; }
    Bool operator!=(ResultOkType) const { return !_ok; }
    Bool IsError() const { return !_ok; }
    const Error& GetError() const { return _error; }
    void GetValue() const {}

private:
    Bool _ok;
    Error _error;
};

// A Result holding a reference to T (an error when it holds none).
template <typename T>
class [[nodiscard]] ResultRef
{
public:
    ResultRef(T& ref) : _ptr(&ref) {}
    ResultRef(const Error& error) : _error(error) {}

    Bool operator==(ResultOkType) const { return _ptr != nullptr; }
    Bool operator!=(ResultOkType) const { return _ptr == nullptr; }
    Bool IsError() const { return _ptr == nullptr; }
    const Error& GetError() const { return _error; }
    T* GetPointer() const { return _ptr; }
    T& GetValue() const { return *_ptr; }

private:
    T* _ptr = nullptr;
    Error _error;
};

// A Result that holds nothing but its value: a null pointer, or false, is the error, which is always that the
// memory could not be had.
template <typename T>
class [[nodiscard]] ResultMemT
{
public:
    ResultMemT() : _value() {}
    ResultMemT(const T& value) : _value(value) {}
    ResultMemT(ResultOkType)
        requires std::is_same_v<T, Bool>
        : _value(true)
    {
    }
    ResultMemT(const Error&) : _value() {}

    Bool operator==(ResultOkType) const { return Bool(_value); }
    Bool operator!=(ResultOkType) const { return !_value; }
    Bool IsError() const { return !_value; }
    Error GetError() const { return IsError() ? Error(OutOfMemoryError()) : Error(); }
    const T& GetValue() const { return _value; }
    T GetPointer() const
        requires std::is_pointer_v<T>
    {
        return _value;
    }

private:
    T _value;
};
// A pointer, or nullptr when the memory could not be had.
template <typename T>
using ResultPtr = ResultMemT<T*>;
// Success, or the memory could not be had.
using ResultMem = ResultMemT<Bool>;

namespace details
{
// What iferr_return gives for a ResultRef. The statement binds it before the error is checked; on an error the
// function returns right after, so the reference is to storage of the right size that nobody reads.
template <typename T>
struct RefValue
{
    T* ptr;
    operator T&() const
    {
        alignas(T) static unsigned char unused[sizeof(T)];
        return ptr != nullptr ? *ptr : *reinterpret_cast<T*>(unused);
    }
};

template <typename R>
struct IsResultRef
{
    static constexpr Bool value = false;
};
template <typename T>
struct IsResultRef<ResultRef<T>>
{
    static constexpr Bool value = true;
    using Type = T;
};

// The state behind iferr_scope: the error of the last call checked with iferr_return.
class ErrorScope
{
public:
    template <typename R>
    decltype(auto) Take(R&& result)
    {
        _failed = result.IsError();
        if (_failed)
            _error = result.GetError();
        if constexpr (IsResultRef<std::remove_cvref_t<R>>::value)
            return RefValue<typename IsResultRef<std::remove_cvref_t<R>>::Type>{result.GetPointer()};
        else
            return std::forward<R>(result).GetValue();
    }
    Bool Failed() const { return _failed; }
    Error Return() const { return _error; }
    // The error of the last call taken, or nullptr when it succeeded.
    const Error* GetErrorPointer() const { return _failed ? &_error : nullptr; }

private:
    Bool _failed = false;
    Error _error;
};

// iferr_scope_handler: as ErrorScope, but an error makes the function return what the handler block returns.
template <typename HANDLER>
class ErrorScopeHandler : public ErrorScope
{
public:
    ErrorScopeHandler(HANDLER handler) : _handler(handler) {}
    decltype(auto) Return() const { return _handler(ErrorScope::Return()); }

private:
    HANDLER _handler;
};
template <typename HANDLER>
ErrorScopeHandler(HANDLER) -> ErrorScopeHandler<HANDLER>;

template <typename R>
decltype(auto) operator%(R&& result, ErrorScope& scope)
{
    return scope.Take(std::forward<R>(result));
}

struct CannotFail
{
    const Char* why;
};
// A call that cannot fail: should it fail all the same, that is a programming error.
template <typename R>
decltype(auto) operator%(R&& result, CannotFail)
{
    if (result.IsError())
        std::abort();
    if constexpr (requires { result.GetPointer(); })
        return result.GetPointer();
    else
        return std::forward<R>(result).GetValue();
}

struct Ignore
{
    const Char* why;
};
// An error that the caller may drop: the call's own failure handling (if any) is all there is to do.
template <typename R>
void operator%(R&& result, Ignore)
{
    (void)result;
}
} // namespace details
} // namespace maxon

// Opens the error scope of a function that returns a Result: iferr_return then returns the error.
#define iferr_scope ::maxon::details::ErrorScope maxon_iferr_scope_
// Opens the error scope of a function that does not return a Result: on an error the block after the macro runs
// (with the error as `err`) and its return value is returned.
#define iferr_scope_handler                                                                                      \
    ::maxon::details::ErrorScopeHandler maxon_iferr_scope_ = [&]([[maybe_unused]] const ::maxon::Error& err)
// Written after a call: its value, or on error the function returns through the open scope.
#define iferr_return                                                                                             \
    % maxon_iferr_scope_;                                                                                        \
    if (maxon_iferr_scope_.Failed())                                                                             \
    return maxon_iferr_scope_.Return()
// Written after a call that cannot fail.
#define iferr_cannot_fail(why) % ::maxon::details::CannotFail{why}
// Written after a call whose error needs no handling beyond what the caller does anyway.
#define iferr_ignore(why) % ::maxon::details::Ignore{why}
// `iferr (call) statement;` runs the statement when the call fails, with the error as `err`. It expands to a
// declaration, the call and the if, as the host's does: as the body of a loop or an if it wants braces.
#define iferr(...) PRIVATE_TESSARY_IFERR(__COUNTER__, __VA_ARGS__)
#define PRIVATE_TESSARY_CONCAT2(a, b) a##b
#define PRIVATE_TESSARY_CONCAT(a, b) PRIVATE_TESSARY_CONCAT2(a, b)
#define PRIVATE_TESSARY_IFERR(LINE, ...)                                                                         \
    ::maxon::details::ErrorScope PRIVATE_TESSARY_CONCAT(maxon_iferr_, LINE);                                     \
    static_cast<void>((__VA_ARGS__) % PRIVATE_TESSARY_CONCAT(maxon_iferr_, LINE));                               \
    if (const ::maxon::Error* err = PRIVATE_TESSARY_CONCAT(maxon_iferr_, LINE).GetErrorPointer(); err != nullptr)
