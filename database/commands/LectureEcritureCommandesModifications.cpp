/*
 * Turns modification commands into byte streams, plays received streams by executing their
 * commands, and passes batches on to the base's file. Reading and writing share one work stream,
 * and its being non-empty is also the sign that the object is busy. Streams arriving while it is
 * busy or updates are locked wait in one buffer; those stopped by a transaction wait in another
 * and are tried again before newer ones. The two writers at the end either save the whole base or
 * append the batch.
 */
#include "database/commands/LectureEcritureCommandesModifications.h"

#include "database/commands/I_BaseTrans.h"
#include "database/persistence/NetFormatter.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Erreur.h"
#include "foundation/FinDePortee.h"

#include <algorithm>

namespace Quorlin {

namespace {
// Empties the work stream on every way out.
struct TViderTravail {
  TBytesStream& Flux;
  ~TViderTravail() { Flux.Clear(); }
};
} // namespace

TLectureEcritureCommandesModifications::TLectureEcritureCommandesModifications(
    IListeNetFormatterClass* AListeNetFormatterClass, IContexteSerialisation* AContexteSerialisation)
    : FListeNetFormatterClass(AListeNetFormatterClass), FContexteSerialisation(AContexteSerialisation),
      FStreamTravail(std::make_unique<TBytesStream>()) {
  // Both formatters work on the stream through a raw pointer, so it has to outlive them.
  FFormatter = Nouveau<TBinaryFormatter>(TEncoding::UTF8(), FStreamTravail.get(), false);
  FNetFormatter = FListeNetFormatterClass->GetClasseEcriture()->Creer(FFormatter, FListeNetFormatterClass->GetContexte().Get());
  FNetFormatter->SetContexte(FContexteSerialisation.Get());
}

TLectureEcritureCommandesModifications::~TLectureEcritureCommandesModifications() {
  // The outer formatter goes first, since it was created on top of the other one.
  if (FNetFormatter) FNetFormatter->Liberer();
  if (FFormatter) FFormatter->Liberer();
}

TypeCommandeSerialisee TLectureEcritureCommandesModifications::SerialiserCommande(TCommandeModification* ACommande) {
  // Bytes left behind after a failure would make LireCommandes think a stream is still playing and
  // buffer all that follows.
  TViderTravail vider{*FStreamTravail};
  FStreamTravail->Clear();
  TRef<IResultat> r;
  try {
    FNetFormatter->EcrireCommande(r, ACommande);
  } catch (const EExceptionEcritureCommande&) {
    throw;
  } catch (const std::exception& e) {
    throw EExceptionEcritureCommande(CreerErreur(MessageException(e)).Get());
  }
  // A failure may also come back in the result without a throw; both routes end in the same
  // exception class.
  if (r && r->EstErreur()) throw EExceptionEcritureCommande(r.Get());
  TypeCommandeSerialisee commande;
  commande.Flux = FStreamTravail->Bytes();
  commande.Actions = ACommande->Actions();
  return commande;
}

void TLectureEcritureCommandesModifications::JouerFlux(const TBytes& AFlux,
                                                       TGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                                                       bool AEstEmetteur, bool ASansNotifications) {
  TRef<IAbonneExecutionCommandesSurClient> abonnes;
  if (AGestionnaireEvenement)
    abonnes = AGestionnaireEvenement->GetInvocateur<IAbonneExecutionCommandesSurClient>()->Invocateur();
  if (abonnes) abonnes->SurAvantExecutionCommandes(AEstEmetteur);
  // Runs on success and on failure alike. The stream is emptied first, so a subscriber that calls
  // LireCommandes from the notification does not find the object busy. Exceptions are swallowed
  // because one leaving a destructor would end the program. If SurAvantExecutionCommandes throws,
  // this guard does not exist yet and no closing notification is sent.
  TFinDePortee fin([&flux = *FStreamTravail, a = abonnes.Get(), AEstEmetteur] {
    flux.Clear();
    if (a) {
      try {
        a->SurApresExecutionCommandes(AEstEmetteur);
      } catch (...) {
      }
    }
  });
  FStreamTravail->Clear();
  FStreamTravail->WriteBuffer(AFlux);
  // Writing left the position at the end, where the loop would find no signature.
  FStreamTravail->SetPosition(0);
  while (FNetFormatter->LireSignatureCommande()) {
    TRef<IResultat> r;
    TCommandeModification* commande = nullptr;
    FNetFormatter->LireCommande(r, commande);
    if (!commande) {
      // An error without a command ends the batch; no command and no error just moves on to the
      // next signature.
      if (r && r->EstErreur()) throw EExceptionLectureStream(r.Get());
      continue;
    }
    std::unique_ptr<TCommandeModification, TLibereurObjet> garde(commande);
    // The command has already been read in full, so skipping it leaves the stream at the next one,
    // and the guard still frees it.
    if (ASansNotifications && Supports<ICommandeNotification>(commande->CommeInterface())) continue;
    commande->Executer();
  }
}

void TLectureEcritureCommandesModifications::JouerBuffer(std::vector<TBytes>& ABuffer,
                                                         TGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                                                         bool ASansNotifications) {
  // Streams added while the buffer plays are played in the same pass.
  for (size_t i = 0; i < ABuffer.size(); ++i) {
    // A copy, because playing may push onto this same vector and move its elements. With two
    // streams waiting and a third arriving during the second, the size is read again and index 2
    // is played too.
    const TBytes flux = ABuffer[i];
    JouerFlux(flux, AGestionnaireEvenement, false, ASansNotifications);
  }
  // Reached only once every stream has played; an exception leaves the buffer as it is.
  ABuffer.clear();
}

void TLectureEcritureCommandesModifications::DeverrouillerMAJ(TGestionnaireInvocateursMultiples* AGestionnaireEvenement) {
  // The lock stays on during the replay, so streams arriving between two entries join the end of
  // the buffer instead of overtaking it.
  JouerBuffer(FBufferCommandes, AGestionnaireEvenement, true);
  FMajVerrouillee = false;
}

void TLectureEcritureCommandesModifications::ExecuterCommandesNonTraiteesCarTransaction(
    TGestionnaireInvocateursMultiples* AGestionnaireEvenement) {
  if (!FBufferCommandesNonJoueesCarTransaction.empty())
    JouerBuffer(FBufferCommandesNonJoueesCarTransaction, AGestionnaireEvenement, false);
  if (!FBufferCommandes.empty()) JouerBuffer(FBufferCommandes, AGestionnaireEvenement, false);
}

void TLectureEcritureCommandesModifications::LireCommandes(const TBytes& AFlux,
                                                           TGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                                                           bool AEstEmetteur) {
  if (FMajVerrouillee || FStreamTravail->Size() != 0) {
    FBufferCommandes.push_back(AFlux);
    return;
  }
  try {
    // Waiting streams go before this one to keep the order of arrival. If they still meet the
    // transaction, the exception skips this stream's playing and the handler queues it behind
    // them.
    ExecuterCommandesNonTraiteesCarTransaction(AGestionnaireEvenement);
    JouerFlux(AFlux, AGestionnaireEvenement, AEstEmetteur, false);
    if (!FBufferCommandes.empty()) JouerBuffer(FBufferCommandes, AGestionnaireEvenement, false);
  } catch (const EExceptionTraitementCommandeSousTransaction&) {
    // Played again from its first record once the transaction ends.
    FBufferCommandesNonJoueesCarTransaction.push_back(AFlux);
  } catch (const std::exception& e) {
    // A copy that missed a change may not go on: the link stops.
    throw EExceptionArretClientNecessaire(CreerErreur(MessageException(e)).Get());
  }
}

namespace {
// A batch of notifications only leaves the file as it is.
bool PourLeFichier(const std::vector<TypeCommandeSerialisee>& ACommandes) {
  // One record marked for the file is enough for the whole batch; an empty batch gives false.
  return std::any_of(ACommandes.begin(), ACommandes.end(), [](const TypeCommandeSerialisee& c) {
    return c.Actions.Contient(TypeActionCommandeSerialisee::ACS_EcritureDansFichier);
  });
}
} // namespace

void TEcrivainDirectCommandesModificationsNetBaseEntiere::EcrireCommandes(
    std::vector<TypeCommandeSerialisee>& ACommandes) {
  // The batch serves only as a trigger here: its records are not passed on, as the saved base is
  // written whole.
  if (PourLeFichier(ACommandes)) FBase->EnregistrerBaseEntiere();
}

void TEcrivainDirectCommandesModificationsAjout::EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) {
  if (PourLeFichier(ACommandes)) FBase->AjouterCommandesAuFichier(ACommandes);
}

} // namespace Quorlin
