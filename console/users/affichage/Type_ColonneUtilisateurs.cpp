#include "console/users/affichage/Type_ColonneUtilisateurs.h"

#include "platform/rtl/Chaine.h"

#include <limits>

namespace Quorlin {

namespace {

struct TypeDescriptionColonneUtilisateur {
  const char16_t* Nom;
  const char16_t* TitreCourt;
  const char16_t* TitreLong;
  const char16_t* Conseil;
  int32_t Largeur;
  bool Masquee;
};

constexpr TypeDescriptionColonneUtilisateur DescriptionsColonnesUtilisateur[DerniereColonneUtilisateur + 1] = {
    {u"ColUtilisateurDesactive", u"Actif", u"Utilisateur actif",
     u"Permet de désactiver un utilisateur et ainsi lui interdire de se connecter.\r\n"
     u"Pastille noire : utilisateur actif, il peut se connecter.\r\n"
     u"Pastille rouge : utilisateur désactivé, il ne peut pas se connecter.\r\n"
     u"Double-cliquez sur une pastille pour changer l'état de son utilisateur.",
     25, false},
    {u"ColUtilisateurIdentifiantConnexion", u"Id. connexion", u"Identifiant de connexion", u"Identifiant de connexion",
     102, false},
    {u"ColUtilisateurNom", u"Nom", u"Nom", u"", 100, false},
    {u"ColUtilisateurPrenom", u"Prénom", u"Prénom", u"", 80, false},
    {u"ColUtilisateurCivilite", u"Civ.", u"Civilité", u"Civilité", 30, false},
    {u"ColUtilisateurStatut", u"Statut", u"Statut de l'utilisateur",
     u"Indique si l'utilisateur est super-administrateur ou administrateur de base.\r\n"
     u"Silhouette seule : «\u00A0Utilisateur\u00A0».\r\n"
     u"Silhouette avec un engrenage : «\u00A0Administrateur de base\u00A0».\r\n"
     u"Silhouette avec une étoile : «\u00A0Super-administrateur\u00A0».",
     35, false},
    {u"ColUtilisateurMotDePasse", u"MdP", u"Mot de passe",
     u"Mot de passe de l'utilisateur.\r\n"
     u"\u25CF\u25CF\u25CF\u25CF\u25CF : mot de passe initial, attribué par un administrateur.\r\n"
     u"\u25CC\u25CC\u25CC\u25CC\u25CC : mot de passe personnalisé par l'utilisateur.\r\n"
     u"Case vide : aucun mot de passe.\r\n"
     u"L'icône de la case indique comment l'utilisateur a sécurisé son compte ; sa bulle le précise.",
     85, false},
    {u"ColUtilisateurEmail", u"E-mail", u"E-mail", u"", 100, false},
    {u"ColUtilisateurIndicatifTelFixe", u"I. Fixe", u"Indicatif de téléphone fixe", u"Indicatif de téléphone fixe",
     30, true},
    {u"ColUtilisateurTelFixe", u"Tél. Fixe", u"Téléphone fixe", u"Téléphone fixe", 80, true},
    {u"ColUtilisateurIndicatifTelPortable", u"I. Port", u"Indicatif de téléphone portable",
     u"Indicatif de téléphone portable", 30, true},
    {u"ColUtilisateurTelPortable", u"Tél. port.", u"Téléphone portable", u"Téléphone portable", 80, true},
    {u"ColUtilisateurIdentLDAP", u"Ident. LDAP", u"Identifiant LDAP", u"Identifiant LDAP", 90, false},
    {u"ColUtilisateurIdentCAS", u"Ident. CAS", u"Identifiant CAS", u"Identifiant CAS", 90, false},
    {u"ColUtilisateurIdentWsFed", u"Ident. WS-Fed", u"Identifiant WS-Federation", u"Identifiant WS-Federation", 90,
     false},
    {u"ColUtilisateurIdentSaml", u"Ident. SAML", u"Identifiant SAML", u"Identifiant SAML", 90, false},
    {u"ColUtilisateurFamille", u"", u"Familles", u"", 175, false},
    {u"ColUtilisateurAdresse1", u"Adr.1", u"Adresse1", u"", 250, true},
    {u"ColUtilisateurAdresse2", u"Adr.2", u"Adresse2", u"", 250, true},
    {u"ColUtilisateurAdresse3", u"Adr.3", u"Adresse3", u"", 250, true},
    {u"ColUtilisateurAdresse4", u"Adr.4", u"Adresse4", u"", 250, true},
    {u"ColUtilisateurCodePostal", u"CP", u"Code postal", u"", 40, true},
    {u"ColUtilisateurVilleAdresse", u"Ville", u"Ville", u"", 175, true},
    {u"ColUtilisateurRegion", u"Prov.", u"État/Province/Région", u"", 175, true},
    {u"ColUtilisateurPays", u"Pays", u"Pays", u"", 175, true},
};

// Layouts saved before the city column was renamed name it so.
constexpr StringView NomAncienColonneVille = u"ColUtilisateurVille";
constexpr StringView PrefixeColonneFamille = u"ColUtilisateurFamille";
constexpr StringView PrefixeColonneFamilleNumero = u"ColUtilisateurFamille/";

const TypeDescriptionColonneUtilisateur* DescriptionColonne(uint8_t AColonne) {
  return AColonne <= DerniereColonneUtilisateur ? &DescriptionsColonnesUtilisateur[AColonne] : nullptr;
}

// A family's identifier: a decimal number that a Cardinal holds.
bool LireNumeroFamille(const String& ATexte, uint32_t& AFamille) {
  int64_t valeur = 0;
  if (!TryStrToInt64(ATexte, valeur) || valeur < 0 || valeur > std::numeric_limits<uint32_t>::max()) return false;
  AFamille = static_cast<uint32_t>(valeur);
  return true;
}

} // namespace

String TUtilitaireColonneUtilisateur::NomColonne(uint8_t AColonne) {
  const auto* d = DescriptionColonne(AColonne);
  return d ? String(d->Nom) : String();
}

bool TUtilitaireColonneUtilisateur::ColonneDepuisNom(const String& ANom, uint8_t& AColonne, uint32_t& AFamille) {
  AFamille = 0;
  for (uint8_t c = 0; c <= DerniereColonneUtilisateur; ++c)
    if (ANom == DescriptionsColonnesUtilisateur[c].Nom) {
      AColonne = c;
      return true;
    }
  if (ANom == NomAncienColonneVille) {
    AColonne = static_cast<uint8_t>(TypeColonneUtilisateur::ColUtilisateurVilleAdresse);
    return true;
  }
  if (StartsStr(PrefixeColonneFamille, ANom)) {
    AColonne = ColonneUtilisateurFamille;
    if (!LireNumeroFamille(StringReplaceTout(ANom, PrefixeColonneFamille, u""), AFamille) &&
        !LireNumeroFamille(StringReplaceTout(ANom, PrefixeColonneFamilleNumero, u""), AFamille))
      AFamille = 0;
  }
  return true;
}

String TUtilitaireColonneUtilisateur::TitreCourt(uint8_t AColonne) {
  const auto* d = DescriptionColonne(AColonne);
  return d ? String(d->TitreCourt) : String();
}

String TUtilitaireColonneUtilisateur::TitreLong(uint8_t AColonne) {
  const auto* d = DescriptionColonne(AColonne);
  return d ? String(d->TitreLong) : String();
}

String TUtilitaireColonneUtilisateur::Conseil(uint8_t AColonne) {
  const auto* d = DescriptionColonne(AColonne);
  return d ? String(d->Conseil) : String();
}

int32_t TUtilitaireColonneUtilisateur::LargeurParDefaut(uint8_t AColonne) {
  const auto* d = DescriptionColonne(AColonne);
  return d ? d->Largeur : 50;
}

bool TUtilitaireColonneUtilisateur::MasqueeParDefaut(uint8_t AColonne) {
  const auto* d = DescriptionColonne(AColonne);
  return d && d->Masquee;
}

String TUtilitaireColonneSauvegardesEtArchives::NomColonne(TypeColonneSauvegardesEtArchives AColonne) {
  return NomValeur(AColonne);
}

int32_t TUtilitaireColonneSauvegardesEtArchives::LargeurParDefaut(TypeColonneSauvegardesEtArchives AColonne) {
  switch (AColonne) {
  case TypeColonneSauvegardesEtArchives::ColSA_Type: return 80;
  case TypeColonneSauvegardesEtArchives::ColSA_Date: return 120;
  default: return 70;
  }
}

} // namespace Quorlin
