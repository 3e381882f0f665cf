/*
 * Reduces phone numbers and calling codes to digits, formats them for the screen or for text
 * messages, and repairs the calling code. Create and the setters pass their input through
 * ExtraireChiffres, which lets the comparisons of codes and prefixes work on plain digits.
 * CorrigerIndicatifPortable first tries the overseas prefixes, then hands its result to
 * CompleterIndicatif, both sharing one user message.
 */
#include "common/foundation/Type_Telephone.h"

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

QL_RESSOURCE(Type_Telephone, RS_IndicatifPortableModifie,
             u"L'indicatif du téléphone portable a été modifié.\r\nIl n'était pas compatible avec le n° de téléphone.")
QL_RESSOURCE(Type_Telephone, RS_IndicatifVide_S,
             u"L'indicatif téléphonique ne peut pas être vide.\r\nL'indicatif par défaut (%s) sera utilisé.")

namespace {
constexpr size_t NbChiffresMaxNumero = 12;

struct TPrefixeOutreMer {
  const char16_t* Prefixe;
  const char16_t* Indicatif;
};
// Prefixes include the leading zero, so a number kept as "692123456" matches none of them.
constexpr TPrefixeOutreMer PrefixesOutreMer[] = {
    {u"0694", u"594"}, {u"0690", u"590"}, {u"0696", u"596"}, {u"0692", u"262"}, {u"0693", u"262"}};
// Overseas prefixes are looked at only when the default code is one of these.
constexpr const char16_t* IndicatifsFrancais[] = {u"33", u"594", u"590", u"596", u"262"};
} // namespace

String ExtraireChiffres(StringView ATexte) {
  String r;
  for (char16_t c : ATexte)
    if (c >= u'0' && c <= u'9') r += c;
  return r;
}

TypeTelephone TypeTelephone::Create(StringView AInd, StringView ANum) {
  TypeTelephone t;
  t.SetIndicatif(AInd);
  t.SetNumero(ANum);
  return t;
}

void TypeTelephone::SetNumero(StringView ANumero) {
  FNumero = ExtraireChiffres(ANumero);
  // Cuts from the front: the 13 digits "0033612345678" become "033612345678".
  if (FNumero.size() > NbChiffresMaxNumero) FNumero.erase(0, FNumero.size() - NbChiffresMaxNumero);
}

bool TypeTelephone::EstRenseigne() const {
  int64_t valeur = 0;
  // A number made of zeros only, such as "0000", counts as not filled in.
  return !FNumero.empty() && TryStrToInt64(FNumero, valeur) && valeur != 0;
}

String TypeTelephone::NumeroFormate() const {
  String r;
  const size_t n = FNumero.size();
  for (size_t i = 0; i < n; ++i) {
    // Parity is counted from the end, so an odd length leaves its single digit in front:
    // "612345678" gives "6 12 34 56 78".
    if (i > 0 && (n - i) % 2 == 0) r += u' ';
    r += FNumero[i];
  }
  return Trim(r);
}

String TypeTelephone::IndicatifFormate() const {
  // Shows at most the last three digits of the code.
  return u"(+ " + FIndicatif.substr(FIndicatif.size() > 3 ? FIndicatif.size() - 3 : 0) + u")";
}

const String& TypeTelephone::MasqueNumeroTelephone() {
  static const String masque = u"!99 99 99 99 99 99;0;–";
  return masque;
}

String NumeroTelephoneFormatePourSMS(const String& AIndicatif, const String& ANumero) {
  // Without a code or a usable number, the text goes back unchanged.
  if (AIndicatif.empty() || !TypeTelephone::Create(AIndicatif, ANumero).EstRenseigne()) return ANumero;
  String r;
  if (ANumero.empty() || ANumero[0] != u'0')
    r = AIndicatif + Trim(ANumero);
  else if (ExtraireChiffres(AIndicatif) == u"225")  // its numbers keep their leading zero
    r = AIndicatif + Trim(ANumero);
  else
    r = AIndicatif + ANumero.substr(1);
  // A code already written with "+" or "00" gets no second mark: "33" and "0612345678" give
  // "+33612345678", "+33" gives the same.
  if (!StartsStr(u"+", AIndicatif) && !StartsStr(u"00", AIndicatif)) r = u"+" + r;
  return r;
}

TypeTelephone CompleterIndicatif(const TypeTelephone& ATelephone, const String& AIndicatifParDefaut,
                                 String& AMessage) {
  TypeTelephone r = ATelephone;
  if (!r.FNumero.empty() && r.FIndicatif.empty()) {
    r.SetIndicatif(AIndicatifParDefaut);
    // AMessage is written only here and not cleared otherwise, which keeps the message
    // CorrigerIndicatifPortable may have set before the call.
    AMessage = Format(Res(RS_IndicatifVide_S), {AIndicatifParDefaut});
  }
  return r;
}

TypeTelephone CorrigerIndicatifPortable(const TypeTelephone& ATelephone, const String& AIndicatifParDefaut,
                                        String& AMessage) {
  AMessage.clear();
  TypeTelephone r = ATelephone;
  const String parDefaut = ExtraireChiffres(AIndicatifParDefaut);
  bool francais = false;
  for (const char16_t* i : IndicatifsFrancais) francais = francais || parDefaut == i;
  if (francais && r.FNumero.size() > 3) {
    const String debut = r.FNumero.substr(0, 4);
    for (const TPrefixeOutreMer& p : PrefixesOutreMer)
      if (debut == p.Prefixe) {
        // With default code "33", number "0692123456" and code "33", the code becomes "262" and
        // the user is told; a code that is already "262" gives no message.
        if (r.FIndicatif != p.Indicatif) {
          r.FIndicatif = p.Indicatif;
          AMessage = Res(RS_IndicatifPortableModifie);
        }
        break;
      }
  }
  // A code set by the prefix is no longer empty, so this call cannot replace it or its message.
  return CompleterIndicatif(r, AIndicatifParDefaut, AMessage);
}

} // namespace Quorlin
