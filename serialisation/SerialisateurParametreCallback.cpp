#include "serialisation/SerialisateurParametreCallback.h"

#include "serialisation/I_Interlocuteur.h"
#include "serialisation/AbonneReponseCallback.h"
#include "serialisation/ConcentrateurDInterface.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Formatter.h"
#include "serialisation/InfoServiceInvocable.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

QL_RESSOURCE(SerialisateurParametreCallback, RS_SansInterlocuteur, u"Aucun interlocuteur n'est attaché au contexte de sérialisation")

namespace {

IInterface* LireValeur(const void* AAdresse) { return *static_cast<IInterface* const*>(AAdresse); }

// The link whose call is being written or read.
TRef<IInterlocuteur> Lien(IFormatter* AFormateur) {
  TRef<IContexteSerialisation> contexte = AFormateur->Contexte();
  TRef<IInterface> lien;
  if (contexte) contexte->TryGetInterface(u"Interlocuteur", lien);
  TRef<IInterlocuteur> interlocuteur = Supports<IInterlocuteur>(lien);
  if (!interlocuteur) throw EInvalidCast(Res(RS_SansInterlocuteur));
  return interlocuteur;
}
} // namespace

TSerialisateurParametreCallback::TSerialisateurParametreCallback(bool ALiberationAuto)
    : TSerialisateurParametreInterface(ALiberationAuto) {}

TSerialisateurParametreCallback::TSerialisateurParametreCallback(IInfoServiceInvocable* AInfoService,
                                                                 IFabriqueInvocateursInterlocuteurs* AFabrique)
    : TSerialisateurParametreInterface(AInfoService->GetGuidService()), FInfoService(AInfoService),
      FFabriqueInvocateurs(AFabrique) {}

TSerialisateurParametreCallback::~TSerialisateurParametreCallback() = default;

void TSerialisateurParametreCallback::AfterConstruction() {
  TSerialisateurParametreInterface::AfterConstruction();
  FConvertisseur = GetConvertisseur();
  if (FConvertisseur) Guid = FConvertisseur->GetGuidInterface();
}

void TSerialisateurParametreCallback::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                          TypeClasseFormatSerialisation, bool ASurPlace) {
  // The callback goes one way: nothing comes back as an output.
  if (ASurPlace) return;
  int32_t numero = 0;
  if (IInterface* valeur = LireValeur(AConteneur->AdresseValeur())) {
    TRef<IInterlocuteur> lien = Lien(AFormateur);
    TRef<IProxyServiceInvocable> proxy = ProxyGenerique(FInfoService.Get(), TypeDeClientLocal, true);
    TRef<IInterface> cible = FConvertisseur ? FConvertisseur->ConvertirVersAsync(valeur) : TRef<IInterface>(valeur);
    proxy->SetService(cible.Get());
    TRef<IAbonneReponseServiceInvocable> abonne(Nouveau<TAbonneReponseCallback>(proxy.Get()));
    numero = lien->GetGestionnaireReponses()->Enregistrer(abonne.Get());
  }
  AFormateur->EcrireInteger(numero);
}

void TSerialisateurParametreCallback::DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                            TypeClasseFormatSerialisation, bool ASurPlace) {
  if (ASurPlace) return;
  const int32_t numero = AFormateur->LireInteger();
  TRef<IInterface> valeur;
  if (numero != 0) {
    TRef<IInterlocuteur> lien = Lien(AFormateur);
    TRef<TProxyGeneriqueServiceInvocable> proxy(
        Nouveau<TProxyGeneriqueServiceInvocable>(FInfoService.Get(), TypeDeClientLocal, true));
    if (!FFabriqueInvocateurs) FFabriqueInvocateurs = lien->GetFabriqueInvocateurs();
    proxy->SetInvocateur(FFabriqueInvocateurs
                             ->CreerInvocateur(lien.Get(), lien->GetIdInterlocuteurImage(), numero,
                                               FInfoService->GetAutorisationsSpeciales() | AutorisationAppelCallback)
                             .Get());
    void* p = nullptr;
    if (proxy->QueryInterface(FInfoService->GetGuidService(), &p) != S_OK) p = nullptr;
    TRef<IInterface> interfaceProxy;
    if (p) {
      interfaceProxy = static_cast<IInterface*>(p);
      static_cast<IInterface*>(p)->_Release();
    }
    valeur = FConvertisseur ? FConvertisseur->ConvertirDepuisAsync(interfaceProxy.Get()) : interfaceProxy;
  }
  // The slot holds the parameter's interface, counted.
  void* p = nullptr;
  if (valeur && valeur->QueryInterface(Guid, &p) != S_OK) p = nullptr;
  IInterface* ancienne = LireValeur(AConteneur->AdresseValeur());
  *static_cast<IInterface**>(AConteneur->AdresseValeur()) = static_cast<IInterface*>(p);
  if (ancienne) ancienne->_Release();
}

void TSerialisateurParametreCallback::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreInterface::Serialiser(AFormateur, AFormat);
  AFormat->Serialiser(FInfoService.Get(), AFormateur);
}

void TSerialisateurParametreCallback::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreInterface::Deserialiser(AFormateur, AFormat);
  FInfoService = LireDescriptionServiceRecue(AFormateur, AFormat);
  FFabriqueInvocateurs = Lien(AFormateur)->GetFabriqueInvocateurs();
  FConvertisseur = GetConvertisseur();
}

void TSerialisateurParametreCallback::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreInterface::SerialiserPourTrace(AFormateur, AFormat);
  AFormateur->EcrireDebutElement(u"InfoService");
  if (FInfoService) AFormat->Serialiser(FInfoService.Get(), AFormateur);
  AFormateur->EcrireFinElement();
}

TRef<TSerialisateurParametreCallback> CreerSerialisateurCallback(IInfoServiceInvocable* AInfoService,
                                                                 IFabriqueInvocateursInterlocuteurs* AFabrique) {
  return TRef<TSerialisateurParametreCallback>(Nouveau<TSerialisateurParametreCallback>(AInfoService, AFabrique));
}

} // namespace Quorlin
