// One connection to a mail or web server: a TCP socket with 10-second
// connect, read and write time-outs, and TLS 1.2 (mbedTLS) over it, started
// at once or later (STARTTLS). The server's certificate must chain to one of
// the embedded root certificates (Debian's ca-certificates) or of "ca.pem"
// beside the executable, and name the host; a certificate that fails is
// refused with its reason. Every failure is a reason in words.
#pragma once

#include <winsock2.h>

#include <memory>
#include <string>

namespace lumo {

constexpr DWORD kNetTimeoutMs = 10000;

class NetLink {
 public:
  NetLink();
  ~NetLink();
  NetLink(const NetLink&) = delete;
  NetLink& operator=(const NetLink&) = delete;

  bool Connect(const std::string& host, int port, std::string& reason);
  // The TLS handshake with `host` as the server name (SNI and the name the
  // certificate must carry).
  bool StartTls(const std::string& host, std::string& reason);
  bool Write(const std::string& bytes, std::string& reason);
  // Appends what arrives (at least one byte) to `buffer`; false with the
  // reason when the server closed, went silent or failed. `closed` tells a
  // clean end of the stream apart.
  bool Read(std::string& buffer, std::string& reason, bool* closed = nullptr);
  void Close();

  struct Tls;

 private:
  std::string SocketReason(int error) const;

  SOCKET socket_ = INVALID_SOCKET;
  std::string where_;  // "host:port" for the reasons
  std::unique_ptr<Tls> tls_;
};

}  // namespace lumo
