/*
 * Creates a short-lived authority, a server key with its signing request, and a server certificate
 * signed by that authority, all inside the temporary folder. The three openssl runs depend on each
 * other's files, so their order matters.
 */
#include "support/test_certificates.h"

#include <fstream>

#include "support/run_command.h"

namespace testing_support {

TestCertificates::TestCertificates() {
  const std::string d = dir_.path().string() + "/";
  // The temporary stream closes here, before openssl reads the file. Clients check the names
  // listed in it against the address they connect to.
  std::ofstream(d + "server.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                     "basicConstraints=CA:FALSE\n"
                                     "keyUsage=digitalSignature,keyEncipherment\n"
                                     "extendedKeyUsage=serverAuth\n";
  auto q = [&](const char* name) { return ShellQuote(d + name); };
  // The keys are left unencrypted so that nginx can load its own without a passphrase.
  const std::string ec_key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  const std::string quiet = " >/dev/null 2>&1";
  // The chain stops at the first failing command, leaving ok_ false.
  ok_ = RunCommand("openssl req -x509" + ec_key + " -keyout " + q("ca.key") + " -out " + q("ca.pem") +
                   " -days 2 -subj '/CN=nox test CA' -addext basicConstraints=critical,CA:TRUE" +
                   " -addext keyUsage=critical,keyCertSign,cRLSign" + quiet)
                .status == 0 &&
        RunCommand("openssl req" + ec_key + " -keyout " + q("server.key") + " -out " + q("server.csr") +
                   " -subj /CN=localhost" + quiet)
                .status == 0 &&
        RunCommand("openssl x509 -req -in " + q("server.csr") + " -CA " + q("ca.pem") + " -CAkey " + q("ca.key") +
                   " -CAcreateserial -out " + q("server.pem") + " -days 2 -extfile " + q("server.ext") + quiet)
                .status == 0;
}

}  // namespace testing_support
