#include "operations/journals/JournalPrive.h"

#include "platform/systeme/CreationDossiers.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

void TJournalHttpPeriodiquePrive::FaireTracer(const String& AMessage) {
  // The file is made here, private, before the journal opens it for
  // appending: the journal's own creation would leave it readable by all.
  // The folder is purged first, as the journal does before a new file (it
  // finds the file made and would not).
  // A file the journal already holds open was made before: the system is
  // not asked at each line.  (A file whose dates were asked for gets an
  // exact date at its next write, and that gives every file written after
  // it a new date: each flush of the base would then write an inode too.)
  try {
    const String nom = FaireGetNomFichierCourant();
    const std::string chemin = ChaineVersUtf8(nom);
    struct stat infos {};
    if (!FichierOuvert(nom) && ::stat(chemin.c_str(), &infos) != 0) {
      if (const String dossier = Dossier(); !dossier.empty()) CreerDossiersManquants(dossier, 0700);
      PurgerFichiers();
      const int d = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (d >= 0) ::close(d);
    }
  } catch (...) {
    // the journal's own write reports nothing either
  }
  TJournalHttpPeriodiqueSimple::FaireTracer(AMessage);
}

String DossierJournalDonnees(const String& ADossierDonnees, StringView ANom) {
  String dossier = ADossierDonnees;
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  return dossier + u"Journaux/" + String(ANom) + u"/";
}

namespace {
bool AEchapper(char16_t c) {
  return c == u'\\' || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}
} // namespace

String EchapperTexteLigneJournal(StringView ATexte) {
  static constexpr char16_t Chiffres[] = u"0123456789ABCDEF";
  // Most texts hold nothing to escape: copied whole up to the first that does.
  const auto premier = std::find_if(ATexte.begin(), ATexte.end(), AEchapper);
  String r(ATexte.begin(), premier);
  if (premier == ATexte.end()) return r;
  r.reserve(ATexte.size() + 8);
  for (char16_t c : ATexte.substr(static_cast<size_t>(premier - ATexte.begin()))) {
    switch (c) {
      case u'\\': r += u"\\\\"; continue;
      case u'\r': r += u"\\r"; continue;
      case u'\n': r += u"\\n"; continue;
      case u'\t': r += u"\\t"; continue;
      default: break;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      r += u"\\x";
      r += Chiffres[(c >> 4) & 0xF];
      r += Chiffres[c & 0xF];
    } else if (c == 0x2028 || c == 0x2029) {
      r += u"\\u";
      for (int decalage = 12; decalage >= 0; decalage -= 4) r += Chiffres[(c >> decalage) & 0xF];
    } else {
      r += c;
    }
  }
  return r;
}

} // namespace Quorlin
