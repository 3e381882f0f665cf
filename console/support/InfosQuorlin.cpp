#include "console/support/InfosQuorlin.h"

#include "common/foundation/Registre.h"

#include <mutex>

namespace Quorlin {

namespace {

std::mutex VerrouParametres;
TypeParametresServicesAssistance& Parametres() {
  static TypeParametresServicesAssistance p;
  return p;
}

} // namespace

const TypeParametresServicesAssistance& ParametresServicesAssistance() {
  std::lock_guard<std::mutex> verrou(VerrouParametres);
  return Parametres();
}

void DefinirParametresServicesAssistance(const TypeParametresServicesAssistance& AParametres) {
  std::lock_guard<std::mutex> verrou(VerrouParametres);
  Parametres() = AParametres;
}

TypeParametresServicesAssistance LireParametresServicesAssistance() {
  const String clef = u"Software\\Quorlin\\ServicesAssistance";
  TRegistre registre;
  auto lire = [&](const String& AClef, const String& AValeur) {
    const String lu = registre.LireClef(AClef, AValeur);
    return registre.fWasError ? String() : lu;
  };
  TypeParametresServicesAssistance p;
  auto societe = [&](TypeInfosQuorlin& AInfos, const String& ANom) {
    const String c = clef + u"\\" + ANom;
    AInfos.Nom = lire(c, u"Nom");
    AInfos.UrlAssistance = lire(c, u"UrlAssistance");
    AInfos.AdresseMailSAV[static_cast<size_t>(TypeProduitQuorlin::PQL_VN)] = lire(c, u"AdresseMailSAV");
  };
  societe(p.Editeur, u"Editeur");
  societe(p.EditeurInternational, u"EditeurInternational");
  societe(p.EditeurUsa, u"EditeurUsa");
  societe(p.FilialeItalie, u"FilialeItalie");
  societe(p.DistributeurBelgique, u"DistributeurBelgique");
  societe(p.DistributeurPaysBas, u"DistributeurPaysBas");
  societe(p.DistributeurCanada, u"DistributeurCanada");
  p.UrlServiceAssistance = lire(clef, u"UrlServiceAssistance");
  p.CleApiAssistance = lire(clef, u"CleApiAssistance");
  p.UrlForum = lire(clef, u"UrlForum");
  p.UrlForumItalie = lire(clef, u"UrlForumItalie");
  p.SecretForum = lire(clef, u"SecretForum");
  p.UrlSiteEditeur = lire(clef, u"UrlSiteEditeur");
  return p;
}

void RemplirInfosQuorlin(TypeInfosQuorlin& AInfos, IInformationApplication* AInformation) {
  AInfos = {};
  if (!AInformation) return;
  const TypeParametresServicesAssistance& p = ParametresServicesAssistance();
  switch (AInformation->GetPaysDistribution()) {
    case TypePaysDistribution::FRANCE: AInfos = p.Editeur; break;
    case TypePaysDistribution::ITALIE: AInfos = p.FilialeItalie; break;
    case TypePaysDistribution::SUISSE:
    case TypePaysDistribution::ALLEMAGNE:
    case TypePaysDistribution::ANGLETERRE:
    case TypePaysDistribution::MAROC: AInfos = p.EditeurInternational; break;
    case TypePaysDistribution::USA: AInfos = p.EditeurUsa; break;
    case TypePaysDistribution::BELGIQUE: AInfos = p.DistributeurBelgique; break;
    case TypePaysDistribution::PAYSBAS: AInfos = p.DistributeurPaysBas; break;
    case TypePaysDistribution::CANADA: AInfos = p.DistributeurCanada; break;
  }
  switch (AInformation->GetPaysDistribution()) {
    case TypePaysDistribution::CANADA:
      // This distributor does not support the controller's console.
      AInfos.AdresseMailSAV[static_cast<size_t>(TypeProduitQuorlin::PQL_VN)].clear();
      [[fallthrough]];
    case TypePaysDistribution::BELGIQUE:
    case TypePaysDistribution::PAYSBAS:
      // The distributors run no service of their own: the default one serves them.
      AInfos.UrlAssistance.clear();
      break;
    default: break;
  }
}

} // namespace Quorlin
