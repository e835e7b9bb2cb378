#pragma once
// The head of an answer the loopback door sends: status line and fields, ready for the wire.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillbay {

struct AnswerHead {
    int status = 200;
    std::vector<std::pair<std::string_view, std::string>> fields;  // besides the two below
    std::size_t content_length = 0;
    bool keep_alive = false;
};

// "HTTP/1.1 STATUS REASON", the fields, Content-Length, Connection, and the empty line.
std::string format_answer_head(const AnswerHead& head);

// The body of every refusal and rejected call: {"error": text}, invalid UTF-8 replaced.
std::string error_body(std::string_view text);

}  // namespace quillbay
