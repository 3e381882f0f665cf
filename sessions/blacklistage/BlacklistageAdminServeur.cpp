/*
 * Keeps two tables of failed-login counts, one keyed by the console's GUID and one by the peer key
 * drawn from the route, and refuses a request when either count has reached its threshold. An
 * admitted request creates or refreshes its entries and stores the peer key in the workstation's
 * entry; the later result comes with the GUID alone and follows that key to the address's count.
 * Authorisation must therefore come before the result, which is otherwise dropped. Both entry
 * points purge first, and that is also how a blacklisting ends.
 */
#include "sessions/blacklistage/BlacklistageAdminServeur.h"

#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitaireInterlocuteursDistants.h"
#include "foundation/RefJsonObject.h"
#include "platform/rtl/Format.h"
#include "sessions/blacklistage/AdressesBlacklistage.h"

#include <algorithm>

namespace Quorlin {

namespace DetailBlacklistageAdmin {
const std::vector<String> CategoriesSecuriteAdmin{u"SECURITE"};
} // namespace DetailBlacklistageAdmin

// A maximum of 0 is raised to 1, so a table that FaireDeLaPlace finds full has at least one entry
// to give up.
TBlacklistageAdminServeur::TBlacklistageAdminServeur(TRef<IAdminJournalEvenement> AJournalEvenements,
                                                     const String& ARepertoireJournaux, TypeHorlogeTicks AHorloge,
                                                     size_t ANombreMaxPostes)
    : FJournalEvenements(std::move(AJournalEvenements)),
      FHorloge(AHorloge),
      FNombreMaxPostes(std::max<size_t>(ANombreMaxPostes, 1)) {
  FJournal = CreerTraceBlacklistage(u"BlacklistageAdmin", ARepertoireJournaux, 1);
}

String TBlacklistageAdminServeur::TexteItineraire(const std::vector<TypeInfoEtapeItineraire>& AItineraire) {
  // The descriptions are compact JSON: their control characters are
  // already escaped, so they cannot break a line.
  String r;
  for (size_t i = 0; i < AItineraire.size(); ++i)
    r += IntToStr(static_cast<int64_t>(i)) + u" - " + RefJsonVersTexte(AItineraire[i].GetInfoProtection()) + u"\r\n";
  return r;
}

// No channel, no address or a text that does not convert all give an empty key: the request is
// then counted by workstation only.
TBytes TBlacklistageAdminServeur::AdressePairItineraire(const std::vector<TypeInfoEtapeItineraire>& AItineraire) {
  TRef<IRefJsonObject> canal;
  String texte;
  if (!InfoCanal(AItineraire, canal) || !canal || !TUtilitaireInfoProtection::TryGetAdresseIp(canal.Get(), texte))
    return TBytes();
  // An IPv6 address may come in brackets: "[::1]" becomes "::1" before the conversion.
  if (texte.size() >= 2 && texte.front() == u'[' && texte.back() == u']') texte = texte.substr(1, texte.size() - 2);
  if (texte.empty()) return TBytes();
  try {
    return CleAdressePair(NormaliserAdresseIp(ChaineVersAdresseIp(texte)));
  } catch (const EConvertError&) {
    return TBytes();
  }
}

void TBlacklistageAdminServeur::Tracer(const String& ALigne) {
  if (FJournal->GetActif()) FJournal->Tracer(ALigne);
}

// Releases a blacklisting without clearing its failures: the threshold goes one above them, so a
// single new failure blacklists again, for longer. A count at 3/3 becomes 3/4 after 3 minutes,
// with 6 minutes ready for the next time.
template <class K> void TBlacklistageAdminServeur::PurgerTable(TTable<K>& ATable, int64_t AMaintenant) {
  for (auto it = ATable.begin(); it != ATable.end();) {
    TypeInfoDemandeAuthentification& info = it->second;
    // DureeMax equals DelaiOubli, so a count blacklisted for the full 30 minutes is forgotten
    // here, before the release below can see it, and starts afresh at the initial threshold.
    if (info.TickDernierLogin + DelaiOubli < AMaintenant) {
      // The trace reads the entry, so it must come before the erase that destroys it.
      Tracer(Format(u"On oublie les méfaits du poste %s.", {info.StrIdBlacklistage}));
      it = ATable.erase(it);
      continue;
    }
    if (EstBlackliste(info) && info.TickDernierLogin + info.DureeBlacklistage < AMaintenant) {
      info.SeuilBlacklistage = info.NbEchecs + 1;
      info.DureeBlacklistage = std::min(2 * info.DureeBlacklistage, DureeMax);
      Tracer(Format(u"Sortie de la blackliste (%d/%d) du poste %s.",
                    {info.NbEchecs, info.SeuilBlacklistage, info.StrIdBlacklistage}));
    }
    ++it;
  }
}

void TBlacklistageAdminServeur::Purger() {
  const int64_t maintenant = FHorloge();
  PurgerTable(FPostes, maintenant);
  PurgerTable(FAdresses, maintenant);
}

// With ticks 5 (blacklisted), 9 and 7 (both free), the scan holds 5, then 9 because it is free,
// then 7 because it is older: 7 goes.
template <class K> void TBlacklistageAdminServeur::FaireDeLaPlace(TTable<K>& ATable) {
  if (ATable.size() < FNombreMaxPostes) return;
  // The oldest count that refuses nothing goes; a blacklisted one only when
  // every count is.
  auto plusAncien = ATable.end();
  bool plusAncienBlackliste = true;
  for (auto it = ATable.begin(); it != ATable.end(); ++it) {
    bool blackliste = EstBlackliste(it->second);
    if (plusAncien == ATable.end() || (plusAncienBlackliste && !blackliste) ||
        (blackliste == plusAncienBlackliste && it->second.TickDernierLogin < plusAncien->second.TickDernierLogin)) {
      plusAncien = it;
      plusAncienBlackliste = blackliste;
    }
  }
  Tracer(Format(u"On oublie les méfaits du poste %s.", {plusAncien->second.StrIdBlacklistage}));
  ATable.erase(plusAncien);
}

// The address is checked first, so a blacklisted address adds no entry to FPostes. A refusal
// leaves TickDernierLogin alone: asking again during a blacklisting does not prolong it.
bool TBlacklistageAdminServeur::AutoriserDemandeAuthentification(
    const TGUID& AIdBlacklistage, const std::vector<TypeInfoEtapeItineraire>& AItineraire) {
  Purger();
  const int64_t maintenant = FHorloge();
  const TBytes adresse = AdressePairItineraire(AItineraire);
  // This iterator serves until the end of the method: only FPostes changes in between, and a
  // std::map keeps its other iterators valid through insertions and erasures anyway.
  auto itAdresse = adresse.empty() ? FAdresses.end() : FAdresses.find(adresse);
  if (itAdresse != FAdresses.end() && EstBlackliste(itAdresse->second)) {
    const TypeInfoDemandeAuthentification& info = itAdresse->second;
    Tracer(Format(u"Refus (%d/%d) pour le poste %s.", {info.NbEchecs, info.SeuilBlacklistage, info.StrIdBlacklistage}));
    return false;
  }
  auto itPoste = FPostes.find(AIdBlacklistage);
  if (itPoste == FPostes.end()) {
    FaireDeLaPlace(FPostes);
    TypeInfoDemandeAuthentification info;
    info.StrIdBlacklistage = AIdBlacklistage.EnChaine();
    info.StrInfoItineraire = TexteItineraire(AItineraire);
    info.SeuilBlacklistage = SeuilInitialPoste;
    info.TickDernierLogin = maintenant;
    info.DureeBlacklistage = DureeInitiale;
    info.AdressePair = adresse;
    Tracer(u"Nouveau poste " + info.StrIdBlacklistage + u"\r\n" + info.StrInfoItineraire);
    FPostes.emplace(AIdBlacklistage, std::move(info));
  } else if (!EstBlackliste(itPoste->second)) {
    itPoste->second.TickDernierLogin = maintenant;
    // A request whose address cannot be read keeps the last known one, and its result still counts
    // for that address.
    if (!adresse.empty()) itPoste->second.AdressePair = adresse;
  } else {
    const TypeInfoDemandeAuthentification& info = itPoste->second;
    Tracer(Format(u"Refus (%d/%d) pour le poste %s.", {info.NbEchecs, info.SeuilBlacklistage, info.StrIdBlacklistage}));
    return false;
  }
  if (!adresse.empty()) {
    if (itAdresse == FAdresses.end()) {
      FaireDeLaPlace(FAdresses);
      TypeInfoDemandeAuthentification info;
      info.StrIdBlacklistage = TexteCleAdressePair(adresse);
      info.StrInfoItineraire = TexteItineraire(AItineraire);
      info.SeuilBlacklistage = SeuilInitialAdresse;
      info.DureeBlacklistage = DureeInitiale;
      info.AdressePair = adresse;
      itAdresse = FAdresses.emplace(adresse, std::move(info)).first;
    }
    // Set for a new entry too: left at 0, its tick could have it forgotten at the next purge.
    itAdresse->second.TickDernierLogin = maintenant;
  }
  return true;
}

// A success erases no failure; it raises the threshold by one until it stands 3 above the
// failures. From 2/3, successes give 2/4, then 2/5, then change nothing; an address at 0/15 stays
// there.
void TBlacklistageAdminServeur::AppliquerResultat(TypeInfoDemandeAuthentification& AInfo, bool AReussite) {
  if (!AReussite) ++AInfo.NbEchecs;
  else if (AInfo.SeuilBlacklistage < AInfo.NbEchecs + 3) ++AInfo.SeuilBlacklistage;
  // Restarts the forgetting delay and, for a count at its threshold, the blacklisting itself.
  AInfo.TickDernierLogin = FHorloge();
  Tracer(Format(AReussite ? u"Réussite login (%d/%d) sur le poste %s." : u"Échec login (%d/%d) sur le poste %s.",
                {AInfo.NbEchecs, AInfo.SeuilBlacklistage, AInfo.StrIdBlacklistage}));
  if (EstBlackliste(AInfo) && FJournalEvenements)
    FJournalEvenements->AjouterEvenement(
        DetailBlacklistageAdmin::CategoriesSecuriteAdmin, 1,
        Format(u"Poste blacklisté %0:d minutes (%1:s). Informations sur le poste :",
               {AInfo.DureeBlacklistage / 60000, AInfo.StrIdBlacklistage}) +
            u"\r\n" + AInfo.StrInfoItineraire);
}

void TBlacklistageAdminServeur::EnregistrerResultatAuthentification(const TGUID& AIdBlacklistage, bool AReussite) {
  Purger();
  auto itPoste = FPostes.find(AIdBlacklistage);
  if (itPoste == FPostes.end()) return;
  AppliquerResultat(itPoste->second, AReussite);
  if (itPoste->second.AdressePair.empty()) return;
  auto itAdresse = FAdresses.find(itPoste->second.AdressePair);
  if (itAdresse != FAdresses.end()) AppliquerResultat(itAdresse->second, AReussite);
}

// Copies the entries without purging: a lapsed count still shows until the next request or result.
std::vector<TypeInfoDemandeAuthentification> TBlacklistageAdminServeur::Postes() const {
  std::vector<TypeInfoDemandeAuthentification> r;
  for (const auto& [cle, info] : FPostes) r.push_back(info);
  return r;
}

std::vector<TypeInfoDemandeAuthentification> TBlacklistageAdminServeur::Adresses() const {
  std::vector<TypeInfoDemandeAuthentification> r;
  for (const auto& [cle, info] : FAdresses) r.push_back(info);
  return r;
}

} // namespace Quorlin
