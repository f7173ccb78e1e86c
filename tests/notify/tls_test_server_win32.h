// Test equipment: a certificate authority made at test time and TLS servers
// on 127.0.0.1, both from mbedTLS, for Windows tests that need no Python or
// OpenSSL (the emulated 32-bit machine has neither).
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

namespace lumo_test {

// A certificate authority and the certificates it signs (ECDSA P-256).
class TestAuthority {
 public:
  TestAuthority() {
    mbedtls_entropy_init(&entropy_);
    mbedtls_ctr_drbg_init(&drbg_);
    mbedtls_ctr_drbg_seed(&drbg_, mbedtls_entropy_func, &entropy_, nullptr, 0);
    NewKey(key_);
    pem_ = Issue(key_, "CN=Lumo test authority", true);
  }
  ~TestAuthority() {
    mbedtls_pk_free(&key_);
    mbedtls_ctr_drbg_free(&drbg_);
    mbedtls_entropy_free(&entropy_);
  }
  TestAuthority(const TestAuthority&) = delete;
  TestAuthority& operator=(const TestAuthority&) = delete;

  // The authority's own certificate, for ca.pem.
  const std::string& pem() const { return pem_; }
  mbedtls_ctr_drbg_context& drbg() { return drbg_; }

  void NewKey(mbedtls_pk_context& key) {
    mbedtls_pk_init(&key);
    mbedtls_pk_setup(&key, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY));
    mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(key), mbedtls_ctr_drbg_random, &drbg_);
  }
  // A certificate for `subjectKey` signed by this authority, valid 2020-2049.
  std::string Issue(mbedtls_pk_context& subjectKey, const std::string& subjectName, bool authority) {
    const char* subject = subjectName.c_str();
    mbedtls_x509write_cert crt;
    mbedtls_x509write_crt_init(&crt);
    mbedtls_x509write_crt_set_version(&crt, MBEDTLS_X509_CRT_VERSION_3);
    mbedtls_x509write_crt_set_md_alg(&crt, MBEDTLS_MD_SHA256);
    mbedtls_x509write_crt_set_subject_key(&crt, &subjectKey);
    mbedtls_x509write_crt_set_issuer_key(&crt, &key_);
    mbedtls_x509write_crt_set_subject_name(&crt, subject);
    mbedtls_x509write_crt_set_issuer_name(&crt, "CN=Lumo test authority");
    mbedtls_mpi serial;
    mbedtls_mpi_init(&serial);
    mbedtls_mpi_lset(&serial, ++serial_);
    mbedtls_x509write_crt_set_serial(&crt, &serial);
    mbedtls_x509write_crt_set_validity(&crt, "20200101000000", "20491231235959");
    mbedtls_x509write_crt_set_basic_constraints(&crt, authority ? 1 : 0, -1);
    if (authority)
      mbedtls_x509write_crt_set_key_usage(&crt, MBEDTLS_X509_KU_KEY_CERT_SIGN | MBEDTLS_X509_KU_CRL_SIGN);
    unsigned char buffer[4096] = {};
    const int ret = mbedtls_x509write_crt_pem(&crt, buffer, sizeof buffer, mbedtls_ctr_drbg_random, &drbg_);
    mbedtls_mpi_free(&serial);
    mbedtls_x509write_crt_free(&crt);
    return ret == 0 ? std::string(reinterpret_cast<char*>(buffer)) : "";
  }

 private:
  mbedtls_entropy_context entropy_;
  mbedtls_ctr_drbg_context drbg_;
  mbedtls_pk_context key_;
  std::string pem_;
  int serial_ = 0;
};

// One TLS connection as the server's handler sees it.
class TlsStream {
 public:
  explicit TlsStream(mbedtls_ssl_context& ssl) : ssl_(ssl) {}
  // Reads until the bytes received since the last call end with `end`
  // (or the peer stops); what was read.
  std::string ReadUntil(const std::string& end) {
    std::string got;
    char chunk[2048];
    while (got.size() < end.size() || got.compare(got.size() - end.size(), end.size(), end) != 0) {
      const int n = mbedtls_ssl_read(&ssl_, reinterpret_cast<unsigned char*>(chunk), 1);
      if (n <= 0) break;
      got.append(chunk, n);
    }
    return got;
  }
  void Write(const std::string& bytes) {
    mbedtls_ssl_write(&ssl_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }

 private:
  mbedtls_ssl_context& ssl_;
};

// A TLS server on 127.0.0.1 (port 0: any free one) that serves connections
// one after the other with `handler` on its own thread until destroyed.
class TlsTestServer {
 public:
  using Handler = std::function<void(TlsStream&)>;

  TlsTestServer(TestAuthority& authority, mbedtls_pk_context& key, const std::string& certPem, int port,
                Handler handler)
      : handler_(std::move(handler)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    mbedtls_x509_crt_init(&chain_);
    mbedtls_x509_crt_parse(&chain_, reinterpret_cast<const unsigned char*>(certPem.c_str()), certPem.size() + 1);
    mbedtls_ssl_config_init(&config_);
    mbedtls_ssl_config_defaults(&config_, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                MBEDTLS_SSL_PRESET_DEFAULT);
    mbedtls_ssl_conf_rng(&config_, mbedtls_ctr_drbg_random, &authority.drbg());
    mbedtls_ssl_conf_own_cert(&config_, &chain_, &key);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(listener_, 4) == 0;
    int size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    if (listening_) thread_ = CreateThread(nullptr, 0, Serve, this, 0, nullptr);
  }
  ~TlsTestServer() {
    closesocket(listener_);
    if (thread_ != nullptr) {
      WaitForSingleObject(thread_, 60000);
      CloseHandle(thread_);
    }
    mbedtls_ssl_config_free(&config_);
    mbedtls_x509_crt_free(&chain_);
  }
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  bool listening() const { return listening_; }
  int port() const { return port_; }
  // Connections whose handshake succeeded and whose handler returned.
  int served() const { return served_.load(); }
  // Waits until `count` connections were served; false at the deadline.
  bool WaitServed(int count, DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    while (served_.load() < count) {
      if (GetTickCount() - start > timeoutMs) return false;
      Sleep(20);
    }
    return true;
  }

 private:
  static int Send(void* s, const unsigned char* data, size_t size) {
    const int n = send(*static_cast<SOCKET*>(s), reinterpret_cast<const char*>(data), int(size), 0);
    return n < 0 ? -1 : n;
  }
  static int Receive(void* s, unsigned char* data, size_t size) {
    const int n = recv(*static_cast<SOCKET*>(s), reinterpret_cast<char*>(data), int(size), 0);
    return n < 0 ? -1 : n;
  }
  static DWORD WINAPI Serve(void* self) {
    auto& server = *static_cast<TlsTestServer*>(self);
    while (true) {
      SOCKET client = accept(server.listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return 0;  // the listener was closed
      const DWORD timeout = 60000;
      setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
      mbedtls_ssl_context ssl;
      mbedtls_ssl_init(&ssl);
      mbedtls_ssl_setup(&ssl, &server.config_);
      mbedtls_ssl_set_bio(&ssl, &client, Send, Receive, nullptr);
      if (mbedtls_ssl_handshake(&ssl) == 0) {
        TlsStream stream(ssl);
        server.handler_(stream);
        mbedtls_ssl_close_notify(&ssl);
        ++server.served_;
      }
      mbedtls_ssl_free(&ssl);
      closesocket(client);
    }
  }

  Handler handler_;
  mbedtls_x509_crt chain_;
  mbedtls_ssl_config config_;
  SOCKET listener_ = INVALID_SOCKET;
  bool listening_ = false;
  int port_ = 0;
  HANDLE thread_ = nullptr;
  std::atomic<int> served_{0};
};

}  // namespace lumo_test
