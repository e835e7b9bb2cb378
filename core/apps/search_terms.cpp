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
        if (term.size() >= 4 && std::find(terms.begin(), terms.end(), term) == terms.end())
            terms.push_back(std::move(term));
    };
    std::string lower = platform::lower_case(app.name);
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

}  // namespace quillbay
