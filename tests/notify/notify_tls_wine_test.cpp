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

#include "tests/notify/tls_test_server_win32.h"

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

// The server's name: the address itself, which its certificate names too
// (the emulated machine has no hosts file, so "localhost" is no name there).
const char kHost[] = "127.0.0.1";

using lumo_test::TestAuthority;
using lumo_test::TlsStream;
using lumo_test::TlsTestServer;

// An HTTPS server that keeps each request's head and answers "200 OK".
struct WebServer {
  WebServer(TestAuthority& authority, mbedtls_pk_context& key, const std::string& cert)
      : server(authority, key, cert, 0, [this](TlsStream& s) {
          requests += s.ReadUntil("\r\n\r\n");
          s.Write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        }) {}
  std::string requests;
  TlsTestServer server;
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
        << "[网址]\r\n地址=https://" << kHost << ":" << port << "/lumo?t={标题}\r\n";
  }
  std::string Report() { return ReadFile(folder_ + "notify-test.txt"); }

  TestAuthority authority_;
  std::string folder_;
};

TEST_F(NotifyTlsTest, SendsOverTls12ToAServerOfTheTrustedAuthority) {
  mbedtls_pk_context key;
  authority_.NewKey(key);
  const std::string cert = authority_.Issue(key, "CN=" + std::string(kHost), false);
  ASSERT_FALSE(cert.empty());
  {
    WebServer web(authority_, key, cert);
    ASSERT_TRUE(web.server.listening());
    WriteConfig(web.server.port());
    EXPECT_EQ(RunNotifyTest(folder_), 0u) << Report();
    EXPECT_NE(Report().find("网址：已发送"), std::string::npos) << Report();
    ASSERT_TRUE(web.server.WaitServed(1, 60000));
    EXPECT_EQ(web.requests.rfind("GET /lumo?t=Lumo%20", 0), 0u) << web.requests;
    EXPECT_NE(web.requests.find(std::string("Host: ") + kHost + ":" + std::to_string(web.server.port())), std::string::npos);
  }
  mbedtls_pk_free(&key);
}

TEST_F(NotifyTlsTest, RefusesACertificateOfAnotherAuthority) {
  TestAuthority stranger;
  mbedtls_pk_context key;
  stranger.NewKey(key);
  const std::string cert = stranger.Issue(key, "CN=" + std::string(kHost), false);
  {
    WebServer web(stranger, key, cert);
    WriteConfig(web.server.port());
    EXPECT_EQ(RunNotifyTest(folder_), 2u) << Report();
    EXPECT_NE(Report().find("签发机构不受信任"), std::string::npos) << Report();
    EXPECT_EQ(web.server.served(), 0);
    EXPECT_EQ(web.requests, "");
  }
  mbedtls_pk_free(&key);
}

}  // namespace
