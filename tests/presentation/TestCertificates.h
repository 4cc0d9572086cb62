#pragma once

#include <string>

namespace korvath::presentationtest {

// A P-256 key and its certificate, both PEM, made when the test runs.
struct TestIdentity {
  std::string certificatePem;
  std::string keyPem;
};

// A self-signed certificate authority.
TestIdentity MakeTestAuthority(const std::string& commonName);

// A server certificate signed by authority for the subject alternative names altNames, as
// OpenSSL writes them ("IP:127.0.0.1", "DNS:localhost", comma-separated).
TestIdentity MakeServerCertificate(const TestIdentity& authority, const std::string& altNames);

}  // namespace korvath::presentationtest
