/*
 * Chooses how a batch is sent for given SMTP parameters, converts its mails to SMTP texts and
 * decides whether its recipients are allowed. The manager asks its registered constructors for the
 * method and its two factories for the converter and the protection. The domain test
 * AdresseDansDomaines serves twice: on the sender, to decide if a protection is created, and on
 * each recipient, when that protection checks the batch.
 */
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"

#include "platform/rtl/Format.h"

#include <set>

namespace Quorlin {

namespace detail_gestionnaire_methode {

// Lowers A to Z only, by adding 32 ('A' 65 becomes 'a' 97); accented letters stay as they are.
String Minuscules(StringView ATexte) {
  String r(ATexte);
  for (char16_t& c : r)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  return r;
}

} // namespace detail_gestionnaire_methode

using namespace detail_gestionnaire_methode;

TGestionnaireMethodeEnvoiEMail::TGestionnaireMethodeEnvoiEMail(IInstanciateurConvertisseurEMail* AConvertisseur,
                                                               IInstanciateurProtectionEnvoi* AProtection)
    : FInstanciateurConvertisseur(AConvertisseur), FInstanciateurProtection(AProtection) {}

void TGestionnaireMethodeEnvoiEMail::GetMethodeEnvoiEMail(TRef<IMethodeEnvoiEMail>& AMethode,
                                                          const TypeParametresSmtp& AParametres) {
  // The order of the AjouterConstructeur calls is the priority: a general constructor added early
  // hides more specific ones added after it.
  for (const TRef<IConstructeurMethodeEnvoiEMail>& constructeur : FConstructeurs)
    if (constructeur->EstApplicable(AParametres)) {
      AMethode = constructeur->Construire(AParametres);
      return;
    }
}

void TGestionnaireMethodeEnvoiEMail::GetConvertisseurEMail(TRef<IConvertisseurEMail>& AConvertisseur,
                                                           const TypeParametresSmtp& AParametres) {
  FInstanciateurConvertisseur->CreerConvertisseur(AConvertisseur, AParametres);
}

void TGestionnaireMethodeEnvoiEMail::GetProtectionEnvoi(TRef<IProtectionEnvoi>& AProtection,
                                                        const TypeParametresSmtp& AParametres) {
  // Cleared first because the factory does not touch the reference when no protection applies, and
  // one left from an earlier call would stay in force.
  AProtection = nullptr;
  if (FInstanciateurProtection) FInstanciateurProtection->CreerProtectionSiNecessaire(AProtection, AParametres);
}

void TGestionnaireMethodeEnvoiEMail::AjouterConstructeur(IConstructeurMethodeEnvoiEMail* AConstructeur) {
  FConstructeurs.emplace_back(AConstructeur);
}

void TInstanciateurConvertisseurStandard::CreerConvertisseur(TRef<IConvertisseurEMail>& AConvertisseur,
                                                             const TypeParametresSmtp& AParametres) {
  AConvertisseur = TRef<IConvertisseurEMail>(Nouveau<TConvertisseurEMail>(AParametres));
}

TypeCourriersSmtp TConvertisseurEMail::Convertir(const TListeCourriersHtml& ACourriers,
                                                 const TypeNomEtAdresseEMail& AExpediteurImpose) {
  TypeInfoExpediteurSmtp info = FParametres.GetInfoExpediteur();
  // With an imposed sender, the account's own address becomes the reply address before it is
  // replaced, so answers still reach the account. The names are combined only when both exist:
  // "Ventes" imposed with "Serveur" gives "Ventes via Serveur".
  if (!AExpediteurImpose.Adresse.empty()) {
    info.AdresseReponse = info.NomEtAdresse.Adresse;
    info.NomEtAdresse.Adresse = AExpediteurImpose.Adresse;
    if (!AExpediteurImpose.Nom.empty() && !info.NomEtAdresse.Nom.empty())
      info.NomEtAdresse.Nom = Format(Res(RS_NomViaNom_SS), {info.NomEtAdresse.Nom, AExpediteurImpose.Nom});
  }
  // Copied after the substitution, so the sender given to the SMTP text agrees with the headers
  // built from info.
  const TypeNomEtAdresseEMail expediteur = info.NomEtAdresse;
  const String date = TCourrierHtml::GetDateRfc822();
  TypeCourriersSmtp resultat;
  resultat.reserve(ACourriers.size());
  for (TCourrierHtml* courrier : ACourriers) {
    courrier->Finaliser(date);
    resultat.push_back(TypeCourrierSmtp::Create(courrier->FIdentifiant, expediteur, courrier->FDestinataires,
                                                courrier->FObjet, courrier->FAvecAttachement,
                                                courrier->EntetesEtContenu(info), String()));
    courrier->Vider();
  }
  return resultat;
}

bool AdresseDansDomaines(const String& AAdresse, const std::vector<String>& ADomaines) {
  // The last "@" is the separator, since a quoted local part may contain one too. An address
  // without "@", or with nothing after it, belongs to no domain.
  const size_t arobase = AAdresse.rfind(u'@');
  if (arobase == String::npos) return false;
  const String domaine = Minuscules(StringView(AAdresse).substr(arobase + 1));
  if (domaine.empty()) return false;
  for (const String& d : ADomaines) {
    String protege = Minuscules(d);
    if (!protege.empty() && protege.front() == u'@') protege.erase(0, 1);
    // An empty entry would otherwise pass the suffix test for a domain ending in a dot.
    if (protege.empty()) continue;
    if (domaine == protege) return true;
    // The character before the suffix must be a dot. For the entry "example", "sub.example" has
    // one at 11 - 7 - 1 = 3 and matches, while "myexample" has "y" at 9 - 7 - 1 = 1 and does not.
    if (domaine.size() > protege.size() && domaine.ends_with(protege) &&
        domaine[domaine.size() - protege.size() - 1] == u'.')
      return true;
  }
  return false;
}

// A strict protection refuses at the first recipient outside the domains. A lenient one gathers
// them all and asks once through ConfirmerEnvoiHorsDomaines, which accepts unless a derived class
// overrides it. A batch without recipients is allowed.
bool TProtectionEnvoi::EnvoiAutorise() {
  // By header text: one line per distinct recipient, as it would be listed.
  std::set<std::pair<String, String>> destinataires;
  for (const TCourrierHtml* courrier : FCourriers)
    for (const TypeNomsEtAdressesEMail& liste : courrier->FDestinataires)
      for (const TypeNomEtAdresseEMail& n : liste) destinataires.emplace(String(n), n.Adresse);
  std::vector<String> horsDomaines;
  for (const auto& [texte, adresse] : destinataires) {
    if (AdresseDansDomaines(adresse, FDomaines)) continue;
    if (FStrict) return false;
    horsDomaines.push_back(texte);
  }
  return horsDomaines.empty() || ConfirmerEnvoiHorsDomaines(horsDomaines);
}

// Creates a strict protection, so no confirmation is asked; a derived class can override this to
// supply another kind.
TRef<IProtectionEnvoi> TInstanciateurProtectionEnvoi::CreerProtection() {
  return TRef<IProtectionEnvoi>(Nouveau<TProtectionEnvoi>(FDomaines, true));
}

void TInstanciateurProtectionEnvoi::CreerProtectionSiNecessaire(TRef<IProtectionEnvoi>& AProtection,
                                                                const TypeParametresSmtp& AParametres) {
  // The sender's own address decides, not the recipients. With no protected domains the test is
  // false and AProtection keeps its value.
  if (AdresseDansDomaines(AParametres.GetInfoExpediteur().NomEtAdresse.Adresse, FDomaines))
    AProtection = CreerProtection();
}

} // namespace Quorlin
