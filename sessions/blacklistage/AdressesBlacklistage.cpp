/*
 * Reduces a peer's address to its blacklist key, writes that key as text and creates the trace
 * journals. The text depends on the key's length alone, so it must be given a reduced key.
 */
#include "sessions/blacklistage/AdressesBlacklistage.h"

#include "operations/journals/JournalCommun.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

TBytes CleAdressePair(const TBytes& AAdresse) {
  TBytes r = NormaliserAdresseIp(AAdresse);
  // 2001:db8:1:2::5 and 2001:db8:1:2::9 both become 2001:db8:1:2::, one key; a 4-byte address is
  // left whole.
  if (r.size() == 16) std::fill(r.begin() + 8, r.end(), uint8_t(0));
  return r;
}

String TexteCleAdressePair(const TBytes& ACle) {
  if (ACle.size() == 16) return AdresseIpVersChaine(ACle) + u"/64";
  return AdresseIpVersChaine(ACle);
}

TRef<ICustomJournal> CreerTraceBlacklistage(const String& ANom, const String& ARepertoireJournaux,
                                            uint32_t ATailleMaxMo) {
  String dossier = ARepertoireJournaux;
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  TRef<ICustomJournal> journal(Nouveau<TJournalHttpPeriodiqueSimple>(
      ANom, dossier + ANom + u"/.log", true, true, TypeHorodatageJournal::hjDateHeure, false, ATailleMaxMo, true,
      String()));
  journal->SetActif(!ARepertoireJournaux.empty());
  return journal;
}

} // namespace Quorlin
