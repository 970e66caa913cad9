/*
 * Builds the strings the game sends to the score service. Names are checked by IsValidPlayerName
 * and trimmed by PlayerNameToSend, values are percent-encoded, and AddParam joins them into a
 * request target after the script name. ScoreServiceUrl then puts the scheme, the host and the
 * service path in front.
 */
#include "common/score_protocol.h"

#include <algorithm>

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Appends key=value to a request target, after '?' for the first parameter
// and '&' for the others. The value is encoded already.
void AddParam(std::string& target, std::string_view key, std::string_view encodedValue) {
  // The first call finds no '?' and adds one; later calls add '&'. Encoded values and decimal
  // numbers never contain '?', so the search only finds the one this function added.
  target += target.find('?') == std::string::npos ? '?' : '&';
  target += key;
  target += '=';
  target += encodedValue;
}

}  // namespace

bool IsValidPlayerName(std::string_view name) {
  // Checked before the character test, since the substitute name is lowercase and would fail it.
  if (name == SubstituteName) return true;
  if (name.empty() || name.size() > LongestPlayerName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || (c >= 'A' && c <= 'Z'); });
}

std::string PlayerNameToSend(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string(SubstituteName);
  // Example: "  AB C " gives first 2 and last 5, so substr(2, 4) is "AB C".
  return std::string(typed.substr(first, typed.find_last_not_of(' ') - first + 1));
}

std::string EncodeQueryValue(std::string_view value) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  // Reserves the worst case of three characters per byte.
  encoded.reserve(value.size() * 3);
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      // Example: a space, 0x20, gives 2 then 0, so "%20".
      encoded += Hex[c >> 4];
      encoded += Hex[c & 0x0F];
    }
  }
  return encoded;
}

std::string ScoreServiceUrl(std::string_view host, std::string_view target) {
  std::string url = "http://";
  url += host;
  url += ScoreServicePath;
  url += target;
  return url;
}

std::string HighScoreQueryTarget(std::string_view gameName, std::int64_t result) {
  std::string target(HighScoreQueryScript);
  AddParam(target, GameNameParam, EncodeQueryValue(gameName));
  // A decimal number needs no encoding: its digits and any '-' are unreserved.
  AddParam(target, QueriedResultParam, std::to_string(result));
  return target;
}

std::string SubmissionTarget(std::string_view name, std::int64_t result, std::string_view gameName) {
  std::string target(SubmissionScript);
  AddParam(target, PlayerNameParam, EncodeQueryValue(name));
  AddParam(target, SubmittedResultParam, std::to_string(result));
  // Sent unencoded, as it is a fixed letter.
  AddParam(target, ComputerParam, ComputerSent);
  AddParam(target, GameNameParam, EncodeQueryValue(gameName));
  return target;
}
