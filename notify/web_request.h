// A notification as a web request: the address with {标题} and {内容}
// replaced (percent-encoded), and for a POST the body with them replaced
// (escaped for JSON), as one HTTP/1.1 request.
#pragma once

#include <string>

namespace lumo {

struct WebAddress {
  bool https = false;
  std::string host;
  int port = 0;
  std::string target;  // path and query, at least "/"
};

// False with a reason for an address that is no http(s) URL.
bool ParseWebAddress(const std::string& url, WebAddress& out, std::string& reason);

// Unreserved characters (RFC 3986) stay; every other byte becomes %XX.
std::string PercentEncode(const std::string& utf8);
// The text inside JSON quotes: \" \\ \n \r \t and other control characters as \u00XX.
std::string JsonEscape(const std::string& utf8);

// The template with every {标题} and {内容} replaced by the escaped texts.
std::string FillPlaceholders(const std::string& pattern, const std::string& title,
                             const std::string& content, std::string (*escape)(const std::string&));

// The address as the log may show it: scheme, host, port and path, never the
// query (it often holds the service's key).
std::string AddressForLog(const std::string& url);

// The request's bytes: GET without a body, POST with it.
std::string HttpRequest(const WebAddress& address, bool post, const std::string& contentType,
                        const std::string& body);

// The status code of a response's first line ("HTTP/1.1 200 OK"); -1 when
// the line is no status line.
int HttpStatus(const std::string& response);

}  // namespace lumo
