#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

#include "serialisation/I_Interlocuteur.h"
#include "common/foundation/InformationApplication.h"
#include "platform/rtl/Flux.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/SerialisateurParametreCallback.h"
#include "userbase/NetBaseUTI.h"

#include <algorithm>

namespace Quorlin {

namespace detail_recup_base_uti {

constexpr int64_t TailleTamponCopie = 1048576;

String NomSansDossier(const String& ANom) {
  const size_t barre = ANom.find_last_of(u'/');
  return barre == String::npos ? ANom : ANom.substr(barre + 1);
}

} // namespace detail_recup_base_uti

TServiceRecupBaseUtilisateurs::TServiceRecupBaseUtilisateurs(TListeProxiesServicesInvocables* AListeProxies,
                                                             IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                             IGestionNetBaseUtilisateurs* AGestion,
                                                             IFabriqueInvocateursInterlocuteurs* AFabrique)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FGestion(AGestion), FFabrique(AFabrique) {}

void TServiceRecupBaseUtilisateurs::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceRecupBaseUtilisateurs>(0));
  info->GetMethodeParNom(u"RecupererBaseUtilisateurs")
      ->DefinirSerialisateurParametre(u"ACallbackFinFabricationFlux",
                                      CreerSerialisateurCallback<ICallbackFinFabricationFlux>(FFabrique.Get(), 0).Get());
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

TBytes TServiceRecupBaseUtilisateurs::RecupererBaseUtilisateurs(
    const TGUID& AIdCibleCommandesModification, ICallbackFinFabricationFlux* ACallbackFinFabricationFlux) {
  VerifierSessionServeurOuConsole();
  TBytesStream flux;
  FGestion->EcrireDansFlux(&flux);
  // From the image on, every commit reaches the peer: none falls between.
  if (TNetBaseUTI* base = FGestion->NetBaseUTI()) base->AjouterCibleCommandes(AIdCibleCommandesModification);
  if (ACallbackFinFabricationFlux) ACallbackFinFabricationFlux->SurFinTraitementServeur();
  return flux.ExtraireBytes();
}

TBytes TServiceRecupBaseUtilisateurs::RecupererFichierProfils(String& ANomFichier) {
  VerifierSessionServeurOuConsole();
  TNetBaseUTI* base = FGestion->NetBaseUTI();
  ANomFichier = base ? detail_recup_base_uti::NomSansDossier(base->NomFichier()) : String();
  TStream* fichier = FGestion->FluxFichier();
  if (!fichier) return {};
  // The engine keeps working on the same stream.
  TGardePositionFlux garde(*fichier);
  fichier->SetPosition(0);
  TBytesStream copie;
  std::vector<uint8_t> tampon(size_t(std::min<int64_t>(detail_recup_base_uti::TailleTamponCopie,
                                                       std::max<int64_t>(fichier->GetSize(), 1))));
  for (int64_t lus; (lus = fichier->Read(tampon.data(), int64_t(tampon.size()))) > 0;)
    copie.Write(tampon.data(), lus);
  return copie.ExtraireBytes();
}

} // namespace Quorlin
