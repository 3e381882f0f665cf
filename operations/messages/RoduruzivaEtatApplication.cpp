/*
 * Keeps messages for users in a list backed by the application's settings, filed under a context
 * and a recipient key. Adding or taking messages changes the list and then writes the settings, so
 * the file follows the memory. If the stored list cannot be loaded and no copy of the file can be
 * made, the persistence is dropped and the mailbox works in memory only.
 */
#include "operations/messages/RoduruzivaEtatApplication.h"

#include <cstdio>
#include <filesystem>

namespace Quorlin {

// Kind 0 with identifier 255 gives "00_000000ff". Stored messages are found by this key, so a
// change of format would cut them off from their recipients.
String IdentDestinataire(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  char t[16];
  std::snprintf(t, sizeof t, "%.2x_%.8x", static_cast<unsigned>(AGenreUtilisateur),
                static_cast<unsigned>(AIdentUtilisateur));
  return U(t);
}

TRoduruzivaEtatApplication::TRoduruzivaEtatApplication(IPersistanceParametresApplicatif* APersistance,
                                                       TypeLecteurUtilisateurs AUtilisateurs)
    : FPersistance(APersistance), FUtilisateurs(std::move(AUtilisateurs)) {
  if (!FPersistance) return;
  try {
    FListe.InitialiserPersistance(FPersistance->GetNodeRoot());
  } catch (...) {
    // The unreadable messages stay in a dated copy of the file; saving goes
    // on, or every message added from now on would be lost at the next start.
    bool copie = false;
    try {
      // Tried in its own block, because an exception leaving this handler would make the
      // constructor fail.
      copie = ConserverCopieDatee();
    } catch (...) {
    }
    if (!copie) FPersistance = nullptr;  // without a copy, the file is not overwritten
  }
}

bool TRoduruzivaEtatApplication::ConserverCopieDatee() {
  auto* fichier = dynamic_cast<TPersistanceParametresApplicatif*>(FPersistance.Get());
  if (!fichier) return false;
  const String copie = fichier->NomCopieDatee();
  // A copy that already has this name is left as it is and still counts as a success.
  std::filesystem::copy_file(std::filesystem::path(U8(fichier->Chemin())), std::filesystem::path(U8(copie)),
                             std::filesystem::copy_options::skip_existing);
  FCopieApresEchec = copie;
  return true;
}

void TRoduruzivaEtatApplication::Sauver() {
  if (FPersistance) FPersistance->EcrireFichier();
}

TRef<TListeMessagesParDestinataire> TRoduruzivaEtatApplication::GetMessages(std::span<const String> AContextes,
                                                                           uint8_t AGenreUtilisateur,
                                                                           uint32_t AIdentUtilisateur) {
  TRef<TListeMessagesParDestinataire> r =
      FListe.GetMessages(AContextes, IdentDestinataire(AGenreUtilisateur, AIdentUtilisateur));
  // The messages have just been taken out of the list; without this write they would come back
  // after a restart.
  Sauver();
  return r;
}

void TRoduruzivaEtatApplication::AjouterMessage(const String& AContexte, uint8_t AGenreUtilisateur,
                                                uint32_t AIdentUtilisateur, IResultat* AMessage) {
  // Holds the message for the whole call, whatever the list does with it.
  const TRef<IResultat> garde(AMessage);
  try {
    FListe.AjouterMessage(AContexte, IdentDestinataire(AGenreUtilisateur, AIdentUtilisateur), AMessage);
    Sauver();
  } catch (...) {
    // The message is lost; the caller carries on.
  }
}

void TRoduruzivaEtatApplication::AjouterMessageSuperAdministrateurs(const String& AContexte, IResultat* AMessage) {
  // Taken before the early return and kept through the loop, so the guard inside AjouterMessage is
  // not the last holder once the first recipient is served.
  const TRef<IResultat> garde(AMessage);  // shared by every recipient
  if (!FUtilisateurs) return;
  for (const TypeCandidatSuperAdministrateur& u : FUtilisateurs())
    if (u.SuperAdministrateur && !u.ConnexionInterdite && u.AvecMotDePasse)
      AjouterMessage(AContexte, GU_BaseUti, u.Ident, AMessage);
}

} // namespace Quorlin
