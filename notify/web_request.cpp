#include "notify/web_request.h"

#include <cstdio>
#include <cstdlib>

namespace lumo {

bool ParseWebAddress(const std::string& url, WebAddress& out, std::string& reason) {
  std::string rest;
  if (url.compare(0, 8, "https://") == 0) {
    out.https = true;
    out.port = 443;
    rest = url.substr(8);
  } else if (url.compare(0, 7, "http://") == 0) {
    out.https = false;
    out.port = 80;
    rest = url.substr(7);
  } else {
    reason = "地址应以 https:// 或 http:// 开头";
    return false;
  }
  const auto slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  out.target = slash == std::string::npos ? "/" : rest.substr(slash);
  if (out.target[0] == '?') out.target = "/" + out.target;
  if (authority.find('@') != std::string::npos) {
    reason = "地址中不能含账号";
    return false;
  }
  const auto colon = authority.rfind(':');
  if (colon != std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    const int n = std::atoi(port.c_str());
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos || n < 1 ||
        n > 65535) {
      reason = "地址的端口无效";
      return false;
    }
    out.port = n;
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) {
    reason = "地址缺少服务器名";
    return false;
  }
  out.host = authority;
  return true;
}

std::string PercentEncode(const std::string& utf8) {
  std::string out;
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string JsonEscape(const std::string& utf8) {
  std::string out;
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04X", c);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

std::string FillPlaceholders(const std::string& pattern, const std::string& title,
                             const std::string& content, std::string (*escape)(const std::string&)) {
  static const std::string kTitle = "{标题}", kContent = "{内容}";
  const std::string t = escape(title), c = escape(content);
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern.compare(i, kTitle.size(), kTitle) == 0) {
      out += t;
      i += kTitle.size();
    } else if (pattern.compare(i, kContent.size(), kContent) == 0) {
      out += c;
      i += kContent.size();
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

std::string AddressForLog(const std::string& url) {
  return url.substr(0, url.find_first_of("?#"));
}

std::string HttpRequest(const WebAddress& address, bool post, const std::string& contentType,
                        const std::string& body) {
  const bool defaultPort = address.port == (address.https ? 443 : 80);
  std::string host = address.host;
  if (!defaultPort) host += ":" + std::to_string(address.port);
  std::string text = std::string(post ? "POST " : "GET ") + address.target + " HTTP/1.1\r\n";
  text += "Host: " + host + "\r\n";
  text += "User-Agent: LumoOriel\r\n";
  text += "Accept: */*\r\n";
  text += "Connection: close\r\n";
  if (post) {
    text += "Content-Type: " + contentType + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  text += "\r\n";
  if (post) text += body;
  return text;
}

int HttpStatus(const std::string& response) {
  if (response.compare(0, 5, "HTTP/") != 0) return -1;
  const auto space = response.find(' ');
  if (space == std::string::npos || space + 4 > response.size()) return -1;
  const std::string code = response.substr(space + 1, 3);
  if (code.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atoi(code.c_str());
}

}  // namespace lumo
