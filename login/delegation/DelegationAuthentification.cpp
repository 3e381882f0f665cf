#include "login/delegation/DelegationAuthentification.h"

#include "common/foundation/DossierSpecial.h"
#include "operations/journals/JournalCommun.h"
#include "security/ContexteSecuriteTLS.h"

namespace Quorlin {

TDelegationAuthentification::TDelegationAuthentification(IParametresDelegationAuthentification* AParametres)
    : FId(AParametres->GetId()), FProtocole(AParametres->GetProtocole()), FNom(AParametres->GetNom()),
      FIdSourceIdentifiant(AParametres->GetIdSourceIdentifiant()) {}

void TDelegationAuthentification::AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) {
  TRef<IAvecConteneur> extension = Supports<IAvecConteneur>(ADecoration);
  if (extension) AjouterExtension(AGuid, extension.Get());
}

TDecorateurAvecContexteSecurite::TDecorateurAvecContexteSecurite(TDelegationAuthentification* ADelegation,
                                                                 ICertificat* ACertificat)
    : TImplemente(ADelegation), FCertificat(ACertificat) {}

TDecorateurAvecContexteSecurite::~TDecorateurAvecContexteSecurite() = default;

TGestionnaireContextesSecuriteTLS* TDecorateurAvecContexteSecurite::GetGestionnaireContextes() {
  if (!FGestionnaireContextes && FCertificat) {
    TRef<IInfoIdentificationTLS> identification = CreerInfoIdentificationTLSServeur(FCertificat.Get(), false);
    FGestionnaireContextes = std::make_unique<TGestionnaireContextesSecuriteTLS>(identification.Get());
  }
  return FGestionnaireContextes.get();
}

TInstanciateurDelegation::TInstanciateurDelegation(IDossierSpecial* ADossierSpecial) : FDossierSpecial(ADossierSpecial) {}

TRef<IDelegationAuthentification> TInstanciateurDelegation::Instancier(
    TypeDelegationClient ADelegationClient, IParametresDelegationAuthentification* AParametres,
    IParametresCommunDelegationAuthentification* AParametresCommuns) {
  TDelegationAuthentification* delegation = CreerDelegation(ADelegationClient, AParametres, AParametresCommuns);
  TRef<IDelegationAuthentification> resultat(delegation);
  Decorer(delegation, AParametres);
  return resultat;
}

String TInstanciateurDelegation::DossierJournal(IParametresDelegationAuthentification* AParametres) {
  String dossier = FDossierSpecial->GetDossierTravail();
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  return dossier + u"Journaux/SSO/" + AParametres->GetId().EnChaine() + u"/";
}

TRef<ICustomJournal> TInstanciateurDelegation::CreerJournal(IParametresDelegationAuthentification* AParametres) {
  auto* journal = Nouveau<TJournalHttpPeriodiqueSimple>(AParametres->GetNom(), DossierJournal(AParametres) + u".log",
                                                        true, true, TypeHorodatageJournal::hjDateHeure, false, 50,
                                                        true, String());
  TRef<ICustomJournal> resultat(static_cast<ICustomJournal*>(journal));
  resultat->SetActif(true);
  return resultat;
}

void TInstanciateurDelegation::Decorer(TDelegationAuthentification* ADelegation,
                                       IParametresDelegationAuthentification* AParametres) {
  TRef<IDecorationParametresAvecCertificat> certificat =
      Supports<IDecorationParametresAvecCertificat>(AParametres);
  if (!certificat) return;
  TRef<IInterface> decoration(static_cast<IDelegationAuthentificationAvecChiffrement*>(
      Nouveau<TDecorateurAvecChiffrement>(ADelegation, certificat->GetCertificat().Get())));
  ADelegation->AjouterDecoration(IDelegationAuthentificationAvecChiffrement::IID, decoration.Get());
}

} // namespace Quorlin
