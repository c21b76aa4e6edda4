// The process's SHA-1 method, shared by every digest taken with OpenSSL.
#pragma once

struct evp_md_st;

namespace engine {

/** SHA-1 fetched from OpenSSL's providers once for the process (a bare EVP_sha1() is looked up
 *  again at every initialisation, and the pack checks take one digest per file); the built-in
 *  method when the fetch fails. Never freed: used to the end. Any thread. */
const evp_md_st* sha1Method();

} // namespace engine
