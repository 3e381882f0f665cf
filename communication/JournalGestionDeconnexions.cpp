/*
 * Builds each journal line with a static text function and passes it to one private method, which
 * hands it to the tracer or drops it. The tracer's existence is itself the on/off state: SetActif
 * creates or destroys it, and the journal starts switched off. A line is formatted before that
 * state is tested, so a call costs its formatting even while nothing is written.
 */
#include "communication/JournalGestionDeconnexions.h"

#include "foundation/TraceurAsync.h"

namespace Quorlin {

TJournalGestionDeconnexions::TJournalGestionDeconnexions(const String& ANomDossier)
    : TImplemente(true), FNomDossier(ANomDossier) {}

TJournalGestionDeconnexions::~TJournalGestionDeconnexions() = default;

void TJournalGestionDeconnexions::SetActif(bool AActif) {
  // Without this return, a second SetActif(true) would replace the running tracer with a new one.
  if (AActif == EstActif()) return;
  if (AActif) FTraceur.reset(Nouveau<TTraceurAsync>(FNomDossier, NbFichiersConserves));
  else FTraceur.reset();
}

void TJournalGestionDeconnexions::Tracer(const String& ALigne) {
  if (FTraceur) FTraceur->Tracer(ALigne);
}

String TJournalGestionDeconnexions::LigneSurveillance(const String& AOperation, bool ACoteServeur,
                                                      const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                                      const String& AInfo) {
  // With ACoteServeur true and AOperation "DemarrerSurveillance" the line starts with
  // "TGestionDeconnexions.TAbonneInterlocuteursServeur.DemarrerSurveillance". AInfo comes last and
  // unquoted, so an empty one leaves the line ending in a space.
  return Format(u"TGestionDeconnexions.TAbonneInterlocuteurs%s.%s (de \"%s\" sur l'interlocuteur \"%s\") %s",
                {String(ACoteServeur ? u"Serveur" : u"Client"), AOperation, AIdSource.EnChaine(),
                 AIdInterlocuteur.EnChaine(), AInfo});
}

String TJournalGestionDeconnexions::LigneSuppressionIdentifiantImage(const TGUID& AId) {
  return Format(u"TGestionDeconnexions.TAbonneInterlocuteurClient.SurSuppressionIdentifiantImage (%s)",
                {AId.EnChaine()});
}

String TJournalGestionDeconnexions::LigneNotification(const TGUID& AIdInterlocuteur) {
  return Format(u"  --> Notification pour interlocuteur %s", {AIdInterlocuteur.EnChaine()});
}

void TJournalGestionDeconnexions::JournaliserDemarrerSurveillance(bool ACoteServeur, const TGUID& AIdSource,
                                                                  const TGUID& AIdInterlocuteur, const String& AInfo) {
  Tracer(LigneSurveillance(u"DemarrerSurveillance", ACoteServeur, AIdSource, AIdInterlocuteur, AInfo));
}

void TJournalGestionDeconnexions::JournaliserArreterSurveillance(bool ACoteServeur, const TGUID& AIdSource,
                                                                 const TGUID& AIdInterlocuteur, const String& AInfo) {
  Tracer(LigneSurveillance(u"ArreterSurveillance", ACoteServeur, AIdSource, AIdInterlocuteur, AInfo));
}

void TJournalGestionDeconnexions::JournaliserSuppressionIdentifiantImage(const TGUID& AId) {
  Tracer(LigneSuppressionIdentifiantImage(AId));
}

void TJournalGestionDeconnexions::JournaliserNotification(const TGUID& AIdInterlocuteur) {
  Tracer(LigneNotification(AIdInterlocuteur));
}

} // namespace Quorlin
