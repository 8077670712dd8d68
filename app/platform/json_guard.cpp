/*
 * Scans the text for nesting first and parses only what passes, turning the parser's exceptions
 * into none with an error text.
 */
#include "platform/json_guard.h"

namespace kaltor {

bool jsonNestsDeeperThan(std::string_view text, int maxDepth) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // Steps over the escaped character, so an escaped quote does not end the string early.
        if (text[i] == '\\') ++i;
      }
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth) return true;
    } else if (c == '}' || c == ']') {
      // Stray closers can take the depth below zero, but the parser refuses such text.
      --depth;
    }
  }
  return false;
}

std::optional<nlohmann::ordered_json> parseJsonGuarded(std::string_view text, QString* error, int maxDepth) {
  if (jsonNestsDeeperThan(text, maxDepth)) {
    if (error) *error = QStringLiteral("the JSON text nests more than %1 levels deep").arg(maxDepth);
    return std::nullopt;
  }
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::ordered_json::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return std::nullopt;
  }
}

}  // namespace kaltor
