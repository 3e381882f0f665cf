#include "mail/settings/NomsEtAdressesEMail.h"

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
