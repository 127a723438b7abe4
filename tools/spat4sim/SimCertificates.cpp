/*
 * Builds or loads the site's TLS identity with OpenSSL and installs it into a server context.
 * Generate makes two P-256 keys, a self-signed CA certificate, and a localhost server certificate
 * signed by that CA; Load reads the same three parts from PEM files instead. Either way the object
 * owns the CA certificate, the server certificate and the server key through unique_ptrs whose
 * deleters call the OpenSSL free functions. Configure hands these to an SSL_CTX, and the PEM
 * getters write them out through in-memory BIOs. Failures are reported as nullopt plus an optional
 * text taken from the OpenSSL error queue.
 */
#include "tools/spat4sim/SimCertificates.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdint>

namespace velmora::spat4sim {
namespace {

constexpr long kDaySeconds = 24L * 60 * 60;

// Takes the earliest entry from the thread's OpenSSL error queue and appends its text, so the
// caller's label comes first, e.g. "key generation failed: <reason>"; with an empty queue only the
// label is returned.
std::string LastSslError(const char* what) {
  unsigned long code = ERR_get_error();
  char buf[256] = {0};
  if (code != 0) ERR_error_string_n(code, buf, sizeof buf);
  return std::string(what) + (code != 0 ? std::string(": ") + buf : std::string());
}

// The error pointer may be null, and then nothing is written.
void Fail(std::string* error, const char* what) {
  if (error) *error = LastSslError(what);
}

// Issuer and subject are set in the context because values such as "hash" and "keyid:always" are
// computed from these certificates. The extension is always freed here, because X509_add_ext
// stores its own copy.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// Fills the fields shared by the CA and the server certificate: version 3 (value 2), a random
// serial, validity from one day before now to 30 days after now, and a subject with O=spat4sim
// plus the given CN.
bool SetNameAndDates(X509* cert, const char* commonName) {
  std::uint64_t serial = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial) != 1) return false;
  X509_NAME* name = X509_get_subject_name(cert);
  // Shifting drops the top random bit, so the serial stays below 2^63. The chain stops at the
  // first OpenSSL call that fails.
  return X509_set_version(cert, 2) == 1 && ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert), serial >> 1) == 1 &&
         X509_gmtime_adj(X509_getm_notBefore(cert), -kDaySeconds) != nullptr &&
         X509_gmtime_adj(X509_getm_notAfter(cert), 30 * kDaySeconds) != nullptr &&
         X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("spat4sim"), -1, -1,
                                    0) == 1 &&
         X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                                    -1, 0) == 1;
}

// issuer == nullptr: self-signed CA.
X509* MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey) {
  // Returns a new certificate the caller owns, or nullptr after freeing the partial one when any
  // step fails.
  X509* cert = X509_new();
  if (!cert) return nullptr;
  bool isCa = issuer == nullptr;
  // A self-signed CA is its own signer, so its issuer name and key-identifier context both come
  // from itself.
  X509* signer = isCa ? cert : issuer;
  bool ok = SetNameAndDates(cert, commonName) && X509_set_pubkey(cert, key) == 1 &&
            X509_set_issuer_name(cert, X509_get_subject_name(signer)) == 1 &&
            AddExtension(cert, signer, NID_subject_key_identifier, "hash");
  if (ok && isCa) {
    ok = AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else if (ok) {
    ok = AddExtension(cert, signer, NID_authority_key_identifier, "keyid:always") &&
         AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE") &&
         AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
         AddExtension(cert, signer, NID_ext_key_usage, "serverAuth") &&
         AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  }
  // Signing must come last, since any field or extension added afterwards would not be covered by
  // the signature.
  if (ok) ok = X509_sign(cert, isCa ? key : issuerKey, EVP_sha256()) > 0;
  if (!ok) {
    X509_free(cert);
    return nullptr;
  }
  return cert;
}

std::string ToPem(X509* cert) {
  if (!cert) return {};
  BIO* bio = BIO_new(BIO_s_mem());
  if (!bio) return {};
  std::string pem;
  if (PEM_write_bio_X509(bio, cert) == 1) {
    char* data = nullptr;
    // The data pointer belongs to the BIO and is copied out before BIO_free.
    long size = BIO_get_mem_data(bio, &data);
    if (size > 0) pem.assign(data, static_cast<std::size_t>(size));
  }
  BIO_free(bio);
  return pem;
}

// Returns nullptr when the file cannot be opened or holds no PEM certificate. The caller owns the
// result.
X509* ReadCertificate(const std::filesystem::path& file) {
  BIO* bio = BIO_new_file(file.c_str(), "r");
  if (!bio) return nullptr;
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return cert;
}

EVP_PKEY* ReadKey(const std::filesystem::path& file) {
  BIO* bio = BIO_new_file(file.c_str(), "r");
  if (!bio) return nullptr;
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return key;
}

}  // namespace

void SimCertificates::X509Free::operator()(X509* x) const { X509_free(x); }
void SimCertificates::KeyFree::operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }

std::optional<SimCertificates> SimCertificates::Generate(std::string* error) {
  // The CA key lives only in this local pointer and is freed on return, so the finished object
  // cannot sign further certificates.
  KeyPtr caKey(EVP_EC_gen("P-256"));
  SimCertificates c;
  c.key_.reset(EVP_EC_gen("P-256"));
  if (!caKey || !c.key_) {
    Fail(error, "key generation failed");
    return std::nullopt;
  }
  c.ca_.reset(MakeCertificate(caKey.get(), "spat4sim test CA", nullptr, nullptr));
  // The server certificate is attempted only when the CA exists, because it is signed with the
  // CA's key.
  if (c.ca_) c.cert_.reset(MakeCertificate(c.key_.get(), "localhost", c.ca_.get(), caKey.get()));
  if (!c.ca_ || !c.cert_) {
    Fail(error, "certificate generation failed");
    return std::nullopt;
  }
  return c;
}

std::optional<SimCertificates> SimCertificates::Load(const std::filesystem::path& certFile,
                                                     const std::filesystem::path& keyFile,
                                                     const std::filesystem::path& caFile, std::string* error) {
  SimCertificates c;
  c.cert_.reset(ReadCertificate(certFile));
  c.key_.reset(ReadKey(keyFile));
  // With no CA file, a duplicate of the server certificate stands as the CA. Configure then sees
  // them compare equal and adds no chain certificate.
  c.ca_.reset(caFile.empty() ? (c.cert_ ? X509_dup(c.cert_.get()) : nullptr) : ReadCertificate(caFile));
  if (!c.cert_ || !c.key_ || !c.ca_) {
    Fail(error, "cannot read the certificate, key or CA file");
    return std::nullopt;
  }
  // Rejects a key that does not match the certificate's public key, before the pair ever reaches a
  // context.
  if (X509_check_private_key(c.cert_.get(), c.key_.get()) != 1) {
    Fail(error, "the key does not belong to the certificate");
    return std::nullopt;
  }
  return c;
}

bool SimCertificates::Configure(SSL_CTX& ctx) const {
  // Steps run in order and stop at the first failure: install the certificate and key, check they
  // match, require TLS 1.2 or newer, then add the CA as a chain certificate unless it is the
  // server certificate itself.
  return SSL_CTX_use_certificate(&ctx, cert_.get()) == 1 && SSL_CTX_use_PrivateKey(&ctx, key_.get()) == 1 &&
         SSL_CTX_check_private_key(&ctx) == 1 && SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION) == 1 &&
         (X509_cmp(ca_.get(), cert_.get()) == 0 || SSL_CTX_add1_chain_cert(&ctx, ca_.get()) == 1);
}

std::string SimCertificates::CaPem() const { return ToPem(ca_.get()); }
std::string SimCertificates::CertificatePem() const { return ToPem(cert_.get()); }

std::string SimCertificates::PrivateKeyPem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  if (!bio) return {};
  std::string pem;
  // Written without a cipher or passphrase, so the PEM holds the key unencrypted.
  if (PEM_write_bio_PrivateKey(bio, key_.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    if (size > 0) pem.assign(data, static_cast<std::size_t>(size));
  }
  BIO_free(bio);
  return pem;
}

}  // namespace velmora::spat4sim
