/*
 * Runs the two-step search for a delegated login and builds the objects that carry requests and
 * outcomes around it. Identifier2 asks the primary method first, turns to a secondary one on a
 * single failure code, and hands a secondary success to the reconciliation object. Successes and
 * failures both travel as IResultatIdentification, so a caller must query for IEchecIdentification
 * before reading user data. Getters that an outcome cannot answer end in LeverNonImplemente, which
 * throws instead of returning a made-up value.
 */
#include "sessions/login/IdentificationUtilisateur.h"

#include "platform/rtl/Format.h"

namespace Quorlin {

String StrGenreBaseDemandee(TypeGenreBaseDemandee AGenre) {
  // Indexed by the enumeration's value, so the labels must stay in its order: GBD_BaseSnapshot,
  // the seventh value, takes entry 6, "Copie de travail".
  static const char16_t* const Libelles[] = {u"Nul",        u"Publiée", u"Année Précédente", u"Archive",
                                             u"Sauvegarde", u"Locale",  u"Copie de travail"};
  // Catches a label count that differs from the enumeration's, but not two labels swapped.
  static_assert(std::size(Libelles) == QlNombreValeurs(TypeGenreBaseDemandee{}));
  const size_t i = static_cast<size_t>(AGenre);
  // An index of 7 or more gives the fallback text instead of reading past the table.
  return i < std::size(Libelles) ? String(Libelles[i]) : String(u"???");
}

void LeverNonImplemente(const TObjet* AObjet, const char16_t* AMethode) {
  throw ENotImplemented(String(AObjet->ClassName()) + u"." + AMethode);
}

TInformationsIdentificationUtilisateurQuorlin::TInformationsIdentificationUtilisateurQuorlin(
    TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
    TBytes ADonneesOpaques, TBytes AEmpreinteLoginOffusquee, String AGUIDService,
    TypeGenreBaseDemandee AGenreBaseDemandee, String AIdentifiantBase)
    : FGenreClient(AGenreClient), FModeLogin(AModeLogin), FMethodeLogin(AMethodeLogin),
      FDonneesOpaques(std::move(ADonneesOpaques)), FEmpreinteLoginOffusquee(std::move(AEmpreinteLoginOffusquee)),
      FGUIDService(std::move(AGUIDService)), FGenreBaseDemandee(AGenreBaseDemandee),
      FIdentifiantBase(std::move(AIdentifiantBase)) {}

TResultatIdentificationQuorlin::TResultatIdentificationQuorlin(TypeGenreUtilisateur AGenreUtilisateur,
                                                               uint32_t AIdentBaseDemandee,
                                                               uint32_t AIdentBasePubliee, String AStrIdentiteClient,
                                                               TypeSecretAuthentification ASecret,
                                                               TypeResultatReponseLogin AResultat)
    : FGenreUtilisateur(AGenreUtilisateur), FIdentBaseDemandee(AIdentBaseDemandee),
      FIdentBasePubliee(AIdentBasePubliee), FStrIdentiteClient(std::move(AStrIdentiteClient)),
      FSecret(std::move(ASecret)), FResultat(AResultat) {}

// No return statement is needed here, as LeverNonImplemente is [[noreturn]]; the same holds for
// the getters below that only call it.
TypeLoginOffusque TResultatIdentificationQuorlin::GetValeurPivot() { LeverNonImplemente(this, u"GetValeurPivot"); }

TResultatIdentificationSamlAssertion::TResultatIdentificationSamlAssertion(
    TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentBaseUti, uint32_t AIdentUtilisateurServeurDonnees,
    uint32_t AIdentBaseDemandee, String AStrIdentiteClient, TypeSecretAuthentification ASecret,
    TypeResultatReponseLogin AResultat)
    : FGenreUtilisateur(AGenreUtilisateur), FIdentBaseUti(AIdentBaseUti),
      FIdentUtilisateurServeurDonnees(AIdentUtilisateurServeurDonnees), FIdentBaseDemandee(AIdentBaseDemandee),
      FStrIdentiteClient(std::move(AStrIdentiteClient)), FSecret(std::move(ASecret)), FResultat(AResultat) {}

uint32_t TResultatIdentificationSamlAssertion::GetIdentUtilisateurBasePubliee() {
  // With 12 in FIdentBaseUti and 40 in FIdentUtilisateurServeurDonnees, GU_BaseUti gives 12 and
  // every other kind gives 40.
  return FGenreUtilisateur == TypeGenreUtilisateur::GU_BaseUti ? FIdentBaseUti : FIdentUtilisateurServeurDonnees;
}

TypeLoginOffusque TResultatIdentificationSamlAssertion::GetValeurPivot() {
  LeverNonImplemente(this, u"GetValeurPivot");
}

// FException is built from FTitre and FMessage, not from the parameters, which have been moved
// from by then. Title T, code C and message M read "T(erreur C)", then M on the next line: no
// space is added after the title.
TEchecIdentification::TEchecIdentification(TypeLoginOffusque AValeurPivot, String ATitre, String AMessage,
                                           TypeErreurAuthentification ATypeErreur)
    : FValeurPivot(std::move(AValeurPivot)), FTitre(std::move(ATitre)), FMessage(std::move(AMessage)),
      FTypeErreur(ATypeErreur),
      FException(FTitre + Format(Res(RS_ErreurIdentification_S), {TTypeErreurAuthentification::StrCode(ATypeErreur)}) +
                 u"\r\n" + FMessage) {}

TypeGenreUtilisateur TEchecIdentification::GetGenreUtilisateur() { LeverNonImplemente(this, u"GetGenreUtilisateur"); }
uint32_t TEchecIdentification::GetIdentUtilisateurBaseDemandee() {
  LeverNonImplemente(this, u"GetIdentUtilisateurBaseDemandee");
}
uint32_t TEchecIdentification::GetIdentUtilisateurBasePubliee() {
  LeverNonImplemente(this, u"GetIdentUtilisateurBasePubliee");
}
String TEchecIdentification::GetStrIdentiteClient() { LeverNonImplemente(this, u"GetStrIdentiteClient"); }
TypeSecretAuthentification TEchecIdentification::GetSecretAuth() { LeverNonImplemente(this, u"GetSecretAuth"); }

TGestionnaireIdentification::TGestionnaireIdentification(IMethodeIdentification* APrimaire,
                                                         std::vector<TRef<IMethodeIdentification>> ASecondaires,
                                                         IRapprochementIdentite* ARapprochement)
    : FPrimaire(APrimaire), FSecondaires(std::move(ASecondaires)), FRapprochement(ARapprochement) {}

TRef<IResultatIdentification> TGestionnaireIdentification::Identifier(IInformationsIdentificationUtilisateur*) {
  LeverNonImplemente(this, u"Identifier");
}

void TGestionnaireIdentification::Identifier2(TRef<IResultatIdentification>& AResultat,
                                              const TypeVecteurIdentite& AVecteurIdentite,
                                              IInformationsConnexionProduit* AInformationsProduit) {
  // Clears whatever the caller passed in, so an old result cannot pass for the primary method's
  // answer.
  AResultat = nullptr;
  FPrimaire->Identifier(AResultat, AVecteurIdentite, AInformationsProduit);
  if (!AResultat) throw Exception(Res(RS_RecherchePrimaireSansResultat));
  // A null echec means a success. The primary's answer is final when it is a success, when it is a
  // failure with another code, or when there is no secondary method.
  TRef<IEchecIdentification> echec = Supports<IEchecIdentification>(AResultat);
  if (!echec || echec->GetTypeErreurAuthentification() != TypeErreurAuthentification::eCAS_AucunTrouve_IdCAS_sansSAML ||
      FSecondaires.empty())
    return;
  // Drops the primary failure, so a secondary method that sets nothing is caught below rather than
  // leaving that failure in place.
  AResultat = nullptr;
  FSecondaires.front()->Identifier(AResultat, AVecteurIdentite, AInformationsProduit);
  if (!AResultat) throw Exception(Res(RS_RechercheSecondaireSansResultat));
  // A secondary failure goes back to the caller as it is, in place of the primary one; only a
  // success is reconciled.
  if (!Supports<IEchecIdentification>(AResultat) && FRapprochement) FRapprochement->Rapprocher(AResultat.Get());
}

} // namespace Quorlin
