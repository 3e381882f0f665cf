#include "publication/ServeurSignalementUdp.h"

#include "application/BlocPublication.h"
#include "communication/UtilitairesIpHlpApi.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/EntitesSgml.h"
#include "foundation/Temps.h"
#include "platform/reseau/ServeurDatagrammes.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <cstring>

namespace Quorlin {

namespace detail_signalement_udp {

// By application kind, in the enumeration's order.
constexpr const char16_t* KLibellesGenresProcess[] = {
    u"Monoposte",     u"Client",         u"Serveur",           u"Relais",        u"Serveur Http",
    u"Roduruziva",    u"Service Web",    u"Admin Serveur",     u"Admin Relais",  u"Admin Serveur Http",
    u"Admin Contrôleur", u"Admin Service Web", u"Tarvisel",    u"Indéfini",      u"Surveillant",
    u"Admin Client Echange Data", u"Client Echange Data"};

// Sources kept before the stale ones are dropped, and the most ever kept.
constexpr size_t KSourcesAvantPurge = 4096;
constexpr size_t KSourcesMax = 65536;

String Element(StringView ANom, StringView AValeur) {
  return u"    <" + String(ANom) + u">" + EchapperXml(AValeur) + u"</" + String(ANom) + u">\r\n";
}

std::string CleSource(const TypeAdresseSocket& AEmetteur) {
  const auto* o = reinterpret_cast<const uint8_t*>(&AEmetteur);
  if (AEmetteur.Famille == FamilleIPv4) {
    const auto& a = reinterpret_cast<const TypeAdresseSocketIPv4&>(AEmetteur);
    return std::string(1, '4') + std::string(reinterpret_cast<const char*>(a.Adresse), 4);
  }
  if (AEmetteur.Famille == FamilleIPv6) {
    const auto& a = reinterpret_cast<const TypeAdresseSocketIPv6&>(AEmetteur);
    return std::string(1, '6') + std::string(reinterpret_cast<const char*>(a.Adresse), 8);
  }
  return std::string(reinterpret_cast<const char*>(o), sizeof(TypeAdresseSocket));
}

} // namespace detail_signalement_udp

bool EstDemandePresenceServeur(const uint8_t* AOctets, size_t ATailleLue, size_t ATaille, size_t ATailleReponse) {
  constexpr size_t texte = sizeof(KTexteDemandePresenceServeur) - 1;
  constexpr size_t entete = 8 + texte;
  if (ATaille < ATailleReponse || ATaille < entete || ATailleLue < entete || !AOctets) return false;
  for (size_t i = 0; i < 8; ++i)
    if (AOctets[i] != static_cast<uint8_t>(KSignatureBlocPublication >> (8 * i))) return false;
  return std::memcmp(AOctets + 8, KTexteDemandePresenceServeur, texte) == 0;
}

String DocumentSignalementUdp(IInformationApplication* AInformation, const String& AHote, uint16_t APortTcp) {
  namespace d = detail_signalement_udp;
  const TypeGenreApplicationQuorlin genre = AInformation->GetGenre();
  const auto indice = static_cast<size_t>(genre);
  const TypeVersion version = AInformation->GetVersion();
  String x = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <Root>\r\n";
  x += d::Element(u"GenreProduit", NomValeur(AInformation->GetProduit()));
  x += d::Element(u"GenreApplication", NomValeur(genre));
  x += d::Element(u"GenreProcess", indice < std::size(d::KLibellesGenresProcess) ? d::KLibellesGenresProcess[indice] : u"");
  for (int32_t i = 0; i < 3; ++i) x += d::Element(u"NumeroVersion", IntToStr(version.GetNumeroOuZero(i)));
  x += d::Element(u"StrVersion", AInformation->TexteVersion(4, otvTitre));
  x += d::Element(u"VersionWindows", u"");
  x += d::Element(u"NomFichier", u"inconnu ici");
  x += d::Element(u"Host", AHote);
  x += d::Element(u"PortTcp", IntToStr(APortTcp));
  x += d::Element(u"IdentServeurDonnees", u"0");
  x += u"    <NomRuvuvere/>\r\n    <IdentifiantBase/>\r\n";
  x += d::Element(u"EstUneBaseClient", u"false");
  x += u"  </Root>";
  return x;
}

TBytes ReponseSignalementUdp(IInformationApplication* AInformation, const String& AHote, uint16_t APortTcp) {
  const std::string utf8 = U8(DocumentSignalementUdp(AInformation, AHote, APortTcp));
  return EncapsulerMessageSignalement(TBytes(utf8.begin(), utf8.end()));
}

// ---------------------------------------------------------------------------

TLimiteurReponsesParSource::TLimiteurReponsesParSource(uint32_t AReponsesParSeconde, TypeHorloge AHorloge)
    : FMax(AReponsesParSeconde), FHorloge(AHorloge ? std::move(AHorloge) : TypeHorloge(&TickCountMs)) {}

bool TLimiteurReponsesParSource::Autoriser(const TypeAdresseSocket& AEmetteur) {
  namespace d = detail_signalement_udp;
  const int64_t maintenant = FHorloge();
  const std::string cle = d::CleSource(AEmetteur);
  auto it = FSources.find(cle);
  if (it == FSources.end()) {
    if (FSources.size() >= d::KSourcesAvantPurge)
      std::erase_if(FSources, [&](const auto& AEntree) { return maintenant - AEntree.second.Debut >= 1000; });
    // Still full: a flood of sources gets nothing rather than all our memory.
    if (FSources.size() >= d::KSourcesMax) return false;
    it = FSources.emplace(cle, TFenetre{maintenant, 0}).first;
  }
  TFenetre& f = it->second;
  if (maintenant - f.Debut >= 1000) f = TFenetre{maintenant, 0};
  if (f.Nombre >= FMax) return false;
  ++f.Nombre;
  return true;
}

// ---------------------------------------------------------------------------

TServeurSignalementUdp::TServeurSignalementUdp(const TParamSignalementUdp& AParam, const TBytes& AReponse)
    : FParam(AParam), FTailleReponse(AReponse.size()) {
  if (!AParam.AuMoinsUnProtocoleActif() || !AParam.ParamCoherents() || AReponse.empty())
    throw Exception(Res(ServeurSignalementUdp_RS_ParamSignalementUdpIncoherents));
  TypeParamServeurDatagrammes p;
  p.EcouterIPv4 = AParam.EcouterIpV4;
  p.JoindreGroupeIPv4 = AParam.JoindreGroupeMulticastV4;
  p.EcouterIPv6 = AParam.EcouterIpV6;
  p.GroupeIPv4 = AParam.AdresseGroupeMulticastV4;
  p.GroupeIPv6 = AParam.AdresseGroupeMulticastV6;
  p.Port = AParam.PortUdp;
  p.Interfaces = AParam.Interfaces;
  FServeur = std::make_unique<TServeurDatagrammesUdp>(
      p, AReponse, [this](const TypeDatagrammeRecu& ADatagramme) { return Repondre(ADatagramme); });
}

TServeurSignalementUdp::~TServeurSignalementUdp() { FServeur.reset(); }

bool TServeurSignalementUdp::Repondre(const TypeDatagrammeRecu& ADatagramme) {
  if (!ADatagramme.SurLien) return false;
  if (!EstDemandePresenceServeur(ADatagramme.Octets, ADatagramme.TailleLue, ADatagramme.Taille, FTailleReponse))
    return false;
  if (!FLimiteur.Autoriser(ADatagramme.Emetteur)) return false;
  return !FAutorisation || FAutorisation();
}

void TServeurSignalementUdp::Activer() {
  String appel;
  uint16_t famille = FamilleIPv4;
  const int32_t code = FServeur->Demarrer(appel, famille);
  if (code == 0) return;
  if (code == ErreurPortUtilise && appel == u"bind") {
    const String application = famille == FamilleIPv6 ? ApplicationUtilisantPortUdpIPv6(FParam.PortUdp)
                                                      : ApplicationUtilisantPortUdp(FParam.PortUdp);
    if (!application.empty())
      throw Exception(Format(Res(SequenceurSignalementUdp_RS_PortOccupe_DS), {int32_t(FParam.PortUdp), application}));
  }
  throw Exception(Format(Res(SequenceurSignalementUdp_RS_EchecInitialisation_DSS),
                         {code, TexteErreurSysteme(code), appel}));
}

void TServeurSignalementUdp::Desactiver() { FServeur->Arreter(); }

bool TServeurSignalementUdp::EstActif() const { return FServeur->EstDemarre(); }

uint16_t TServeurSignalementUdp::PortLie(uint16_t AFamille) const { return FServeur->PortLie(AFamille); }

void TServeurSignalementUdp::SetAutorisation(std::function<bool()> AAutorisation) {
  FAutorisation = std::move(AAutorisation);
}

} // namespace Quorlin
