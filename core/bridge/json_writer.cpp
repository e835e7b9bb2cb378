/*
 * Builds JSON text by appending to one string, with no tree in between. Each value and key first
 * calls `before_value`, which decides whether a comma is due from the flag of the innermost open
 * container. Begin and end calls must pair up, since each begin pushes a flag and each end pops
 * one. The writer does not check that the calls form valid JSON.
 */
#include "core/bridge/json_writer.hpp"

#include <charconv>
#include <cmath>

#include "core/text/utf8.hpp"

namespace quillbay {

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Bytes from 0x80 up belong to multi-byte sequences, so the helper handles them and its
        // result says how far to advance.
        if (static_cast<unsigned char>(c) >= 0x80) {
            i += append_valid_utf8(text, i, out);
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[(c >> 4) & 0xF]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

// For {"a":1,"b":2}: key "a" finds the flag false and sets it, value 1 only clears `after_key_`,
// and key "b" finds the flag true and writes the comma.
void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!has_element_.empty()) {
        if (has_element_.back()) out_.push_back(',');
        has_element_.back() = true;
    }
}

JsonWriter& JsonWriter::begin_object() {
    before_value();
    out_.push_back('{');
    // Pushed after `before_value`, which must mark the new container as an element of its parent,
    // not of itself.
    has_element_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    out_.push_back('}');
    has_element_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    before_value();
    out_.push_back('[');
    has_element_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    out_.push_back(']');
    has_element_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    before_value();
    append_json_string(out_, name);
    out_.push_back(':');
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::null() {
    before_value();
    out_.append("null");
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    before_value();
    out_.append(b ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::value(std::uint64_t n) {
    before_value();
    // The longest values, 18446744073709551615 and -9223372036854775808, take 20 characters each.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    out_.append(buf, res.ptr);
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t n) {
    before_value();
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    out_.append(buf, res.ptr);
    return *this;
}

namespace {
// Shortest round-trip digits; a whole number keeps a ".0" so it still reads as a float.
template <class F>
void append_float(std::string& out, F f) {
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
    out.append(digits);
    // 2.0 yields "2" and gains ".0"; "0.5" and "1e+20" already read as floats.
    if (digits.find_first_of(".e") == std::string_view::npos) out.append(".0");
}
}  // namespace

JsonWriter& JsonWriter::value(double d) {
    // Returns before `before_value`, because `null` calls it itself; a second call would write a
    // stray comma.
    if (!std::isfinite(d)) return null();
    before_value();
    append_float(out_, d);
    return *this;
}

// Kept apart from the double overload so that 0.1f writes "0.1" and not "0.10000000149011612".
JsonWriter& JsonWriter::value(float f) {
    if (!std::isfinite(f)) return null();
    before_value();
    append_float(out_, f);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    before_value();
    append_json_string(out_, text);
    return *this;
}

}  // namespace quillbay
