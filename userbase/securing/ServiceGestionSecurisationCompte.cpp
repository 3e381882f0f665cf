#include "userbase/securing/ServiceGestionSecurisationCompte.h"

#include "communication/CallbackAvecAttente.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/EntitesSgml.h"
#include "platform/rtl/Format.h"
#include "sessions/securing/I_ServiceSecurisationCompteBU.h"

namespace Quorlin {

namespace DetailServiceGestionSecurisation {

QL_RESSOURCE(ServiceGestionSecurisationCompte, RS_NouveauMotDePasse, u"Nouveau mot de passe")
QL_RESSOURCE(ServiceGestionSecurisationCompte, RS_NouveauCodePIN, u"Nouveau code PIN")
QL_RESSOURCE(ServiceGestionSecurisationCompte, RS_SuppressionSourcesOk, u"Suppression sources de connexion ok")

// One row of the support workstation's table.
void AjouterLigneHtml(String& AHtml, const String& ALibelle, const String& AValeur) {
  AHtml += Format(u"<tr><td>%s :</td><td>%s</td></tr>", {ALibelle, AValeur});
}

// Generated secrets may hold quotes or angle brackets: escaped inside the
// attribute.
String ChampLectureSeule(const String& AValeur) {
  return Format(u"<input type=\"text\" value=\"%s\" readonly style=\"color: blue; font-size: 9pt; font-weight: bold;\"/>",
                {EchapperXml(AValeur, oexGuillemets)});
}

class TCallbackHtmlMotDePasse : public TImplemente<TObjetInterfacable, ICallbackSetMotDePasseInitial> {
  QL_CLASSE(TCallbackHtmlMotDePasse, TObjetInterfacable)
public:
  explicit TCallbackHtmlMotDePasse(String& AHtml) : FHtml(AHtml) {}
  void Invoke(const TypeMotDePasseOffusque& AMotDePasseInitial) override {
    AjouterLigneHtml(FHtml, Res(RS_NouveauMotDePasse), ChampLectureSeule(AMotDePasseInitial.GetEnClair()));
  }

private:
  String& FHtml;
};

class TCallbackHtmlCodePIN : public TImplemente<TObjetInterfacable, ICallbackSetCodePINInitial> {
  QL_CLASSE(TCallbackHtmlCodePIN, TObjetInterfacable)
public:
  explicit TCallbackHtmlCodePIN(String& AHtml) : FHtml(AHtml) {}
  void Invoke(const TypeMotDePasseOffusque& ACodePINInitial) override {
    AjouterLigneHtml(FHtml, Res(RS_NouveauCodePIN), ChampLectureSeule(ACodePINInitial.GetEnClair()));
  }

private:
  String& FHtml;
};

class TCallbackHtmlSuppressionSources : public TImplemente<TObjetInterfacable, ICallbackSuppressionSourcesConnexion> {
  QL_CLASSE(TCallbackHtmlSuppressionSources, TObjetInterfacable)
public:
  explicit TCallbackHtmlSuppressionSources(String& AHtml) : FHtml(AHtml) {}
  void Invoke() override { AjouterLigneHtml(FHtml, Res(RS_SuppressionSourcesOk), String()); }

private:
  String& FHtml;
};

const std::vector<String> GMethodesAvantSecurisation{
    u"DemanderReinitialisationCodePIN",    u"VerifierCodeReinitialisationPIN",
    u"VerifierCodePIN",                    u"NouveauMotDePasseIdentiqueALAncien",
    u"LibellesSourceConnexionDejaConnus",  u"EnregistrerChoixUtilisateur",
    u"IgnorerActionsDoubleAuthentificationPosteEmploye"};

} // namespace DetailServiceGestionSecurisation

using namespace DetailServiceGestionSecurisation;

TServiceGestionSecurisationCompte::TServiceGestionSecurisationCompte(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IAttente* AAttente)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FAttente(AAttente) {}

const std::vector<String>& TServiceGestionSecurisationCompte::MethodesAvantSecurisation() {
  return GMethodesAvantSecurisation;
}

void TServiceGestionSecurisationCompte::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceGestionSecurisationCompte>(0));
  for (const String& nom : GMethodesAvantSecurisation)
    info->GetMethodeParNom(nom)->AutorisationsSpeciales |= OptionAppelAvantSecurisation;
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

TRef<IGestionSecurisationCompteServeurComplet> TServiceGestionSecurisationCompte::Gestion() {
  TRef<IInterface> extension;
  TRef<IGestionSecurisationCompteServeurComplet> gestion;
  if (TryGetExtensionSession(IGestionSecurisationCompteServeur::IID, extension))
    gestion = Supports<IGestionSecurisationCompteServeurComplet>(extension);
  if (!gestion) throw Exception(Res(RS_ExtensionIntrouvable_S), {IGestionSecurisationCompteServeur::IID.EnChaine()});
  return gestion;
}

void TServiceGestionSecurisationCompte::Attendre(const std::function<void(ICallbackStatutOperation*)>& AAppel) {
  TRef<ICallbackStatutOperationResult> callback = CreerCallbackAvecAttente();
  AAppel(callback.Get());
  callback->Attendre(FAttente.Get(), nullptr, DelaiAttenteSecurisationCompteMs);
}

void TServiceGestionSecurisationCompte::DemanderReinitialisationCodePIN() { Gestion()->DemanderReinitialisationCodePIN(); }

bool TServiceGestionSecurisationCompte::VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACodeReinitPIN) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  TRef<ICallbackVerifierCodeReinitialisationPIN> callback(
      Nouveau<TCallbackVerifierCodeReinitialisationPIN>(gestion.Get()));
  gestion->VerifierCodeReinitialisationPIN(ACodeReinitPIN, callback.Get());
  // An error answer keeps the manager's previous result: it must not pass
  // for this code's.
  if (!gestion->GetVerificationCodeReinitTerminee()) {
    if (gestion->GetReponseVerificationCodeReinit()) throw Exception(gestion->GetErreurVerificationCodeReinit());
    return false;
  }
  return gestion->GetResultatVerificationCodeReinit();
}

bool TServiceGestionSecurisationCompte::VerifierCodePIN(const TypeMotDePasseOffusque& ACodePIN) {
  return Gestion()->VerifierCodePIN(ACodePIN);
}

bool TServiceGestionSecurisationCompte::NouveauMotDePasseIdentiqueALAncien(const TypeMotDePasseOffusque& AMotDePasse) {
  return Gestion()->NouveauMotDePasseIdentiqueALAncien(AMotDePasse);
}

bool TServiceGestionSecurisationCompte::LibellesSourceConnexionDejaConnus(const TypeMotDePasseOffusque& ALibelleSysteme,
                                                                          const TypeMotDePasseOffusque& ALibelleSaisi) {
  return Gestion()->LibellesSourceConnexionDejaConnus(ALibelleSysteme, ALibelleSaisi);
}

void TServiceGestionSecurisationCompte::EnregistrerChoixUtilisateur(
    const TypeInfosSecurisationCompte& AInfosSecurisationCompte) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  Attendre([&](ICallbackStatutOperation* ACallback) {
    gestion->EnregistrerChoixUtilisateur(ACallback, AInfosSecurisationCompte);
  });
  gestion->SetSecurisationTerminee(true);
}

void TServiceGestionSecurisationCompte::IgnorerActionsDoubleAuthentificationPosteEmploye(const TBytes& ADefiSigne) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  gestion->IgnorerActionsDoubleAuthentificationPosteEmploye(ADefiSigne);
  gestion->SetSecurisationTerminee(true);
}

TypeInfosSaisiePreferencesSecurisationCompte TServiceGestionSecurisationCompte::GetInfosPourSaisiePreferences() {
  return Gestion()->GetInfosPourSaisiePreferences();
}

void TServiceGestionSecurisationCompte::AffecterModeDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  Attendre([&](ICallbackStatutOperation* ACallback) { gestion->AffecterModeDoubleAuthentification(ACallback, AMode); });
}

void TServiceGestionSecurisationCompte::AffecterCodePIN(const TypeMotDePasseOffusque& ACodePIN) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  Attendre([&](ICallbackStatutOperation* ACallback) { gestion->AffecterCodePIN(ACallback, ACodePIN); });
}

void TServiceGestionSecurisationCompte::RenommerSourceConnexionConnue(TypeGenreSourceConnexion AGenreSource,
                                                                      const TypeMotDePasseOffusque& AIdentifiantSysteme,
                                                                      const TypeMotDePasseOffusque& ALibelleSaisi) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  Attendre([&](ICallbackStatutOperation* ACallback) {
    gestion->RenommerSourceConnexionConnue(ACallback, AGenreSource, AIdentifiantSysteme, ALibelleSaisi);
  });
}

void TServiceGestionSecurisationCompte::SupprimerSourceConnexionConnue(TypeGenreSourceConnexion AGenreSource,
                                                                       const TypeMotDePasseOffusque& AIdentifiantSysteme) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  Attendre([&](ICallbackStatutOperation* ACallback) {
    gestion->SupprimerSourceConnexionConnue(ACallback, AGenreSource, AIdentifiantSysteme);
  });
}

bool TServiceGestionSecurisationCompte::VerifierMotDePasseActuel(const TypeMotDePasseOffusque& AMotDePasse) {
  return Gestion()->VerifierMotDePasseActuel(AMotDePasse);
}

void TServiceGestionSecurisationCompte::AffecterMotDePassePersonnalise(const TypeMotDePasseOffusque& AMotDePasse) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  Attendre([&](ICallbackStatutOperation* ACallback) { gestion->AffecterMotDePassePersonnalise(ACallback, AMotDePasse); });
}

bool TServiceGestionSecurisationCompte::ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin,
                                                              String& AMessageErreur) {
  return Gestion()->ControlerNouveauLogin(ANouveauLogin, AMessageErreur);
}

void TServiceGestionSecurisationCompte::ModifierLogin(const TypeLoginOffusque& ALogin) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  Attendre([&](ICallbackStatutOperation* ACallback) { gestion->ModifierLogin(ACallback, ALogin); });
}

TBytes TServiceGestionSecurisationCompte::RecupererDefiEmployeASigner() { return Gestion()->RecupererDefiEmployeASigner(); }

String TServiceGestionSecurisationCompte::ModificationMotDePassePINSurDemandeSAV(bool AChangementMotDePasse,
                                                                                bool AChangementCodePIN,
                                                                                bool ASuppressionSourcesConnexion,
                                                                                const TBytes& ADefiSigne) {
  TRef<IGestionSecurisationCompteServeurComplet> gestion = Gestion();
  gestion->IgnorerActionsDoubleAuthentificationPosteEmploye(ADefiSigne);
  String html = u"<table>";
  TRef<ICallbackSetMotDePasseInitial> motDePasse(Nouveau<TCallbackHtmlMotDePasse>(html));
  TRef<ICallbackSetCodePINInitial> codePIN(Nouveau<TCallbackHtmlCodePIN>(html));
  TRef<ICallbackSuppressionSourcesConnexion> sources(Nouveau<TCallbackHtmlSuppressionSources>(html));
  Attendre([&](ICallbackStatutOperation* ACallback) {
    gestion->ModificationMotDePassePINSurDemandeSAV(AChangementMotDePasse, motDePasse.Get(), AChangementCodePIN,
                                                    codePIN.Get(), ASuppressionSourcesConnexion, sources.Get(),
                                                    ACallback);
  });
  return html + u"</table>";
}

} // namespace Quorlin
