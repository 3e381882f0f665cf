#include "mail/settings/NomsEtAdressesEMail.h"

#include "platform/rtl/Encodage.h"

#include <idn2.h>

#include <cstdlib>

namespace Quorlin {

TypeNomEtAdresseEMail TypeNomEtAdresseEMail::Create(const String& ANom, const String& AAdresse) {
  return {RemplacerCaracteresIndesirables(ANom), AAdresse};
}

String TypeNomEtAdresseEMail::RemplacerCaracteresIndesirables(const String& ANom) {
  String resultat = ANom;
  for (char16_t& c : resultat)
    if (c == u'"' || c == u'<' || c == u'>') c = u'_';
  return resultat;
}

bool TypeNomEtAdresseEMail::NomSansCaractereIndesirable(const String& ANom) {
  return RemplacerCaracteresIndesirables(ANom) == ANom;
}

bool EstAdresseEMailValide(const String& AAdresse) {
  // The parts between dots, before and after the one "@".
  auto parties = [](StringView ATexte, size_t AMinimum) {
    size_t nombre = 0, longueur = 0;
    for (char16_t c : ATexte) {
      if (c == u'.') {
        if (longueur == 0) return false;
        ++nombre;
        longueur = 0;
      } else if (c == u'@' || c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0') {
        return false;
      } else {
        ++longueur;
      }
    }
    return longueur > 0 && nombre + 1 >= AMinimum;
  };
  const size_t arobase = AAdresse.find(u'@');
  if (arobase == String::npos) return false;
  const StringView texte(AAdresse);
  return parties(texte.substr(0, arobase), 1) && parties(texte.substr(arobase + 1), 2);
}

bool EstAscii(StringView ATexte) {
  for (char16_t c : ATexte)
    if (c > 127) return false;
  return true;
}

bool AdresseEMailEnAscii(const String& AAdresse, String& AAscii) {
  if (EstAscii(AAdresse)) {
    AAscii = AAdresse;
    return true;
  }
  const size_t arobase = AAdresse.rfind(u'@');
  if (arobase == String::npos) return false;
  const String local = AAdresse.substr(0, arobase);
  if (!EstAscii(local)) return false;
  char* ascii = nullptr;
  if (idn2_to_ascii_8z(ChaineVersUtf8(AAdresse.substr(arobase + 1)).c_str(), &ascii, IDN2_NONTRANSITIONAL) !=
      IDN2_OK) {
    free(ascii);
    return false;
  }
  AAscii = local + u"@" + Utf8VersChaine(ascii);
  idn2_free(ascii);
  return true;
}

TypeNomEtAdresseEMail::operator String() const {
  if (Nom.empty()) return Adresse;
  return u"\"" + Nom + u"\" <" + Adresse + u">";
}

std::vector<String> NomsEtAdressesEnChaines(const TypeNomsEtAdressesEMail& AListe) {
  std::vector<String> resultat;
  resultat.reserve(AListe.size());
  for (const TypeNomEtAdresseEMail& n : AListe) resultat.push_back(String(n));
  return resultat;
}

std::vector<String> DestinatairesEnChaines(const TypeDestinatairesEMail& ADestinataires) {
  std::vector<String> resultat;
  for (const TypeNomsEtAdressesEMail& liste : ADestinataires)
    for (String& s : NomsEtAdressesEnChaines(liste)) resultat.push_back(std::move(s));
  return resultat;
}

} // namespace Quorlin
