// The TLS 1.2 suites our servers offer where no older peer must be served:
// an ephemeral key exchange and an AEAD cipher only (no static RSA, so
// forward secrecy; no CBC).  TLS 1.3 keeps the library's suites.
#pragma once

namespace Quorlin {

inline constexpr const char* SuitesTls12ServeurAead =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

} // namespace Quorlin
