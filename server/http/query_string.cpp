/*
 * Decodes URL query strings. ParseQuery splits the query on "&", splits each piece at its first
 * "=", and percent-decodes both sides, with "+" read as a space. It keeps the order and any
 * repeats, so CountOf can tell how often a name occurs.
 */
#include "server/http/query_string.h"

#include <algorithm>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only a full %XY with two hex digits is decoded. For example, "%4" at the end of the text or
    // "%zz" stays as written.
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      decoded += ' ';
    } else {
      decoded += c;
    }
  }
  return decoded;
}

QueryParams ParseQuery(std::string_view rawQuery) {
  QueryParams query;
  while (!rawQuery.empty()) {
    const std::size_t end = std::min(rawQuery.find('&'), rawQuery.size());
    const std::string_view piece = rawQuery.substr(0, end);
    // This also skips the "&". For the last piece, end equals the size, and the view becomes
    // empty.
    rawQuery.remove_prefix(std::min(end + 1, rawQuery.size()));
    if (piece.empty()) continue;
    const std::size_t equals = piece.find('=');
    // A piece such as "flag" with no "=" yields the name flag with an empty value.
    if (equals == std::string_view::npos) {
      query.push_back({PercentDecode(piece, true), ""});
    } else {
      query.push_back({PercentDecode(piece.substr(0, equals), true), PercentDecode(piece.substr(equals + 1), true)});
    }
  }
  return query;
}

std::size_t CountOf(const QueryParams& query, std::string_view name) {
  return static_cast<std::size_t>(
      std::count_if(query.begin(), query.end(), [&](const QueryParam& param) { return param.name == name; }));
}
