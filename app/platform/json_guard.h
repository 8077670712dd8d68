// JSON text from outside the program (the account service's replies, the
// update metadata, stored texts that came from there) is checked for its
// nesting before it is parsed. The parser copes with any depth, but copying,
// comparing or writing a parsed value recurses once per level: a hostile
// text nested some 100,000 levels deep (200 KB) would exhaust the stack
// afterwards, and its indented form grows with the square of the depth.
#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace kaltor {

// Far deeper than anything the program reads: the deepest reply member it
// reads lies seven levels down.
inline constexpr int kMaxJsonDepth = 64;

// True when the arrays and objects of `text` nest deeper than `maxDepth`
// (the top level counts as one). Text inside strings is skipped. One pass,
// no recursion; invalid JSON is left for the parser.
bool jsonNestsDeeperThan(std::string_view text, int maxDepth);

// `text` parsed when it nests at most `maxDepth` deep; none otherwise, with
// `error` set to the parser's error or to the nesting.
std::optional<nlohmann::ordered_json> parseJsonGuarded(std::string_view text, QString* error,
                                                       int maxDepth = kMaxJsonDepth);

}  // namespace kaltor
