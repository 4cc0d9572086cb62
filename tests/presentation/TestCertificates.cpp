/*
 * Makes throwaway certificates with OpenSSL for tests that need a TLS server and an authority to
 * trust. Both public functions go through Issue, which creates a new key, fills in the
 * certificate, lets the caller add extensions and signs last. Results travel as PEM text, so the
 * server certificate reads the authority's certificate and key back from their PEM before signing.
 * Checked failures are thrown as runtime_error, and the owning pointers release their OpenSSL
 * objects on the way out.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvath::presentationtest {

namespace {

// A deleter without state: the free function is part of its type, so the pointers below stay as
// small as raw ones. unique_ptr does not call it for null.
template <auto Free>
struct Freer {
  template <typename T>
  void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freer<X509_free>>;
using Bio = std::unique_ptr<BIO, Freer<BIO_free>>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// Runs write against a memory BIO and returns the text it produced. The data pointer belongs to
// the BIO and is not terminated by a zero, so the bytes are copied by size before the BIO is
// freed.
std::string Pem(const std::function<int(BIO*)>& write) {
  Bio bio(BIO_new(BIO_s_mem()));
  Check(bio && write(bio.get()) == 1, "PEM");
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, size);
}

Key ReadKey(const std::string& pem) {
  // This BIO reads the string's bytes in place without copying them, so pem has to stay alive and
  // unchanged until the parse is done.
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  Check(key != nullptr, "key");
  return key;
}

Certificate ReadCertificate(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Certificate certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  Check(certificate != nullptr, "certificate");
  return certificate;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  // The context tells OpenSSL which certificates to take key identifiers from when a value says
  // "hash" or "keyid".
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  Check(extension && X509_add_ext(certificate, extension, -1) == 1, "extension");
  // X509_add_ext stores a copy, so the extension made here is still ours to free.
  X509_EXTENSION_free(extension);
}

// A certificate for commonName valid from a minute ago for a day; issued by itself when issuer is none.
TestIdentity Issue(const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                   const std::function<void(X509* certificate, X509* issuer)>& extend) {
  // Gives each certificate made in this process its own serial number, starting at 1.
  static long serial = 1;
  Key key(EVP_EC_gen("P-256"));
  Certificate certificate(X509_new());
  Check(key && certificate, "new");
  // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial++);
  // The minute in the past lets the certificate be used at once, even when the checking side's
  // clock is a little behind.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
  // Must come before extend, because a subject key identifier is hashed from this public key.
  X509_set_pubkey(certificate.get(), key.get());
  X509_NAME* subject = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                             -1, -1, 0);
  X509* signer = issuer ? issuer : certificate.get();
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
  // Extensions are covered by the signature, so they have to be in place before signing.
  extend(certificate.get(), signer);
  // X509_sign returns the signature's size, hence the test for more than 0. The issuer and
  // issuerKey must be given together or not at all, or the named issuer would not match the
  // signing key.
  Check(X509_sign(certificate.get(), issuerKey ? issuerKey : key.get(), EVP_sha256()) > 0, "sign");
  // The null cipher writes the private key unencrypted, which is why ReadKey needs no password.
  return {Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate.get()); }),
          Pem([&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); })};
}

}  // namespace

TestIdentity MakeTestAuthority(const std::string& commonName) {
  return Issue(commonName, nullptr, nullptr, [](X509* certificate, X509* issuer) {
    AddExtension(certificate, issuer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    // The server certificate's authority key identifier is copied from this one. Without it,
    // "keyid:always" would fail for certificates signed by this authority.
    AddExtension(certificate, issuer, NID_subject_key_identifier, "hash");
  });
}

TestIdentity MakeServerCertificate(const TestIdentity& authority, const std::string& altNames) {
  // Both objects are owned here and outlive the call to Issue, which just borrows them.
  Certificate issuer = ReadCertificate(authority.certificatePem);
  Key issuerKey = ReadKey(authority.keyPem);
  return Issue("korvath test server", issuer.get(), issuerKey.get(), [&](X509* certificate, X509* signer) {
    AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate, signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
    // Clients compare the host they connect to with these names, so altNames has to cover the
    // address or name the test uses.
    AddExtension(certificate, signer, NID_subject_alt_name, altNames);
    AddExtension(certificate, signer, NID_authority_key_identifier, "keyid:always");
  });
}

}  // namespace korvath::presentationtest
