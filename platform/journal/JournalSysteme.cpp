/*
 * Delivers a system event to an installed sink if there is one, otherwise to the systemd journal,
 * and to syslog when the journal is absent or refuses the entry. EcrireEvenementSysteme settles
 * the source name first, so every route gets the same entry, and returns the route taken. The sink
 * is shared between threads under one lock, syslog under another.
 */
#include "platform/journal/JournalSysteme.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <syslog.h>
#include <sys/uio.h>
#include <unistd.h>

#include <systemd/sd-journal.h>

namespace Quorlin {

namespace {

std::mutex GVerrouPuits;
// Null when no sink is installed. Shared ownership keeps a sink alive for a thread still calling
// it after another has replaced it.
std::shared_ptr<const TypePuitsJournalSysteme> GPuits;

// openlog keeps the identity pointer and is process-wide: entries of
// different sources take turns under this lock.
std::mutex GVerrouSyslog;

String SourceOuProgramme(const String& ASource) {
  return ASource.empty() ? Utf8VersChaine(program_invocation_short_name) : ASource;
}

bool EcrireDansJournal(const TypeEvenementSysteme& AEvenement, int APriorite) {
  // The journal takes NAME=value fields. It wants the bare facility number, so LOG_USER loses its
  // three priority bits: 8 >> 3 = 1.
  const std::string champs[] = {
      "MESSAGE=" + ChaineVersUtf8(AEvenement.Message),
      "PRIORITY=" + std::to_string(APriorite),
      "SYSLOG_IDENTIFIER=" + ChaineVersUtf8(AEvenement.Source),
      "SYSLOG_FACILITY=" + std::to_string(LOG_USER >> 3),
      "QUORLIN_GENRE_EVENEMENT=" + ChaineVersUtf8(NomValeur(AEvenement.Genre)),
      "QUORLIN_ID_MESSAGE=" + std::to_string(AEvenement.IdMessage),
      "QUORLIN_CATEGORIE=" + std::to_string(AEvenement.Categorie),
  };
  constexpr size_t n = sizeof(champs) / sizeof(champs[0]);
  iovec vecteurs[n];
  for (size_t i = 0; i < n; ++i) {
    // The vectors only point into champs, which must outlive the send.
    vecteurs[i].iov_base = const_cast<char*>(champs[i].data());
    vecteurs[i].iov_len = champs[i].size();
  }
  return sd_journal_sendv(vecteurs, static_cast<int>(n)) >= 0;
}

void EcrireDansSyslog(const TypeEvenementSysteme& AEvenement, int APriorite) {
  std::lock_guard<std::mutex> verrou(GVerrouSyslog);
  // Static because openlog keeps the pointer: a local string would be gone after the return.
  static std::string identite;
  identite = ChaineVersUtf8(AEvenement.Source);
  openlog(identite.c_str(), LOG_PID, LOG_USER);
  // The fixed format keeps percent signs in a message as plain text.
  syslog(APriorite, "%s", ChaineVersUtf8(AEvenement.Message).c_str());
  closelog();
}

} // namespace

int PrioriteSyslog(TypeGenreEvenementSysteme AGenre) {
  switch (AGenre) {
    case TypeGenreEvenementSysteme::gesErreur: return LOG_ERR;
    case TypeGenreEvenementSysteme::gesAvertissement: return LOG_WARNING;
    case TypeGenreEvenementSysteme::gesInformation: return LOG_INFO;
    case TypeGenreEvenementSysteme::gesSuccesAudit: return LOG_NOTICE;
    // A refused access deserves attention like a warning.
    case TypeGenreEvenementSysteme::gesEchecAudit: return LOG_WARNING;
  }
  return LOG_INFO;
}

TypePuitsJournalSysteme DefinirPuitsJournalSysteme(TypePuitsJournalSysteme APuits) {
  // An empty function removes the sink. The previous one is returned, so a caller can put it back
  // later.
  auto nouveau = APuits ? std::make_shared<const TypePuitsJournalSysteme>(std::move(APuits)) : nullptr;
  std::lock_guard<std::mutex> verrou(GVerrouPuits);
  auto ancien = std::exchange(GPuits, std::move(nouveau));
  return ancien ? *ancien : TypePuitsJournalSysteme();
}

bool JournalSystemeActif() {
  return access("/run/systemd/journal/socket", W_OK) == 0;
}

int OuvrirFluxJournalSysteme(const String& AIdentifiant) {
  if (access("/run/systemd/journal/stdout", W_OK) != 0) return -1;
  // The final 1 lets a line written to the stream carry its own priority prefix; LOG_INFO applies
  // to the others.
  const int flux = sd_journal_stream_fd(ChaineVersUtf8(AIdentifiant).c_str(), LOG_INFO, 1);
  return flux < 0 ? -1 : flux;
}

TypeDestinationJournalSysteme EcrireEvenementSysteme(const TypeEvenementSysteme& AEvenement) {
  TypeEvenementSysteme evenement = AEvenement;
  evenement.Source = SourceOuProgramme(AEvenement.Source);
  std::shared_ptr<const TypePuitsJournalSysteme> puits;
  {
    std::lock_guard<std::mutex> verrou(GVerrouPuits);
    // Only the pointer is copied under the lock. The sink runs after its release, so it can log or
    // replace itself without deadlock.
    puits = GPuits;
  }
  if (puits) {
    try {
      (*puits)(evenement);
    } catch (...) {
      // A failing sink loses the entry, like the journal would.
    }
    return TypeDestinationJournalSysteme::djsPuits;
  }
  try {
    const int priorite = PrioriteSyslog(evenement.Genre);
    if (JournalSystemeActif() && EcrireDansJournal(evenement, priorite))
      return TypeDestinationJournalSysteme::djsJournal;
    EcrireDansSyslog(evenement, priorite);
  } catch (...) {
    // Out of memory while building the entry: the event is lost.
  }
  return TypeDestinationJournalSysteme::djsSyslog;
}

} // namespace Quorlin
