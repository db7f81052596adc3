// Deployment tool: makes the update signing key and signs the updater that is
// published beside it as "AutoUpdate.sig".
//   sign_updater keygen <secret-key-file>   writes the secret key, prints the public key
//   sign_updater sign <secret-key-file> <file>   writes <file>.sig
#include "AtomicFile.h"

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

int keygen(const std::string& secretFile)
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    // With umask 077, the new secret key file gets no group or other permissions. The old mask is
    // restored at once, so files written later are unaffected.
    const mode_t old = ::umask(077);
    const bool ok = writeFileAtomically(secretFile, std::string(reinterpret_cast<char*>(sk), sizeof sk));
    ::umask(old);
    // The secret key is wiped from the stack whether or not the write succeeded.
    sodium_memzero(sk, sizeof sk);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", secretFile.c_str());
        return 1;
    }
    // Each byte takes two hex digits, plus one for the terminating NUL that sodium_bin2hex writes.
    // The printed public key is what verification of the .sig needs.
    char hex[sizeof pk * 2 + 1];
    std::printf("%s\n", sodium_bin2hex(hex, sizeof hex, pk, sizeof pk));
    return 0;
}

int sign(const std::string& secretFile, const std::string& file)
{
    std::string sk, body;
    // A file of the wrong length is refused before signing, so only a key of exactly
    // crypto_sign_SECRETKEYBYTES reaches crypto_sign_detached.
    if (!readWholeFile(secretFile, sk) || sk.size() != crypto_sign_SECRETKEYBYTES) {
        std::fprintf(stderr, "%s is not a signing key\n", secretFile.c_str());
        return 1;
    }
    if (!readWholeFile(file, body)) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                         reinterpret_cast<const unsigned char*>(sk.data()));
    sodium_memzero(sk.data(), sk.size());
    if (!writeFileAtomically(file + ".sig", std::string(reinterpret_cast<char*>(sig), sizeof sig))) {
        std::fprintf(stderr, "cannot write %s.sig\n", file.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // libsodium must be initialised before any of its calls. If that fails, the tool exits with 1
    // before looking at its arguments.
    if (sodium_init() < 0)
        return 1;
    if (argc == 3 && std::strcmp(argv[1], "keygen") == 0)
        return keygen(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "sign") == 0)
        return sign(argv[2], argv[3]);
    std::fprintf(stderr, "usage: sign_updater keygen <secret-key-file>\n"
                         "       sign_updater sign <secret-key-file> <file>\n");
    return 2;
}
