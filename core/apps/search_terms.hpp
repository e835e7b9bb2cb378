#pragma once
// The texts an application's leftovers are recognised by.

#include <string>
#include <vector>

#include "core/apps/app_info.hpp"

namespace quillbay {

// Distinct lower-case texts of at least 4 bytes, in order: the name cut before its first "(" or
// digit, the whole name, for an application inside a program folder the first component below
// that folder, then each of the other names the application goes by.
std::vector<std::string> search_terms(const AppInfo& app, const std::vector<std::string>& roots);

// True when the lower-cased entry name contains any of the terms.
bool name_matches_terms(const std::string& lower_name, const std::vector<std::string>& terms);

}  // namespace quillbay
