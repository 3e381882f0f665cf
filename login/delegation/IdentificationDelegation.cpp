#include "login/delegation/IdentificationDelegation.h"

#include "database/commands/I_BaseTrans.h"
#include "operations/journals/I_CustomJournal.h"
#include "platform/rtl/Format.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/FormatNomIndividu.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/services/ServiceIdSourceIdentifiant.h"

namespace Quorlin {

namespace detail_identification_delegation {

TBaseXiUTI* BaseOuverte(IGestionBaseUtilisateurs* AGestion) {
  TBaseXiUTI* base = AGestion ? AGestion->BaseXiUTI() : nullptr;
  if (!base) throw Exception(u"La base des utilisateurs n'est pas ouverte.");
  return base;
}

String LibelleAvecLogin(TBaseXiUTI* ABase, uint32_t ANumero, const String& ALogin) {
  return Format(u"%s (%s)", {ABase->Utilisateur()->GetLibelleUtilisateur(ANumero, FormatNomCiviliteNomPrenom), ALogin});
}

TRef<IResultatIdentification> Echec(const TypeLoginOffusque& ALogin, const String& ATitre, const String& AMessage,
                                    TypeErreurAuthentification AType) {
  return TRef<IResultatIdentification>(static_cast<IResultatIdentification*>(
      Nouveau<TEchecIdentification>(ALogin, ATitre, AMessage, AType)));
}

} // namespace detail_identification_delegation


TMethodeIdentificationIdentifiantUniqueVN::TMethodeIdentificationIdentifiantUniqueVN(
    ICustomJournal* AJournal, IGestionBaseUtilisateurs* ABaseUtilisateurs, const String& ANomAttribut,
    TypeSrcIdentifiant ASource)
    : FBaseUtilisateurs(ABaseUtilisateurs), FNomAttribut(ANomAttribut.empty() ? String(u"NameId") : ANomAttribut),
      FSource(ASource), FJournal(AJournal) {}

void TMethodeIdentificationIdentifiantUniqueVN::Identifier(TRef<IResultatIdentification>& AResultat,
                                                          const TypeVecteurIdentite& AVecteurIdentite,
                                                          IInformationsConnexionProduit*) {
  String identifiant;
  // An empty identifier is as good as none: it must never find a user.
  if (!TrouverValeurUniqueAttribut(AVecteurIdentite, FNomAttribut, identifiant) || identifiant.empty()) {
    AResultat = detail_identification_delegation::Echec(TypeLoginOffusque::Create(u""), Res(RS_EchecAuthentification), Res(RS_IdentifiantIntrouvable),
                      TypeErreurAuthentification::eCAS_IdentifiantSujet);
    return;
  }
  const TypeLoginOffusque login = TypeLoginOffusque::Create(identifiant);
  TBaseXiUTI* base = detail_identification_delegation::BaseOuverte(FBaseUtilisateurs.Get());
  const uint32_t numeroId = base->IdSourceIdentifiant()->NumeroParSourceEtIdentifiant(FSource, login);
  if (!numeroId) {
    AResultat = detail_identification_delegation::Echec(login, Res(RS_UtilisateurNonTrouve), Format(Res(RS_UtilisateurNonTrouveIdentifiant_S), {identifiant}),
                      TypeErreurAuthentification::eCAS_AucunTrouve_IdCAS_sansSAML);
    return;
  }
  const uint32_t numero = base->IdSourceIdentifiant()->Get(numeroId).NumeroUtilisateur;
  const TypeUtilisateur utilisateur = base->Utilisateur()->Get(numero);
  const String libelle = detail_identification_delegation::LibelleAvecLogin(base, numero, identifiant);
  if (FJournal) FJournal->Tracer(Format(Res(RS_IdentificationReussie_S), {libelle}));
  AResultat = TRef<IResultatIdentification>(static_cast<IResultatIdentification*>(
      Nouveau<TResultatIdentificationSamlAssertion>(TypeGenreUtilisateur::GU_BaseUti, utilisateur.Ident,
                                                    utilisateur.Ident, utilisateur.Ident, libelle,
                                                    utilisateur.SecretAuthentification,
                                                    TypeResultatReponseLogin::RRL_LoginOk)));
}

TMethodeIdentificationIdentiteRoduruzivaVN::TMethodeIdentificationIdentiteRoduruzivaVN(
    IGestionBaseUtilisateurs* ABaseUtilisateurs, const String& ANomAttributLogin, const String& ANomAttributNom,
    const String& ANomAttributPrenom)
    : FNomAttributNom(ANomAttributNom), FNomAttributPrenom(ANomAttributPrenom),
      FNomAttributLogin(ANomAttributLogin.empty() ? String(u"NameId") : ANomAttributLogin),
      FBaseUtilisateurs(ABaseUtilisateurs) {}

void TMethodeIdentificationIdentiteRoduruzivaVN::Identifier(TRef<IResultatIdentification>& AResultat,
                                                           const TypeVecteurIdentite& AVecteurIdentite,
                                                           IInformationsConnexionProduit*) {
  String loginClair;
  TrouverValeurUniqueAttribut(AVecteurIdentite, FNomAttributLogin, loginClair);
  const TypeLoginOffusque login = TypeLoginOffusque::Create(loginClair);
  String nom, prenom;
  TrouverValeurUniqueAttribut(AVecteurIdentite, FNomAttributNom, nom);
  TrouverValeurUniqueAttribut(AVecteurIdentite, FNomAttributPrenom, prenom);
  TBaseXiUTI* base = detail_identification_delegation::BaseOuverte(FBaseUtilisateurs.Get());
  const std::vector<uint32_t> numeros = base->Utilisateur()->NumerosParNomPrenom(nom, prenom);
  if (numeros.size() >= 2) {
    AResultat = detail_identification_delegation::Echec(login, Res(RS_PlusieursUtilisateurs), Res(RS_PlusieursUtilisateursIdentite),
                      TypeErreurAuthentification::eCAS_Plusieurs_Identite_Homonymes);
    return;
  }
  if (numeros.empty()) {
    AResultat = detail_identification_delegation::Echec(login, Res(RS_UtilisateurNonTrouve), Res(RS_AucunUtilisateurIdentite),
                      TypeErreurAuthentification::eCAS_AucunTrouve_Identite);
    return;
  }
  const TypeUtilisateur utilisateur = base->Utilisateur()->Get(numeros.front());
  AResultat = TRef<IResultatIdentification>(static_cast<IResultatIdentification*>(Nouveau<TResultatIdentification>(
      utilisateur.Ident, detail_identification_delegation::LibelleAvecLogin(base, numeros.front(), loginClair), utilisateur.SecretAuthentification,
      login)));
}

TRapprochementIdentiteRoduruzivaVN::TRapprochementIdentiteRoduruzivaVN(IGestionBaseUtilisateurs* ABaseUtilisateurs,
                                                                       IServiceIdSourceIdentifiant* AServiceIdSource,
                                                                       TypeSrcIdentifiant ASource)
    : FSource(ASource), FBaseUtilisateurs(ABaseUtilisateurs), FServiceIdSource(AServiceIdSource) {}

void TRapprochementIdentiteRoduruzivaVN::Rapprocher(IResultatIdentification* AResultat) {
  const TypeLoginOffusque pivot = AResultat->GetValeurPivot();
  // An empty identifier stored for a user would let any answer without
  // identifier log in as that user.
  if (pivot.GetEnClair().empty()) return;
  TBaseXiUTI* base = detail_identification_delegation::BaseOuverte(FBaseUtilisateurs.Get());
  const uint32_t numero = base->Utilisateur()->NumeroParIdentObligatoire(AResultat->GetIdentUtilisateurBaseDemandee());
  if (FServiceIdSource) {
    FServiceIdSource->Modifier(numero, FSource, pivot);
    return;
  }
  // A base without transactions (a working copy) is written straight.
  TRef<ITransactionBase> transaction =
      base->GestionnaireTransactions() ? base->DemarrerTransaction(false) : TRef<ITransactionBase>();
  try {
    EnregistrerIdSourceIdentifiant(base, numero, FSource, pivot);
    if (transaction) transaction->Valider();
  } catch (...) {
    if (transaction) transaction->Annuler();
    throw;
  }
}

TGestionSourcesIdentifiantsDelegation::TGestionSourcesIdentifiantsDelegation(IGestionBaseUtilisateurs* ABaseUtilisateurs)
    : FBaseUtilisateurs(ABaseUtilisateurs) {}

} // namespace Quorlin
