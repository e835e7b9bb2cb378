#pragma once
// Which developer-files tables apply on the system the program runs on.

#include "core/devjunk/junk_rules.hpp"

namespace quillbay {

const JunkRuleTables& developer_junk_rules();

}  // namespace quillbay
