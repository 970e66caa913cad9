// The query of a request as it was sent: every name=value pair in order,
// decoded, and nothing merged, so a parameter given twice is seen twice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct QueryParam {
  std::string name;
  std::string value;
};

using QueryParams = std::vector<QueryParam>;

// Percent-decodes text; with plusIsSpace (form values) '+' is a space. An
// escape that is not two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

// Splits the raw query (after '?') at '&' into decoded pairs; a piece
// without '=' is a name with an empty value, and empty pieces are skipped.
QueryParams ParseQuery(std::string_view rawQuery);

// How many times a name occurs.
std::size_t CountOf(const QueryParams& query, std::string_view name);
