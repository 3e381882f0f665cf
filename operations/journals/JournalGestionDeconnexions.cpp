#include "operations/journals/JournalGestionDeconnexions.h"

namespace Quorlin {

TJournalGestionDeconnexions::TJournalGestionDeconnexions(const String& ADossierDonnees)
    : TJournalHttpPeriodiqueSimple(u"DebugDeconnexions", ADossierDonnees + u"/Journaux/GestionDeconnexions/.log", true,
                                   true, TypeHorodatageJournal::hjDateHeure, true, 5, true, String()) {}

bool TJournalGestionDeconnexions::ObtenirInterface(const TGUID& AIID, void** AObjet) {
  if (AIID == IJournalGestionDeconnexions::IID) {
    _AddRef();
    *AObjet = static_cast<IJournalGestionDeconnexions*>(this);
    return true;
  }
  return TJournalHttpPeriodiqueSimple::ObtenirInterface(AIID, AObjet);
}

void TJournalGestionDeconnexions::TracerSurveillance(const char16_t* AOperation, bool ACoteServeur,
                                                     const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                                     const String& AInfo) {
  FormatterEtTracer(u"TGestionDeconnexions.TAbonneInterlocuteurs%s.%s (de \"%s\" sur l'interlocuteur \"%s\") %s",
                    {String(ACoteServeur ? u"Serveur" : u"Client"), String(AOperation), AIdSource.EnChaine(),
                     AIdInterlocuteur.EnChaine(), AInfo});
}

void TJournalGestionDeconnexions::JournaliserDemarrerSurveillance(bool ACoteServeur, const TGUID& AIdSource,
                                                                  const TGUID& AIdInterlocuteur, const String& AInfo) {
  TracerSurveillance(u"DemarrerSurveillance", ACoteServeur, AIdSource, AIdInterlocuteur, AInfo);
}

void TJournalGestionDeconnexions::JournaliserArreterSurveillance(bool ACoteServeur, const TGUID& AIdSource,
                                                                 const TGUID& AIdInterlocuteur, const String& AInfo) {
  TracerSurveillance(u"ArreterSurveillance", ACoteServeur, AIdSource, AIdInterlocuteur, AInfo);
}

void TJournalGestionDeconnexions::JournaliserSuppressionIdentifiantImage(const TGUID& AId) {
  FormatterEtTracer(u"TGestionDeconnexions.TAbonneInterlocuteurClient.SurSuppressionIdentifiantImage (%s)",
                    {AId.EnChaine()});
}

void TJournalGestionDeconnexions::JournaliserNotification(const TGUID& AIdInterlocuteur) {
  FormatterEtTracer(u"  --> Notification pour interlocuteur %s", {AIdInterlocuteur.EnChaine()});
}

} // namespace Quorlin
