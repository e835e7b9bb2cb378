#pragma once
// The texts an application's leftovers are recognised by.

#include <string>
#include <string_view>
#include <vector>

#include "core/apps/app_info.hpp"

namespace quillbay {

// Distinct lower-case texts of at least 4 bytes, in order: the name cut before its first "(" or
// digit, the whole name, for an application inside a program folder the first component below
// that folder, then each of the other names the application goes by.
std::vector<std::string> search_terms(const AppInfo& app, const std::vector<std::string>& roots);

// True when the lower-cased entry name contains any of the terms.
bool name_matches_terms(const std::string& lower_name, const std::vector<std::string>& terms);

// Every name the application goes by, in lower case and however short, that could name a file:
// its name and its other names, without blanks or separators, of at least 2 bytes.
std::vector<std::string> exact_names(const AppInfo& app);

// True when the lower-cased entry name is hidden and named after one of `names`: ".vim" itself,
// its usual companions ".vimrc" and ".viminfo", or the name followed by a separator (".gimp-2.8").
bool hidden_name_of(std::string_view lower_name, const std::vector<std::string>& names);

}  // namespace quillbay
