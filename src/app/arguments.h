#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace app {

/// A command line that makes no sense. Programs end with status 2 on it.
class UsageError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

/// Walks through a command line. Whatever is missing or malformed throws `UsageError`.
class Arguments {
public:
    Arguments(int count, char** values) : rest(values + 1, values + count) {}

    bool IsEmpty() const { return rest.empty(); }
    /// Takes the next word if it is this option.
    bool Take(std::string_view option);
    /// Takes the value of the option that was taken last.
    std::string_view Text();
    std::int64_t Number(std::int64_t least, std::int64_t most);
    [[noreturn]] void RejectNext() const;

private:
    std::span<char*> rest;
    std::string_view lastOption;
};

}  // namespace app
