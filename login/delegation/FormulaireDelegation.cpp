/*
 * Extracts one value from a posted form and converts the message it carries between Base64, raw
 * DEFLATE and bytes. The functions share no state: a caller takes the value, decodes it, then
 * inflates it if its binding compresses messages.
 */
#include "login/delegation/FormulaireDelegation.h"

#include "foundation/EncodageUrl.h"
#include "foundation/UtilitairesSysteme.h"

namespace Quorlin {

String ValeurFormulaireDelegation(StringView AFormulaire, StringView ANom) {
  size_t debut = 0;
  // With "a=1&b=x+y" and "b", the second turn covers positions 4 to 8 and returns "x y". The name
  // is compared as posted, before any decoding.
  while (debut <= AFormulaire.size()) {
    size_t fin = AFormulaire.find(u'&', debut);
    if (fin == StringView::npos) fin = AFormulaire.size();
    const StringView paire = AFormulaire.substr(debut, fin - debut);
    const size_t egal = paire.find(u'=');
    if (paire.substr(0, egal) == ANom)
      return egal == StringView::npos ? String() : DecoderUrlFormulaire(paire.substr(egal + 1));
    debut = fin + 1;
  }
  return String();
}

namespace {

int FormulaireDelegation_Valeur(char16_t AChar) {
  if (AChar >= u'A' && AChar <= u'Z') return AChar - u'A';
  if (AChar >= u'a' && AChar <= u'z') return AChar - u'a' + 26;
  if (AChar >= u'0' && AChar <= u'9') return AChar - u'0' + 52;
  if (AChar == u'+') return 62;
  if (AChar == u'/') return 63;
  return -1;
}

} // namespace

bool DecoderBase64Delegation(StringView ATexte, TBytes& AOctets) {
  AOctets.clear();
  // Rejects oversized text before anything is decoded; letters are counted only when the raw
  // length leaves a doubt.
  if (ATexte.size() / 4 * 3 > KTailleMaxMessageDelegation + 3 * 1024) {
    // Room for white space; the exact bound is checked below.
    size_t utiles = 0;
    for (char16_t c : ATexte) utiles += FormulaireDelegation_Valeur(c) >= 0;
    if (utiles / 4 * 3 > KTailleMaxMessageDelegation) return false;
  }
  uint32_t groupe = 0;
  int nombre = 0;
  size_t bourrage = 0;
  for (char16_t c : ATexte) {
    if (c == u' ' || c == u'\r' || c == u'\n' || c == u'\t') continue;
    if (c == u'=') {
      ++bourrage;
      continue;
    }
    const int v = FormulaireDelegation_Valeur(c);
    if (v < 0 || bourrage) return false;  // nothing after the padding
    groupe = (groupe << 6) | static_cast<uint32_t>(v);
    // Four letters make 24 bits, hence three bytes: "TWFu" gives 77, 97, 110.
    if (++nombre == 4) {
      AOctets.push_back(static_cast<uint8_t>(groupe >> 16));
      AOctets.push_back(static_cast<uint8_t>(groupe >> 8));
      AOctets.push_back(static_cast<uint8_t>(groupe));
      groupe = 0;
      nombre = 0;
    }
  }
  // One leftover letter holds 6 bits, less than a byte. Padding, when present, must complete the
  // group: "TQ==" passes, "TQ=" does not.
  if (nombre == 1 || bourrage > 2 || (bourrage && (nombre + bourrage) % 4 != 0)) return false;
  // Two letters hold 12 bits, of which the last 4 are dropped: "TQ" gives 1232 >> 4 = 77.
  if (nombre == 2) AOctets.push_back(static_cast<uint8_t>(groupe >> 4));
  if (nombre == 3) {
    AOctets.push_back(static_cast<uint8_t>(groupe >> 10));
    AOctets.push_back(static_cast<uint8_t>(groupe >> 2));
  }
  if (AOctets.size() > KTailleMaxMessageDelegation) {
    AOctets.clear();
    return false;
  }
  return true;
}

TBytes InflaterDelegation(const TBytes& AOctets) {
  // The zlib helper works in place, so the caller's bytes are copied first.
  TBytes octets = AOctets;
  DecompresserOctets(octets, TypeFormatZLib::fzDeflateBrut, KTailleMaxMessageDelegation);
  return octets;
}

TBytes DeflaterDelegation(const TBytes& AOctets) {
  TBytes octets = AOctets;
  CompresserOctets(octets, TypeFormatZLib::fzDeflateBrut, NiveauCompressionZLibParDefaut);
  return octets;
}

} // namespace Quorlin
