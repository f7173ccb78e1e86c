// The assistant's own --notify-test against an HTTPS server in this process,
// on this machine's loopback, with a test authority made now: the TLS of the
// build that runs it (the release's 32-bit exe in the emulated machine, the
// 64-bit twin under Wine here) verifies, names its host and refuses a
// stranger's certificate. No Python or OpenSSL is needed: the server and the
// certificates come from mbedTLS.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

namespace {

std::string OwnFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A certificate authority and certificates it signs, made with mbedTLS.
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
  const std::string& pem() const { return pem_; }
  void NewKey(mbedtls_pk_context& key) {
    mbedtls_pk_init(&key);
    mbedtls_pk_setup(&key, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY));
    mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(key), mbedtls_ctr_drbg_random, &drbg_);
  }
  // A certificate for `subjectKey` signed by this authority.
  std::string Issue(mbedtls_pk_context& subjectKey, const char* subject, bool authority) {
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
  mbedtls_ctr_drbg_context& drbg() { return drbg_; }

 private:
  mbedtls_entropy_context entropy_;
  mbedtls_ctr_drbg_context drbg_;
  mbedtls_pk_context key_;
  std::string pem_;
  int serial_ = 0;
};

// One HTTPS exchange on 127.0.0.1: the request's head is kept, "200 OK" answered.
class OneRequestServer {
 public:
  OneRequestServer(TestAuthority& authority, mbedtls_pk_context& key, const std::string& certPem)
      : authority_(authority) {
    mbedtls_x509_crt_init(&chain_);
    mbedtls_x509_crt_parse(&chain_, reinterpret_cast<const unsigned char*>(certPem.c_str()), certPem.size() + 1);
    mbedtls_ssl_config_init(&config_);
    mbedtls_ssl_config_defaults(&config_, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                MBEDTLS_SSL_PRESET_DEFAULT);
    mbedtls_ssl_conf_rng(&config_, mbedtls_ctr_drbg_random, &authority_.drbg());
    mbedtls_ssl_conf_own_cert(&config_, &chain_, &key);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 4);
    int size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = CreateThread(nullptr, 0, Serve, this, 0, nullptr);
  }
  ~OneRequestServer() {
    closesocket(listener_);
    WaitForSingleObject(thread_, 30000);
    CloseHandle(thread_);
    mbedtls_ssl_config_free(&config_);
    mbedtls_x509_crt_free(&chain_);
  }
  int port() const { return port_; }
  // The request's head, once the exchange is over (after the client ended).
  std::string request() {
    WaitForSingleObject(thread_, 30000);
    return request_;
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
    auto& server = *static_cast<OneRequestServer*>(self);
    SOCKET client = accept(server.listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return 0;
    const DWORD timeout = 60000;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    mbedtls_ssl_context ssl;
    mbedtls_ssl_init(&ssl);
    mbedtls_ssl_setup(&ssl, &server.config_);
    mbedtls_ssl_set_bio(&ssl, &client, Send, Receive, nullptr);
    if (mbedtls_ssl_handshake(&ssl) == 0) {
      char chunk[2048];
      while (server.request_.find("\r\n\r\n") == std::string::npos) {
        const int n = mbedtls_ssl_read(&ssl, reinterpret_cast<unsigned char*>(chunk), sizeof chunk);
        if (n <= 0) break;
        server.request_.append(chunk, n);
      }
      static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      mbedtls_ssl_write(&ssl, reinterpret_cast<const unsigned char*>(kAnswer), sizeof kAnswer - 1);
      mbedtls_ssl_close_notify(&ssl);
    }
    mbedtls_ssl_free(&ssl);
    closesocket(client);
    return 0;
  }

  TestAuthority& authority_;
  mbedtls_x509_crt chain_;
  mbedtls_ssl_config config_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  HANDLE thread_ = nullptr;
  std::string request_;
};

// Runs `assistant.exe --notify-test --config <folder>notify.ini`; its exit code.
DWORD RunNotifyTest(const std::string& folder) {
  std::string command = "\"" + OwnFolder() + "assistant.exe\" --notify-test --config \"" + folder + "notify.ini\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 1000;
  // Generous: the emulated machine runs this too.
  WaitForSingleObject(process.hProcess, 300000);
  DWORD code = 1001;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

class NotifyTlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "lumo-notify-tls\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    // The authority the assistant trusts: ca.pem beside the executable.
    std::ofstream(OwnFolder() + "ca.pem", std::ios::binary) << authority_.pem();
  }
  void TearDown() override {
    DeleteFileA((OwnFolder() + "ca.pem").c_str());
    DeleteFileA((folder_ + "notify.ini").c_str());
    DeleteFileA((folder_ + "notify-test.txt").c_str());
    RemoveDirectoryA(folder_.c_str());
  }
  void WriteConfig(int port) {
    std::ofstream(folder_ + "notify.ini", std::ios::binary)
        << "[网址]\r\n地址=https://localhost:" << port << "/lumo?t={标题}\r\n";
  }
  std::string Report() { return ReadFile(folder_ + "notify-test.txt"); }

  TestAuthority authority_;
  std::string folder_;
};

TEST_F(NotifyTlsTest, SendsOverTls12ToAServerOfTheTrustedAuthority) {
  mbedtls_pk_context key;
  authority_.NewKey(key);
  const std::string cert = authority_.Issue(key, "CN=localhost", false);
  ASSERT_FALSE(cert.empty());
  {
    OneRequestServer server(authority_, key, cert);
    WriteConfig(server.port());
    EXPECT_EQ(RunNotifyTest(folder_), 0u) << Report();
    EXPECT_NE(Report().find("网址：已发送"), std::string::npos) << Report();
    const std::string request = server.request();
    EXPECT_EQ(request.rfind("GET /lumo?t=Lumo%20", 0), 0u) << request;
    EXPECT_NE(request.find("Host: localhost:" + std::to_string(server.port())), std::string::npos);
  }
  mbedtls_pk_free(&key);
}

TEST_F(NotifyTlsTest, RefusesACertificateOfAnotherAuthority) {
  TestAuthority stranger;
  mbedtls_pk_context key;
  stranger.NewKey(key);
  const std::string cert = stranger.Issue(key, "CN=localhost", false);
  {
    OneRequestServer server(stranger, key, cert);
    WriteConfig(server.port());
    EXPECT_EQ(RunNotifyTest(folder_), 2u) << Report();
    EXPECT_NE(Report().find("签发机构不受信任"), std::string::npos) << Report();
    EXPECT_EQ(server.request(), "");
  }
  mbedtls_pk_free(&key);
}

}  // namespace
