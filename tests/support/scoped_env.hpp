#pragma once
// One environment variable set (or removed) for the length of a test, then put back as it was.

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/temp_tree.hpp"

namespace quillbay::testing {

class ScopedEnv {
  public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void set(const std::optional<std::string>& value) const {
#ifdef _WIN32
        // The C runtime's copy and the process's own block both change; "" removes the entry.
        ::_wputenv_s(wide(name_).c_str(), value ? wide(*value).c_str() : L"");
#else
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
#endif
    }

    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace quillbay::testing
