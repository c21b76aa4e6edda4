// The process's SHA-1 method.
#include "engine/base/Sha1.h"

#include <openssl/evp.h>

namespace engine {

const EVP_MD* sha1Method() {
    static const EVP_MD* const fetched = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    return fetched != nullptr ? fetched : EVP_sha1();
}

} // namespace engine
