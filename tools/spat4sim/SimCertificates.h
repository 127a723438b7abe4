#pragma once
// The site's TLS identity. Generated at start: a small certificate
// authority (EC P-256, self-signed) and a server certificate for 127.0.0.1
// and localhost (subjectAltName IP and DNS) signed by it, valid from a day
// ago for 30 days. Clients trust the site by trusting the CA's PEM; a client
// that does not fails the handshake. Or loaded from PEM files.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <openssl/types.h>

namespace velmora::spat4sim {

class SimCertificates {
 public:
  static std::optional<SimCertificates> Generate(std::string* error = nullptr);
  // `caFile` may be empty: the certificate is then taken as its own CA.
  static std::optional<SimCertificates> Load(const std::filesystem::path& certFile,
                                             const std::filesystem::path& keyFile, const std::filesystem::path& caFile,
                                             std::string* error = nullptr);

  // Installs certificate, key and chain into a server context.
  bool Configure(SSL_CTX& ctx) const;
  std::string CaPem() const;
  std::string CertificatePem() const;
  // The server's private key (a throw-away test key), to save the identity.
  std::string PrivateKeyPem() const;

 private:
  struct X509Free {
    void operator()(X509* x) const;
  };
  struct KeyFree {
    void operator()(EVP_PKEY* k) const;
  };
  using X509Ptr = std::unique_ptr<X509, X509Free>;
  using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

  X509Ptr ca_;
  X509Ptr cert_;
  KeyPtr key_;
};

}  // namespace velmora::spat4sim
