/*
 * Turns the JSON arguments of one call into C++ values, or into the one error text the caller gets
 * back. Each typed reader first goes through `find`, which reports a missing key, then checks the
 * JSON type and words a mismatch with `invalid_type` inside `invalid`. Nothing is converted
 * between types: the text "5" is not a number, nor is 1 a boolean.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/bridge/command.hpp"

namespace quillbay {
namespace {

// How a value that came shows in a type error: the JSON reader's usual wording.
std::string describe_unexpected(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
        case nlohmann::json::value_t::number_unsigned:
            return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
        case nlohmann::json::value_t::number_integer:
            return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
        case nlohmann::json::value_t::number_float: {
            // All the digits, never an exponent, and always a decimal point: 1e20 reads
            // "100000000000000000000.0".
            const double d = v.get<double>();
            // Fixed notation can be long: the largest double has 309 digits and the smallest
            // positive one takes 326 characters, so 400 holds both.
            char buf[400];
            auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
            std::string shown(buf, res.ptr);
            // Shortest digits drop the point of a whole number, so 3.0 comes out as "3" and would
            // read like an integer.
            if (std::isfinite(d) && shown.find('.') == std::string::npos) shown += ".0";
            return "floating point `" + shown + "`";
        }
        case nlohmann::json::value_t::string: {
            std::string quoted;
            append_json_string(quoted, v.get_ref<const std::string&>());
            return "string " + quoted;
        }
        case nlohmann::json::value_t::array:
            return "sequence";
        case nlohmann::json::value_t::object:
            return "map";
        default:
            return "value";
    }
}

// For the number 5 where text was wanted this gives "invalid type: integer `5`, expected a
// string".
std::string invalid_type(const nlohmann::json& v, std::string_view expected) {
    return "invalid type: " + describe_unexpected(v) + ", expected " + std::string(expected);
}

}  // namespace

// The command's name is copied but `args` is only referenced, so it must outlive this reader.
CommandArgs::CommandArgs(std::string_view command, const nlohmann::json& args)
    : command_(command), args_(args) {}

// A null value counts as found here, so the typed readers report it as a type error rather than a
// missing key. Arguments that are not an object make every key missing.
std::expected<const nlohmann::json*, std::string> CommandArgs::find(std::string_view key) const {
    if (args_.is_object()) {
        auto it = args_.find(key);
        if (it != args_.end()) return &*it;
    }
    return std::unexpected("command " + command_ + " missing required key " + std::string(key));
}

std::string CommandArgs::invalid(std::string_view key, const std::string& reason) const {
    return "invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + reason;
}

std::expected<std::string, std::string> CommandArgs::text(std::string_view key) const {
    auto v = find(key);
    if (!v) return std::unexpected(v.error());
    if (!(*v)->is_string()) return std::unexpected(invalid(key, invalid_type(**v, "a string")));
    return (*v)->get<std::string>();
}

std::expected<std::vector<std::string>, std::string> CommandArgs::texts(
    std::string_view key) const {
    auto v = find(key);
    if (!v) return std::unexpected(v.error());
    if (!(*v)->is_array()) return std::unexpected(invalid(key, invalid_type(**v, "a sequence")));
    std::vector<std::string> out;
    out.reserve((*v)->size());
    // One item of the wrong type fails the whole list, and the error names the key, not the item's
    // position. An empty array gives an empty list.
    for (const auto& item : **v) {
        if (!item.is_string()) return std::unexpected(invalid(key, invalid_type(item, "a string")));
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::expected<std::uint32_t, std::string> CommandArgs::u32(std::string_view key) const {
    auto v = find(key);
    if (!v) return std::unexpected(v.error());
    const auto& j = **v;
    // A float is refused even when it is whole: 3.0 falls through to the type error below.
    if (j.is_number_integer()) {
        // Parsed text keeps non-negative numbers unsigned; values built in code may be signed.
        const bool negative = !j.is_number_unsigned() && j.get<std::int64_t>() < 0;
        const std::string shown = negative ? std::to_string(j.get<std::int64_t>())
                                           : std::to_string(j.get<std::uint64_t>());
        // The sign is tested first because a negative number read as unsigned would wrap.
        // 4294967295 passes; 4294967296 and -1 are invalid values.
        if (negative || j.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
            return std::unexpected(
                invalid(key, "invalid value: integer `" + shown + "`, expected u32"));
        return static_cast<std::uint32_t>(j.get<std::uint64_t>());
    }
    return std::unexpected(invalid(key, invalid_type(j, "u32")));
}

// Optional keys are tested with this before a typed reader is called, since those readers fail on
// an absent or null key.
bool CommandArgs::has(std::string_view key) const {
    if (!args_.is_object()) return false;
    auto it = args_.find(key);
    return it != args_.end() && !it->is_null();
}

std::expected<bool, std::string> CommandArgs::boolean(std::string_view key) const {
    auto v = find(key);
    if (!v) return std::unexpected(v.error());
    if (!(*v)->is_boolean()) return std::unexpected(invalid(key, invalid_type(**v, "a boolean")));
    return (*v)->get<bool>();
}

}  // namespace quillbay
