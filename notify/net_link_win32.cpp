#include "notify/net_link_win32.h"

#include <ws2tcpip.h>

#include <cstdio>
#include <string>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include "notify/root_certificates.h"
#include "platform/files_win32.h"

namespace lumo {

namespace {

// WSAStartup once per process; never undone (the process ends with it).
bool SocketsReady() {
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

std::string ReadCaFile() {
  const std::wstring path = ExecutableFolder() + L"ca.pem";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0 && bytes.size() < (4u << 20))
    bytes.append(chunk, read);
  CloseHandle(file);
  return bytes;
}

std::string CertificateProblem(uint32_t flags, const std::string& host) {
  if (flags & MBEDTLS_X509_BADCERT_EXPIRED) return "服务器证书已过期";
  if (flags & MBEDTLS_X509_BADCERT_FUTURE) return "服务器证书尚未生效";
  if (flags & MBEDTLS_X509_BADCERT_CN_MISMATCH) return "服务器证书不属于 " + host;
  if (flags & MBEDTLS_X509_BADCERT_NOT_TRUSTED) return "服务器证书的签发机构不受信任";
  if (flags & MBEDTLS_X509_BADCERT_REVOKED) return "服务器证书已被吊销";
  return "服务器证书无效";
}

std::string Hex(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "-0x%04X", static_cast<unsigned>(-code));
  return text;
}

}  // namespace

struct NetLink::Tls {
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context drbg;
  mbedtls_x509_crt roots;
  mbedtls_ssl_config config;
  mbedtls_ssl_context ssl;
  SOCKET socket = INVALID_SOCKET;
  int lastError = 0;     // the socket's error of the last failed call
  bool peerClosed = false;

  Tls() {
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    mbedtls_x509_crt_init(&roots);
    mbedtls_ssl_config_init(&config);
    mbedtls_ssl_init(&ssl);
  }
  ~Tls() {
    mbedtls_ssl_free(&ssl);
    mbedtls_ssl_config_free(&config);
    mbedtls_x509_crt_free(&roots);
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
  }

  static int Send(void* self, const unsigned char* data, size_t size) {
    auto* tls = static_cast<Tls*>(self);
    const int sent = send(tls->socket, reinterpret_cast<const char*>(data), static_cast<int>(size), 0);
    if (sent == SOCKET_ERROR) {
      tls->lastError = WSAGetLastError();
      return MBEDTLS_ERR_NET_SEND_FAILED;
    }
    return sent;
  }
  static int Receive(void* self, unsigned char* data, size_t size) {
    auto* tls = static_cast<Tls*>(self);
    const int got = recv(tls->socket, reinterpret_cast<char*>(data), static_cast<int>(size), 0);
    if (got == SOCKET_ERROR) {
      tls->lastError = WSAGetLastError();
      return MBEDTLS_ERR_NET_RECV_FAILED;
    }
    if (got == 0) tls->peerClosed = true;
    return got;
  }
};

NetLink::NetLink() = default;
NetLink::~NetLink() { Close(); }

void NetLink::Close() {
  if (tls_) {
    if (socket_ != INVALID_SOCKET) mbedtls_ssl_close_notify(&tls_->ssl);
    tls_.reset();
  }
  if (socket_ != INVALID_SOCKET) {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }
}

std::string NetLink::SocketReason(int error) const {
  if (error == WSAETIMEDOUT) return "服务器 " + where_ + " 10 秒没有回答（超时）";
  if (error == WSAECONNRESET || error == WSAECONNABORTED) return "服务器 " + where_ + " 中途断开了连接";
  return "与服务器 " + where_ + " 的连接出错（" + std::to_string(error) + "）";
}

bool NetLink::Connect(const std::string& host, int port, std::string& reason) {
  Close();
  where_ = host + ":" + std::to_string(port);
  if (!SocketsReady()) {
    reason = "Windows 网络组件无法启动";
    return false;
  }
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    reason = "无法解析服务器地址 " + host;
    return false;
  }
  bool timedOut = false;
  for (addrinfo* a = found; a != nullptr && socket_ == INVALID_SOCKET; a = a->ai_next) {
    SOCKET s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s == INVALID_SOCKET) continue;
    // Connect without blocking, so that an address that never answers
    // costs 10 seconds, not Windows' own minute.
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    bool connected = connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0;
    if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) {
      fd_set writable, failed;
      FD_ZERO(&writable);
      FD_ZERO(&failed);
      FD_SET(s, &writable);
      FD_SET(s, &failed);
      timeval wait = {static_cast<long>(kNetTimeoutMs / 1000), 0};
      const int ready = select(0, nullptr, &writable, &failed, &wait);
      if (ready == 0) timedOut = true;
      connected = ready > 0 && FD_ISSET(s, &writable) && !FD_ISSET(s, &failed);
    }
    if (!connected) {
      closesocket(s);
      continue;
    }
    u_long blocking = 0;
    ioctlsocket(s, FIONBIO, &blocking);
    const DWORD timeout = kNetTimeoutMs;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    socket_ = s;
  }
  freeaddrinfo(found);
  if (socket_ == INVALID_SOCKET) {
    reason = timedOut ? "连接服务器 " + where_ + " 超时" : "无法连接服务器 " + where_;
    return false;
  }
  return true;
}

bool NetLink::StartTls(const std::string& host, std::string& reason) {
  tls_.reset(new Tls());
  Tls& t = *tls_;
  t.socket = socket_;
  static const char kPersonal[] = "LumoOriel notify";
  if (mbedtls_ctr_drbg_seed(&t.drbg, mbedtls_entropy_func, &t.entropy,
                            reinterpret_cast<const unsigned char*>(kPersonal), sizeof kPersonal - 1) != 0) {
    reason = "无法取得随机数（CryptGenRandom）";
    return false;
  }
  // PEM parsing wants the text's terminating zero counted.
  const std::string bundle(reinterpret_cast<const char*>(kRootCertificates), kRootCertificatesSize);
  if (mbedtls_x509_crt_parse(&t.roots, reinterpret_cast<const unsigned char*>(bundle.c_str()),
                             bundle.size() + 1) < 0) {
    reason = "内置根证书无法读取";
    return false;
  }
  const std::string extra = ReadCaFile();
  if (!extra.empty() &&
      mbedtls_x509_crt_parse(&t.roots, reinterpret_cast<const unsigned char*>(extra.c_str()),
                             extra.size() + 1) != 0) {
    reason = "ca.pem 不是有效的 PEM 证书";
    return false;
  }
  mbedtls_ssl_config_defaults(&t.config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                              MBEDTLS_SSL_PRESET_DEFAULT);
  mbedtls_ssl_conf_min_version(&t.config, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
  mbedtls_ssl_conf_authmode(&t.config, MBEDTLS_SSL_VERIFY_REQUIRED);
  mbedtls_ssl_conf_ca_chain(&t.config, &t.roots, nullptr);
  mbedtls_ssl_conf_rng(&t.config, mbedtls_ctr_drbg_random, &t.drbg);
  if (mbedtls_ssl_setup(&t.ssl, &t.config) != 0 || mbedtls_ssl_set_hostname(&t.ssl, host.c_str()) != 0) {
    reason = "TLS 无法准备";
    return false;
  }
  mbedtls_ssl_set_bio(&t.ssl, &t, Tls::Send, Tls::Receive, nullptr);
  int ret;
  while ((ret = mbedtls_ssl_handshake(&t.ssl)) != 0) {
    if (ret == MBEDTLS_ERR_SSL_WANT_READ || ret == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
    const uint32_t flags = mbedtls_ssl_get_verify_result(&t.ssl);
    if (ret == MBEDTLS_ERR_X509_CERT_VERIFY_FAILED && flags != 0 && flags != static_cast<uint32_t>(-1))
      reason = "TLS 失败：" + CertificateProblem(flags, host);
    else if (t.lastError != 0)
      reason = "TLS 失败：" + SocketReason(t.lastError);
    else if (t.peerClosed || ret == MBEDTLS_ERR_SSL_CONN_EOF)
      reason = "TLS 失败：服务器 " + where_ + " 在握手中断开了连接";
    else if (ret == MBEDTLS_ERR_SSL_FATAL_ALERT_MESSAGE)
      reason = "TLS 失败：服务器拒绝了握手（不支持 TLS 1.2？）";
    else
      reason = "TLS 失败（mbedTLS " + Hex(ret) + "）";
    tls_.reset();
    return false;
  }
  return true;
}

bool NetLink::Write(const std::string& bytes, std::string& reason) {
  size_t done = 0;
  while (done < bytes.size()) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + done;
    const size_t left = bytes.size() - done;
    int n;
    if (tls_) {
      n = mbedtls_ssl_write(&tls_->ssl, data, left);
      if (n == MBEDTLS_ERR_SSL_WANT_READ || n == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
      if (n < 0) {
        reason = tls_->lastError ? SocketReason(tls_->lastError) : "TLS 发送失败（" + Hex(n) + "）";
        return false;
      }
    } else {
      n = send(socket_, reinterpret_cast<const char*>(data), static_cast<int>(left), 0);
      if (n == SOCKET_ERROR) {
        reason = SocketReason(WSAGetLastError());
        return false;
      }
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool NetLink::Read(std::string& buffer, std::string& reason, bool* closed) {
  if (closed != nullptr) *closed = false;
  char chunk[4096];
  while (true) {
    int n;
    if (tls_) {
      n = mbedtls_ssl_read(&tls_->ssl, reinterpret_cast<unsigned char*>(chunk), sizeof chunk);
      if (n == MBEDTLS_ERR_SSL_WANT_READ || n == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
      if (n == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY || n == MBEDTLS_ERR_SSL_CONN_EOF) n = 0;
      if (n < 0) {
        reason = tls_->lastError ? SocketReason(tls_->lastError) : "TLS 接收失败（" + Hex(n) + "）";
        return false;
      }
    } else {
      n = recv(socket_, chunk, sizeof chunk, 0);
      if (n == SOCKET_ERROR) {
        reason = SocketReason(WSAGetLastError());
        return false;
      }
    }
    if (n == 0) {
      if (closed != nullptr) *closed = true;
      reason = "服务器 " + where_ + " 中途断开了连接";
      return false;
    }
    buffer.append(chunk, static_cast<size_t>(n));
    return true;
  }
}

}  // namespace lumo
