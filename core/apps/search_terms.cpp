/*
 * Derives from an application's names the texts that entry names are compared with, in two
 * strengths. search_terms gives longer texts that name_matches_terms accepts anywhere in a name;
 * exact_names also keeps short ones, which suit the stricter hidden_name_of. Both matchers expect
 * an entry name already in lower case.
 */
#include "core/apps/search_terms.hpp"

#include <algorithm>

#include "core/apps/path_components.hpp"
#include "core/platform/text_case.hpp"
#include "core/text/trim_spaces.hpp"

namespace quillbay {

std::vector<std::string> search_terms(const AppInfo& app, const std::vector<std::string>& roots) {
    std::vector<std::string> terms;
    // Shorter texts match far too many unrelated names.
    auto add = [&](std::string term) {
        // Besides "vim", this drops an empty text, which name_matches_terms would find in every
        // name.
        if (term.size() >= 4 && std::find(terms.begin(), terms.end(), term) == terms.end())
            terms.push_back(std::move(term));
    };
    std::string lower = platform::lower_case(app.name);
    // "Blender 4.2" gives "blender", then "blender 4.2". With nothing to cut at, `cut` is npos,
    // substr keeps the whole name and the second add is dropped as a repeat.
    auto cut = lower.find_first_of("(0123456789");
    add(std::string(trim_spaces(std::string_view(lower).substr(0, cut))));
    add(std::string(trim_spaces(lower)));
    if (!app.path.empty()) {
        for (const auto& root : roots)
            if (auto first = first_component_below(app.path, root))
                add(platform::lower_case(*first));
    }
    // Every other name it goes by (package, menu entry id, program, window class...), by the
    // same rules as its own name.
    for (const auto& name : app.names) add(std::string(trim_spaces(platform::lower_case(name))));
    return terms;
}

bool name_matches_terms(const std::string& lower_name, const std::vector<std::string>& terms) {
    return std::any_of(terms.begin(), terms.end(), [&](const std::string& t) {
        return lower_name.find(t) != std::string::npos;
    });
}

std::vector<std::string> exact_names(const AppInfo& app) {
    std::vector<std::string> out;
    auto add = [&](std::string_view name) {
        std::string lower(trim_spaces(platform::lower_case(name)));
        // A name with a blank left inside after trimming is refused whole, not split.
        if (lower.size() < 2 || lower.find_first_of(" \t/\\") != std::string::npos) return;
        if (std::find(out.begin(), out.end(), lower) == out.end()) out.push_back(std::move(lower));
    };
    add(app.name);
    for (const auto& name : app.names) add(name);
    return out;
}

bool hidden_name_of(std::string_view lower_name, const std::vector<std::string>& names) {
    if (!lower_name.starts_with('.')) return false;
    const auto rest = lower_name.substr(1);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        if (!rest.starts_with(n)) return false;
        const auto tail = rest.substr(n.size());
        // The empty test must come before front(), which needs a character. For "vim", ".vimrc"
        // leaves "rc" and matches, while ".vimeo" leaves "eo" and does not.
        return tail.empty() || tail == "rc" || tail == "info" || tail == "_history" ||
               tail.front() == '-' || tail.front() == '_' || tail.front() == '.';
    });
}

}  // namespace quillbay
