#include "sessions/blacklistage/AdressesBlacklistage.h"

#include "operations/journals/JournalCommun.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

TBytes ChaineVersAdresseIpPair(StringView ATexte) {
  static constexpr StringView PrefixeMappe = u"::ffff:";
  if (ATexte.size() > PrefixeMappe.size() && CompareText(ATexte.substr(0, PrefixeMappe.size()), PrefixeMappe) == 0 &&
      ATexte.find(u'.') != StringView::npos) {
    TBytes ipv4;
    if (TryChaineVersAdresseIp(ATexte.substr(PrefixeMappe.size()), ipv4) && ipv4.size() == 4) return ipv4;
    throw EConvertError(Res(RS_PasUneAdresseIp_S), {ATexte});
  }
  return NormaliserAdresseIp(ChaineVersAdresseIp(ATexte));
}

TBytes CleAdressePair(const TBytes& AAdresse) {
  TBytes r = NormaliserAdresseIp(AAdresse);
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
