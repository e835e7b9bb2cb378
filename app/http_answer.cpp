/*
 * Turns an answer's status and fields into the text of an HTTP/1.1 head, and an error text into a
 * small JSON body. Nothing here ties the two together, so content_length must be set to the byte
 * count of the body that goes out with the head.
 */
#include "app/http_answer.hpp"

#include <nlohmann/json.hpp>

namespace quillbay {
namespace {

// A status without a case still gives a well-formed line: 404 would go out as "HTTP/1.1 404
// Unknown".
std::string_view reason_phrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Content Too Large";
        case 417:
            return "Expectation Failed";
        case 422:
            return "Unprocessable Content";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        default:
            return "Unknown";
    }
}

}  // namespace

std::string format_answer_head(const AnswerHead& head) {
    std::string text = "HTTP/1.1 " + std::to_string(head.status) + " ";
    text += reason_phrase(head.status);
    text += "\r\n";
    // Names and values are copied as given, so neither may hold CR or LF, which would end the
    // field early.
    for (const auto& [name, value] : head.fields) {
        text += name;
        text += ": ";
        text += value;
        text += "\r\n";
    }
    text += "Content-Length: " + std::to_string(head.content_length) + "\r\n";
    text += head.keep_alive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    text += "\r\n";
    return text;
}

std::string error_body(std::string_view text) {
    nlohmann::json body = {{"error", std::string(text)}};
    // -1 keeps the JSON on one line. The default error handler would throw on invalid UTF-8.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace quillbay
