/*
 * Lets a limited number of presence signals through per clock second; the first one over the limit
 * starts a period in which all are refused. Each such start is recorded, newest first, in a
 * bounded list that the other two methods return as dates or as an HTML table.
 */
#include "sessions/blacklistage/LimitationDemandeDePresence.h"

#include "common/foundation/Times.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

TLimitationDemandeDePresence::TLimitationDemandeDePresence(TypeHorlogeTicks AHorloge) : FHorloge(AHorloge) {}

bool TLimitationDemandeDePresence::AutoriserSignalerPresence() {
  const int64_t maintenant = FHorloge();
  if (FSignalerPresenceEnLimitation) {
    if (maintenant < FTickSortieLimitationSignalerPresence) return false;
    FSignalerPresenceEnLimitation = false;
    // No second of a non-negative clock equals -1, so the count below restarts from zero.
    FSecondeCourantePourSignalerPresence = -1;
  }
  // Seconds are fixed slices of the clock, not a sliding window: ticks 1999 and 2000 fall in
  // different ones.
  const int64_t seconde = maintenant / 1000;
  if (seconde != FSecondeCourantePourSignalerPresence) {
    FSecondeCourantePourSignalerPresence = seconde;
    FNombreSignalerPresenceDansSecondeCourante = 0;
  }
  if (FNombreSignalerPresenceDansSecondeCourante < FNombreSignalerPresenceParSecondeMaximum) {
    ++FNombreSignalerPresenceDansSecondeCourante;
    return true;
  }
  FSignalerPresenceEnLimitation = true;
  // With a delay of 5, a refusal at tick 12300 holds until 17300, when signals pass again.
  FTickSortieLimitationSignalerPresence =
      maintenant + int64_t(FDelaiLimitationPourLesDemandesDePresenceEnSecondes) * 1000;
  TDateTime heure = TickVersDateTime(maintenant, false);
  // The events are unique by time.
  if (FEvenements.empty() || FEvenements.front().HeureEvenement != heure) {
    FEvenements.push_front(TypeEvenementLimitationDemandeDePresence{heure});
    // The newest is at the front, so the oldest is dropped.
    if (FEvenements.size() > NombreMaxEvenements) FEvenements.pop_back();
  }
  return false;
}

std::vector<TDateTime> TLimitationDemandeDePresence::ListeEvenementsLimitationDemandeDePresence() const {
  std::vector<TDateTime> r;
  r.reserve(FEvenements.size());
  for (const auto& e : FEvenements) r.push_back(e.HeureEvenement);
  return r;
}

String TLimitationDemandeDePresence::ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence() const {
  // Without events not even the table's title is produced.
  if (FEvenements.empty()) return String();
  String r = u"<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px>"
             u"<TR><TD COLSPAN=2 class=titreborddroit>Saturation du serveur sur le réseau local</TD></TR>";
  for (const auto& e : FEvenements) {
    TypeDateDecomposee d = DecomposerDate(e.HeureEvenement);
    r += u"<TR><TD class=contenubordgauche >" + Format(u"%.2d/%.2d/%.4d", {d.Jour, d.Mois, d.Annee}) +
         u"</TD><TD class=contenuborddroit>" + Format(u"%.2d:%.2d:%.2d", {d.Heure, d.Minute, d.Seconde}) +
         u"</TD></TR>";
  }
  return r + u"</TABLE><BR>";
}

} // namespace Quorlin
