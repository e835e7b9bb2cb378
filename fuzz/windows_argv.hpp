#pragma once
// How a program started on Windows reads its command line back into arguments: the rules of its
// C runtime and of CommandLineToArgvW. The program's name runs to the next quote when it starts
// with one (no escapes), else to the first blank. Arguments are apart by blanks and tabs outside
// quotes; 2n backslashes before a quote are n backslashes and the quote opens or closes, 2n+1 are
// n and a literal quote, other backslashes are themselves, and "" inside quotes is one quote.

#include <string>
#include <string_view>
#include <vector>

namespace quillbay::fuzz {

inline std::vector<std::string> windows_argv(std::string_view line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    std::string name;
    if (i < line.size() && line[i] == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) name += line[i];
        if (i < line.size()) ++i;
    } else {
        for (; i < line.size() && line[i] != ' ' && line[i] != '\t'; ++i) name += line[i];
    }
    args.push_back(name);
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < line.size()) {
            const char c = line[i];
            if (c == '\\') {
                std::size_t n = 0;
                for (; i < line.size() && line[i] == '\\'; ++i) ++n;
                if (i < line.size() && line[i] == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            if (!quoted && (c == ' ' || c == '\t')) break;
            arg += c;
            ++i;
        }
        args.push_back(arg);
    }
    return args;
}

}  // namespace quillbay::fuzz
