#include "userbase/securing/GestionSecurisationCompteServeurBaseUTI.h"

#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "platform/rtl/Format.h"
#include "sessions/login/MemorisationJetonReconnexionAutoDoubleAuth.h"
#include "sessions/securing/EchecsCodePINUtilisateurs.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace Quorlin {

namespace DetailSecurisationBaseUTI {

String NomProduitDe(IGestionBaseUtilisateurs* AGestion) {
  if (!AGestion) return String();
  TRef<IInformationApplication> info = AGestion->InformationApplication();
  return info ? info->GetNomProduit() : String();
}

TMemorisationJetonReconnexionAutoDoubleAuth* MagasinJetons(TBaseXiUTI* ABase) {
  if (!ABase) return nullptr;
  TMemorisationJetonReconnexionAutoDoubleAuth* magasin = nullptr;
  return ABase->Objets()->TryGet(magasin) ? magasin : nullptr;
}

TypeMotDePasseOffusque Offusquer(const String& AClair) { return TypeMotDePasseOffusque::Create(AClair); }

} // namespace DetailSecurisationBaseUTI

using namespace DetailSecurisationBaseUTI;

TGestionSecurisationCompteServeurBaseUTI::TGestionSecurisationCompteServeurBaseUTI(
    TypeContexteAuthSecurisationCompte AContexte, IGestionBaseUtilisateurs* AGestionBaseUTI,
    TypeGenreSourceConnexion AGenreSource, const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
    const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
    const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, uint32_t ANumeroUtilisateur, bool ABaseClient,
    IModificationSecurisationCompteServeurBase* AModification, bool AEnvoiMailPossible)
    : TGestionSecurisationCompteServeur(TypeGenreIndividuAuthentifiable::GIAU_Administratif,
                                        NomProduitDe(AGestionBaseUTI), AContexte, AGestionBaseUTI, AModification,
                                        AGenreSource, AIdentifiantSystemeSourceConnexion,
                                        AAnciensIdentifiantsSystemeSourceConnexion, AJetonReconnexionDoubleAuth,
                                        AEnvoiMailPossible),
      FBaseClient(ABaseClient) {
  TXiUtilisateur* utilisateurs = BaseXiUTI()->Utilisateur();
  TypeUtilisateur u;
  if (ANumeroUtilisateur == 0 || !utilisateurs->Lire(ANumeroUtilisateur, u))
    throw EExceptionArticleInexistant(utilisateurs, ANumeroUtilisateur);
  FIdentUtilisateur = u.Ident;
}

TGestionSecurisationCompteServeurBaseUTI::~TGestionSecurisationCompteServeurBaseUTI() { MemoriserJetonSiTermine(); }

uint32_t TGestionSecurisationCompteServeurBaseUTI::NumeroUtilisateur() {
  return BaseXiUTI()->Utilisateur()->NumeroParIdentObligatoire(FIdentUtilisateur);
}

TypeUtilisateur TGestionSecurisationCompteServeurBaseUTI::LireUtilisateur() {
  TXiUtilisateur* utilisateurs = BaseXiUTI()->Utilisateur();
  const uint32_t numero = NumeroUtilisateur();
  TypeUtilisateur u;
  if (numero == 0 || !utilisateurs->Lire(numero, u)) throw EExceptionArticleInexistant(utilisateurs, numero);
  return u;
}

uint32_t TGestionSecurisationCompteServeurBaseUTI::NumeroSourceParIdentifiant(TypeGenreSourceConnexion AGenre,
                                                                             const TypeMotDePasseOffusque& AIdentifiant) {
  TBaseXiUTI* base = BaseXiUTI();
  return base->SourceConnexionConnue()->NumeroParIdentifiantSysteme(NumeroUtilisateur(), AGenre,
                                                                    base->Chiffrer(AIdentifiant.GetEnClair()));
}

bool TGestionSecurisationCompteServeurBaseUTI::MotDePasseAPersonnaliser(TypeRaisonPersonnalisationMotDePasse& ARaison) {
  return MotDePasseAPersonnaliserSelonSecret(LireUtilisateur().SecretAuthentification, ARaison);
}

TypeModeGestionDoubleAuthentification TGestionSecurisationCompteServeurBaseUTI::GetModeUtilisateur() {
  return LireUtilisateur().GestionDoubleAuthentification.Mode;
}

bool TGestionSecurisationCompteServeurBaseUTI::SourceConnexionInconnue(TypeMotDePasseOffusque& ALibelleSaisi) {
  uint32_t numero = NumeroSourceParIdentifiant(FGenreSource, FIdentifiantSysteme);
  for (size_t i = 0; numero == 0 && i < FAnciensIdentifiantsSysteme.size() && i < NombreMaxAnciensIdentifiantsSysteme;
       ++i)
    numero = NumeroSourceParIdentifiant(FGenreSource, FAnciensIdentifiantsSysteme[i]);
  if (numero == 0) return true;
  FModification->MettreAJourDateDerniereConnexion(numero);
  TBaseXiUTI* base = BaseXiUTI();
  TypeSourceConnexionConnue source;
  if (base->SourceConnexionConnue()->Lire(numero, source))
    ALibelleSaisi = Offusquer(base->Dechiffrer(source.LibelleSaisi));
  return false;
}

bool TGestionSecurisationCompteServeurBaseUTI::JetonReconnexionConnu() {
  if (FJetonReconnexion.GetEnClair().empty()) return false;
  TMemorisationJetonReconnexionAutoDoubleAuth* magasin = MagasinJetons(BaseXiUTI());
  return magasin && magasin->EstUnJetonConnu(IntToStr(FIdentUtilisateur), FJetonReconnexion);
}

bool TGestionSecurisationCompteServeurBaseUTI::CodePINRenseigne() {
  return !LireUtilisateur().GestionDoubleAuthentification.EmpreinteCodePIN.IsEmpty();
}

void TGestionSecurisationCompteServeurBaseUTI::GetNomEtLogin(String& ANom, TypeLoginOffusque& ALogin) {
  const TypeUtilisateur u = LireUtilisateur();
  ANom = u.Nom;
  ALogin = u.SecretAuthentification.Login;
}

TypesContexteBaseClient TGestionSecurisationCompteServeurBaseUTI::GetContextesBaseClient() {
  TypesContexteBaseClient contextes = TGestionSecurisationCompteServeur::GetContextesBaseClient();
  if (FBaseClient) contextes.Inclure(TypeContexteBaseClient::CBC_BaseClient);
  return contextes;
}

void TGestionSecurisationCompteServeurBaseUTI::MemoriserJetonReconnexion() {
  if (FJetonReconnexion.GetEnClair().empty()) return;
  if (TMemorisationJetonReconnexionAutoDoubleAuth* magasin = MagasinJetons(BaseXiUTI()))
    magasin->AjouterJeton(IntToStr(FIdentUtilisateur), FJetonReconnexion);
}

bool TGestionSecurisationCompteServeurBaseUTI::EstLoginModifiable() {
  TXiUtilisateur* utilisateurs = BaseXiUTI()->Utilisateur();
  const uint32_t numero = NumeroUtilisateur();
  return !utilisateurs->EstLoginProtege(numero) && utilisateurs->PeutModifier(numero);
}

bool TGestionSecurisationCompteServeurBaseUTI::VerifierCodePINUtilisateur(const TypeMotDePasseOffusque& ACodePIN) {
  TBaseXiUTI* base = BaseXiUTI();
  const TypeUtilisateur u = LireUtilisateur();
  // The count of the user's failures outlives this login: while the user
  // waits out a delay, no PIN is even compared.
  return TEchecsCodePINUtilisateurs::DeBase(base)->Verifier(FIdentUtilisateur, [&] {
    return u.GestionDoubleAuthentification.VerifierCodePIN(base->ChiffrerSensible(ACodePIN.GetEnClair()),
                                                           base->GetFournisseurChiffreurs().Get());
  });
}

bool TGestionSecurisationCompteServeurBaseUTI::VerifierMotDePasseUtilisateur(const TypeMotDePasseOffusque& AMotDePasse) {
  return LireUtilisateur().SecretAuthentification.VerifierMotDePasse(AMotDePasse);
}

bool TGestionSecurisationCompteServeurBaseUTI::LibellesDejaConnus(const TypeMotDePasseOffusque& ALibelleSysteme,
                                                                  const TypeMotDePasseOffusque& ALibelleSaisi) {
  TBaseXiUTI* base = BaseXiUTI();
  return base->SourceConnexionConnue()->NumeroParLibelles(NumeroUtilisateur(), FGenreSource,
                                                          base->Chiffrer(ALibelleSysteme.GetEnClair()),
                                                          base->Chiffrer(ALibelleSaisi.GetEnClair())) != 0;
}

TypeInfosSaisiePreferencesSecurisationCompte TGestionSecurisationCompteServeurBaseUTI::GetInfosPourSaisiePreferences() {
  TypeInfosSaisiePreferencesSecurisationCompte infos = TGestionSecurisationCompteServeur::GetInfosPourSaisiePreferences();
  TBaseXiUTI* base = BaseXiUTI();
  TXiSourceConnexionConnue* sources = base->SourceConnexionConnue();
  for (uint32_t numero : sources->NumerosParUtilisateur(NumeroUtilisateur())) {
    TypeSourceConnexionConnue s;
    if (!sources->Lire(numero, s)) continue;
    TypeAffSourceConnexionConnue a;
    a.Genre = s.Genre;
    a.IdentifiantSysteme = Offusquer(base->Dechiffrer(s.IdentifiantSysteme));
    a.LibelleSysteme = Offusquer(base->Dechiffrer(s.LibelleSysteme));
    a.LibelleSaisi = Offusquer(base->Dechiffrer(s.LibelleSaisi));
    a.DatePremiereConnexion = s.DatePremiereConnexion;
    a.DateDerniereConnexion = s.DateDerniereConnexion;
    infos.SourcesConnexionsConnues.push_back(std::move(a));
  }
  return infos;
}

void TGestionSecurisationCompteServeurBaseUTI::SupprimerSourceConnexionConnue(
    ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion AGenreSource,
    const TypeMotDePasseOffusque& AIdentifiantSysteme) {
  const uint32_t numero = NumeroSourceParIdentifiant(AGenreSource, AIdentifiantSysteme);
  if (numero == 0) throw Exception(Res(RS_SourceConnexionInconnue));
  FModification->SupprimerSourceConnexionConnue(ACallback, numero);
}

void TGestionSecurisationCompteServeurBaseUTI::RenommerSourceConnexionConnue(
    ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion AGenreSource,
    const TypeMotDePasseOffusque& AIdentifiantSysteme, const TypeMotDePasseOffusque& ALibelleSaisi) {
  TBaseXiUTI* base = BaseXiUTI();
  const uint32_t numero = NumeroSourceParIdentifiant(AGenreSource, AIdentifiantSysteme);
  TypeSourceConnexionConnue source;
  if (numero == 0 || !base->SourceConnexionConnue()->Lire(numero, source))
    throw Exception(Res(RS_SourceConnexionInconnue));
  FModification->RenommerSourceConnexionConnue(ACallback, AGenreSource, base->Chiffrer(AIdentifiantSysteme.GetEnClair()),
                                               base->Chiffrer(ALibelleSaisi.GetEnClair()));
}

bool TGestionSecurisationCompteServeurBaseUTI::ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin,
                                                                    String& AMessageErreur) {
  return LireUtilisateur().SecretAuthentification.ControlerNouveauLogin(ANouveauLogin, AMessageErreur, true);
}

void TGestionSecurisationCompteServeurBaseUTI::ControlerLoginLibre(const TypeLoginOffusque& ALogin) {
  if (BaseXiUTI()->Utilisateur()->NumeroParLogin(ALogin) != 0) throw Exception(Res(RS_IdentifiantDejaAttribue));
}

} // namespace Quorlin
