// Reading what a browser posted back from an identity provider and the
// messages it carries: one value of a form ("name=value" pairs joined by
// "&"), Base64 and raw DEFLATE, each bounded, since every byte comes from
// outside.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstddef>

namespace Quorlin {

// The most a posted message may hold, Base64-decoded or inflated.
inline constexpr size_t KTailleMaxMessageDelegation = 1024 * 1024;

// The value of the first pair named exactly ANom (case counts), form-decoded
// ("+" is a space, then percent-decoding): all that follows the pair's first
// "=".  Empty when no pair has that name, or when it has no "=".
String ValeurFormulaireDelegation(StringView AFormulaire, StringView ANom);

// Standard Base64, padding optional, white space ignored.  False for any
// other character, a truncated group or more than KTailleMaxMessageDelegation
// bytes.
bool DecoderBase64Delegation(StringView ATexte, TBytes& AOctets);

// Raw DEFLATE (no zlib header) inflated; raises for corrupt data or more
// than KTailleMaxMessageDelegation bytes.
TBytes InflaterDelegation(const TBytes& AOctets);
// Raw DEFLATE at zlib's default level.
TBytes DeflaterDelegation(const TBytes& AOctets);

} // namespace Quorlin
