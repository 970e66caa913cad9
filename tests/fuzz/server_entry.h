// The doors through which the server's fuzz targets reach its request
// handling. They are all the targets know of the server: a new HTTP layer
// re-points these two functions and nothing else.
#pragma once

#include <string>
#include <string_view>

// A query string as it follows the '?' of a request, decoded by the HTTP
// layer's query parser and answered as each of the service's requests
// (does a result qualify, a submission, the driver page). Returns the
// answers' statuses and bodies, one after the other.
std::string AnswerQueryForFuzzing(std::string_view query);

// One HTTP request as it arrives on a connection, through the whole server
// (request line, headers, body, routing, the service): the bytes it sends
// back.
std::string AnswerRawRequestForFuzzing(std::string_view request);
