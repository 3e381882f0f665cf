#include "userbase/services/ServicePolitiqueSecurite.h"

#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

QL_ENREGISTRER_SERVICE_UTI(TServicePolitiqueSecurite, IServicePolitiqueSecurite, {IDroitGestionSecuriteUTI::IID}, {})

namespace DetailServicePolitiqueSecurite {

void VerifierConforme(const TypePolitiqueSecurite& APolitique) {
  if (!PolitiqueMotDePasseConforme(APolitique.TailleMinMotDePasse, APolitique.OptionsGenerationMotDePasse))
    throw Exception(Res(RS_PolitiqueNonConforme));
}

} // namespace DetailServicePolitiqueSecurite

void TServicePolitiqueSecurite::DeclarerProxies() { DeclarerProxyServiceUTI<IServicePolitiqueSecurite>(nullptr); }

void TServicePolitiqueSecurite::VerifierDroitPolitiques() {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererPolitiquesSecurite());
}

TRef<IAbonneChangementSecurite> TServicePolitiqueSecurite::Abonnes() {
  TGestionnaireInvocateursMultiplesCS* gestionnaire = FBaseXiUTI->GestInvocateursCS();
  if (!gestionnaire) return nullptr;
  return gestionnaire->GetInvocateur<IAbonneChangementSecurite>()->Invocateur();
}

template <class F, class N>
void TServicePolitiqueSecurite::ModifierPolitique(TypeGenreIndividuAuthentifiable AGenreIndividu, F&& AChangement,
                                                  N&& ANotifier) {
  VerifierDroitPolitiques();
  TXiPolitiqueSecurite* table = FBaseXiUTI->PolitiqueSecurite();
  const uint32_t numero = table->NumeroPolitique(AGenreIndividu);
  TypePolitiqueSecurite politique = table->GetPolitique(AGenreIndividu);
  AChangement(politique);
  DetailServicePolitiqueSecurite::VerifierConforme(politique);
  table->ModifierArticle(numero, politique);
  if (TRef<IAbonneChangementSecurite> abonnes = Abonnes()) ANotifier(abonnes.Get(), politique);
}

void TServicePolitiqueSecurite::CreerPolitiqueSecurite(
    TypeGenreIndividuAuthentifiable AGenreIndividu, int32_t ATailleMinMotDePasse,
    TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse, bool AAutoriserReInitialisationMotDePasse,
    int32_t ANombreJoursDureeMaximumMotDePasse, TypePolitiqueChangementMotDePassePerime APolitiqueChangementMotDePassePerime,
    bool AAutoriseChoixStrategieDoubleAuth, TypeModesGestionDoubleAuthentification AModesDoubleAuthentification,
    bool AAutoriserReInitialisationCodePIN, bool AActiverEnvoiCodePINParSMS) {
  VerifierDroitPolitiques();
  TXiPolitiqueSecurite* table = FBaseXiUTI->PolitiqueSecurite();
  TypePolitiqueSecurite p;
  table->InitialiserNouvelArticle(&p);
  p.GenreIndividuAuthentifiable = AGenreIndividu;
  p.TailleMinMotDePasse = ATailleMinMotDePasse;
  p.OptionsGenerationMotDePasse = AOptionsGenerationMotDePasse;
  p.AutoriserReInitialisationMotDePasse = AAutoriserReInitialisationMotDePasse;
  p.DureeMaximumMotDePasse = std::max(ANombreJoursDureeMaximumMotDePasse, DureeMinimumMotDePasseJours);
  p.PolitiqueChangementMotDePassePerime = APolitiqueChangementMotDePassePerime;
  p.AutoriseChoixStrategieDoubleAuth = AAutoriseChoixStrategieDoubleAuth;
  p.ModesDoubleAuthentification = AModesDoubleAuthentification;
  p.AutoriserReInitialisationCodePIN = AAutoriserReInitialisationCodePIN;
  p.ActiverEnvoiCodePINParSMS = AActiverEnvoiCodePINParSMS;
  p.DateModificationComplexiteMotDePasse = MaintenantServicesUTI();
  DetailServicePolitiqueSecurite::VerifierConforme(p);
  table->CreerArticle(p);
}

void TServicePolitiqueSecurite::ModifierOptionsGenerationMotDePasse(
    TypeGenreIndividuAuthentifiable AGenreIndividu, TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse) {
  ModifierPolitique(
      AGenreIndividu,
      [&](TypePolitiqueSecurite& p) {
        p.OptionsGenerationMotDePasse = AOptionsGenerationMotDePasse;
        p.DateModificationComplexiteMotDePasse = MaintenantServicesUTI();
      },
      [](IAbonneChangementSecurite* a, const TypePolitiqueSecurite& p) {
        a->SurChangementOptionsGenerationMotDePasse(p.OptionsGenerationMotDePasse);
      });
}

void TServicePolitiqueSecurite::ModifierTailleMinMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                            int32_t ATailleMinMotDePasse) {
  ModifierPolitique(
      AGenreIndividu,
      [&](TypePolitiqueSecurite& p) {
        p.TailleMinMotDePasse = ATailleMinMotDePasse;
        p.DateModificationComplexiteMotDePasse = MaintenantServicesUTI();
      },
      [](IAbonneChangementSecurite* a, const TypePolitiqueSecurite& p) {
        a->SurChangementTailleMinMotDePasse(p.TailleMinMotDePasse);
      });
}

void TServicePolitiqueSecurite::ModifierDureeMaximumMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                               int32_t ANombreJours) {
  ModifierPolitique(
      AGenreIndividu,
      [&](TypePolitiqueSecurite& p) { p.DureeMaximumMotDePasse = std::max(ANombreJours, DureeMinimumMotDePasseJours); },
      [](IAbonneChangementSecurite* a, const TypePolitiqueSecurite& p) {
        a->SurChangementDureeVieMotDePasse(p.DureeMaximumMotDePasse);
      });
}

void TServicePolitiqueSecurite::SetPolitiqueChangementMotDePassePerime(
    TypeGenreIndividuAuthentifiable AGenreIndividu, TypePolitiqueChangementMotDePassePerime APolitique) {
  ModifierPolitique(
      AGenreIndividu, [&](TypePolitiqueSecurite& p) { p.PolitiqueChangementMotDePassePerime = APolitique; },
      [](IAbonneChangementSecurite* a, const TypePolitiqueSecurite& p) {
        a->SurChangementPolitiqueChangementMotDePassePerime(p.PolitiqueChangementMotDePassePerime);
      });
}

void TServicePolitiqueSecurite::AutoriserReInitialisationMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                                    bool AAutoriser) {
  // No subscriber operation tells this setting.
  ModifierPolitique(
      AGenreIndividu, [&](TypePolitiqueSecurite& p) { p.AutoriserReInitialisationMotDePasse = AAutoriser; },
      [](IAbonneChangementSecurite*, const TypePolitiqueSecurite&) {});
}

void TServicePolitiqueSecurite::ActiverEnvoiCodePINParSMS(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                          bool AActiver) {
  ModifierPolitique(
      AGenreIndividu, [&](TypePolitiqueSecurite& p) { p.ActiverEnvoiCodePINParSMS = AActiver; },
      [](IAbonneChangementSecurite*, const TypePolitiqueSecurite&) {});
}

void TServicePolitiqueSecurite::AutoriseChoixStrategieDoubleAuth(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                                 bool AAutoriseChoixStrategieDoubleAuth) {
  ModifierPolitique(
      AGenreIndividu,
      [&](TypePolitiqueSecurite& p) { p.AutoriseChoixStrategieDoubleAuth = AAutoriseChoixStrategieDoubleAuth; },
      [](IAbonneChangementSecurite*, const TypePolitiqueSecurite&) {});
}

void TServicePolitiqueSecurite::AffecterModesDoubleAuthentification(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                                    TypeModesGestionDoubleAuthentification AModes) {
  ModifierPolitique(
      AGenreIndividu, [&](TypePolitiqueSecurite& p) { p.ModesDoubleAuthentification = AModes; },
      [](IAbonneChangementSecurite* a, const TypePolitiqueSecurite& p) {
        a->SurChangementImposerDoubleAuthentification(p.ModesDoubleAuthentification);
      });
}

void TServicePolitiqueSecurite::AutoriserReInitialisationCodePIN(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                                 bool AAutoriser) {
  ModifierPolitique(
      AGenreIndividu, [&](TypePolitiqueSecurite& p) { p.AutoriserReInitialisationCodePIN = AAutoriser; },
      [](IAbonneChangementSecurite* a, const TypePolitiqueSecurite& p) {
        a->SurChangementAutorisationReInitialisationCodePIN(p.AutoriserReInitialisationCodePIN);
      });
}

void TServicePolitiqueSecurite::ReInitialiserParDefaut(TypeGenreIndividuAuthentifiable) { VerifierDroitPolitiques(); }

} // namespace Quorlin
