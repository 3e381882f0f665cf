#include "userbase/BornesTextesUTI.h"

#include "database/bases/XiClientServeur.h"
#include "platform/rtl/Format.h"
#include "userbase/TableUTI_FamilleBU.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_Lieux.h"
#include "userbase/TableUTI_Modeles.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

size_t NombreCaracteresUTI(const String& ATexte) {
  size_t n = 0;
  for (char16_t c : ATexte)
    if (c < 0xDC00 || c > 0xDFFF) ++n;
  return n;
}

String TexteRefusBorneUTI(StringView AChamp, size_t ABorne, size_t ALongueur) {
  return Format(Res(RS_TexteTropLong_SDD),
                {String(AChamp), static_cast<int32_t>(ABorne), static_cast<int64_t>(ALongueur)});
}

namespace {

// An enciphered or scrambled value holds at least one byte per character
// of its text: a small one is not opened.
bool PeutDepasser(const TBytes& AOctets, size_t ABorne) { return AOctets.size() > ABorne; }

} // namespace

void VerifierTexteTelephoneUTI(StringView AChamp, StringView ATexte, size_t ABorne) {
  size_t chiffres = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    const bool chiffre = c >= u'0' && c <= u'9';
    const bool separateur = c == u' ' || c == u'.' || c == u'-' || c == u'/' || c == u'(' || c == u')';
    if (!chiffre && !separateur && !(c == u'+' && ATexte.find_first_not_of(u' ') == i))
      throw Exception(Format(Res(RS_TelephoneNonNumerique_S), {String(AChamp)}));
    chiffres += chiffre;
  }
  if (chiffres > ABorne) throw Exception(TexteRefusBorneUTI(AChamp, ABorne, chiffres));
}

void TBornesTextesUTI::Refuser(StringView AChamp, size_t ABorne, size_t ALongueur) {
  throw Exception(TexteRefusBorneUTI(AChamp, ABorne, ALongueur));
}

void TBornesTextesUTI::Texte(StringView AChamp, size_t ABorne, const String& AValeur, const String* AAncien) const {
  if (AValeur.size() <= ABorne || (AAncien && *AAncien == AValeur)) return;
  const size_t n = NombreCaracteresUTI(AValeur);
  if (n > ABorne) Refuser(AChamp, ABorne, n);
}

void TBornesTextesUTI::Texte(StringView AChamp, size_t ABorne, const TypeLoginOffusque& AValeur,
                             const TypeLoginOffusque* AAncien) const {
  if (!PeutDepasser(AValeur.ValeurOffusquee, ABorne) || (AAncien && AAncien->ValeurOffusquee == AValeur.ValeurOffusquee))
    return;
  Texte(AChamp, ABorne, AValeur.GetEnClair(), nullptr);
}

void TBornesTextesUTI::Texte(StringView AChamp, size_t ABorne, const TypeChaineChiffree& AValeur,
                             const TypeChaineChiffree* AAncien) const {
  if (!PeutDepasser(AValeur.FValeurChiffree, ABorne) || (AAncien && AAncien->FValeurChiffree == AValeur.FValeurChiffree))
    return;
  TRef<IFournisseurChiffreurs> fournisseur = FTable.GetFournisseurChiffreurs();
  if (fournisseur) Texte(AChamp, ABorne, TypeChaineChiffree::DechiffrerAvecFournisseur(AValeur, fournisseur.Get()), nullptr);
}

void TBornesTextesUTI::Texte(StringView AChamp, size_t ABorne, const TypeChaineChiffreeSensible& AValeur,
                             const TypeChaineChiffreeSensible* AAncien) const {
  if (!PeutDepasser(AValeur.FValeurChiffree, ABorne) || (AAncien && AAncien->FValeurChiffree == AValeur.FValeurChiffree))
    return;
  TRef<IFournisseurChiffreurs> fournisseur = FTable.GetFournisseurChiffreurs();
  if (fournisseur)
    Texte(AChamp, ABorne, TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(AValeur, fournisseur.Get()), nullptr);
}

// --- the tables' texts -----------------------------------------------------------------------

#define QL_BORNE(ACHAMP, ANOM, ABORNE) \
  ABornes.Champ(ANouveau, AActuel, [](const auto& A) -> const auto& { return A.ACHAMP; }, ANOM, ABORNE)

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeUtilisateur& ANouveau, const TypeUtilisateur* AActuel) {
  QL_BORNE(Civilite, u"Civilité", BorneNomUTI);
  QL_BORNE(Nom, u"Nom", BorneNomUTI);
  QL_BORNE(Prenom, u"Prénom", BorneNomUTI);
  QL_BORNE(SecretAuthentification.Login, u"Identifiant de connexion", BorneNomUTI);
  QL_BORNE(Adresse1, u"Adresse (ligne 1)", BorneNomUTI);
  QL_BORNE(Adresse2, u"Adresse (ligne 2)", BorneNomUTI);
  QL_BORNE(Adresse3, u"Adresse (ligne 3)", BorneNomUTI);
  QL_BORNE(Adresse4, u"Adresse (ligne 4)", BorneNomUTI);
  QL_BORNE(CodePostal, u"Code postal", BorneNomUTI);
  QL_BORNE(Email, u"Adresse e-mail", BorneEmailUTI);
  // Phones hold digits only (their text is checked where it is typed,
  // VerifierTexteTelephoneUTI), a number its last 12: the calling codes are
  // bounded here, whoever writes them.
  QL_BORNE(TelephoneFixe.FIndicatif, ChampIndicatifTelephoneFixe, BorneIndicatifTelephoneUTI);
  QL_BORNE(TelephonePortable.FIndicatif, ChampIndicatifTelephonePortable, BorneIndicatifTelephoneUTI);
}

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeGroupeUtilisateurs& ANouveau,
                  const TypeGroupeUtilisateurs* AActuel) {
  QL_BORNE(Nom, u"Nom du groupe", BorneNomUTI);
}

void BornesTextes(const TBornesTextesUTI& ABornes, const TypePaysBU& ANouveau, const TypePaysBU* AActuel) {
  QL_BORNE(Code, u"Code du pays", BorneNomUTI);
  QL_BORNE(Nom, u"Nom du pays", BorneNomUTI);
  QL_BORNE(Nationalite, u"Nationalité", BorneNomUTI);
}

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeRegionBU& ANouveau, const TypeRegionBU* AActuel) {
  QL_BORNE(Nom, u"Nom de la région", BorneNomUTI);
}

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeVilleBU& ANouveau, const TypeVilleBU* AActuel) {
  QL_BORNE(Nom, u"Nom de la ville", BorneNomUTI);
}

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeModeleServeurDonnees& ANouveau,
                  const TypeModeleServeurDonnees* AActuel) {
  QL_BORNE(NomModeleServeurDonnees, u"Nom du profil", BorneNomUTI);
}

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeFamilleBU& ANouveau, const TypeFamilleBU* AActuel) {
  QL_BORNE(Nom, u"Nom de la famille", BorneNomUTI);
}

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeSousFamilleBU& ANouveau,
                  const TypeSousFamilleBU* AActuel) {
  QL_BORNE(Nom, u"Nom de la sous-famille", BorneNomUTI);
}

namespace {

template <class T> void BornesPublication(const TBornesTextesUTI& ABornes, const T& ANouveau, const T* AActuel) {
  QL_BORNE(ParametresPublication.AdresseIPEcoute, u"Adresse d'écoute", BorneNomUTI);
  QL_BORNE(ParametresPublication.AdresseIPEcouteAdmin, u"Adresse d'écoute de l'administration", BorneNomUTI);
  QL_BORNE(ParametresPublication.Racine, u"Racine de publication", BorneNomUTI);
  QL_BORNE(ParametresPublication.NomMachineLocal, u"Nom de la machine", BorneNomUTI);
  QL_BORNE(ParametresPublication.AdressePublique, u"Adresse publique", BorneTexteLongUTI);
}

} // namespace

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeServeurDonnees& ANouveau,
                  const TypeServeurDonnees* AActuel) {
  QL_BORNE(GUID, u"Identifiant du serveur", BorneNomUTI);
  QL_BORNE(NomSysteme, u"Nom système du serveur", BorneNomUTI);
  QL_BORNE(NomPublie, u"Nom publié du serveur", BorneNomUTI);
  QL_BORNE(FichierBase, u"Fichier de la base", BorneTexteLongUTI);
  BornesPublication(ABornes, ANouveau, AActuel);
}

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeServeurSecondaire& ANouveau,
                  const TypeServeurSecondaire* AActuel) {
  QL_BORNE(GUID, u"Identifiant du serveur", BorneNomUTI);
  QL_BORNE(NomPublie, u"Nom publié du serveur", BorneNomUTI);
  BornesPublication(ABornes, ANouveau, AActuel);
}

void BornesTextes(const TBornesTextesUTI& ABornes, const TypeUtilisateurServeurDonnees& ANouveau,
                  const TypeUtilisateurServeurDonnees* AActuel) {
  QL_BORNE(Nom, u"Nom de l'utilisateur du serveur", BorneNomUTI);
}

#undef QL_BORNE

} // namespace Quorlin
