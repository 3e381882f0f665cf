/*
 * Turns HTTP server events into lines of text and adds them to journal files that carry their
 * closing tag again after a completed write. The Traiter methods build the text, masking secrets
 * in the traces, and pass it to Tracer; FaireTracer picks the file for the local day or month,
 * sets an oversized one aside and hands the line to a TFichierJournalBalise. That object holds the
 * descriptor, the exclusive lock and the size in memory, so Ouvrir must come before EcrireLigne.
 * Opening a file whose end is not the expected one mends it first. A failed write costs the line
 * and does not reach the caller.
 */
#include "http/journals/JournalHttpCommun.h"

#include "foundation/EncodageUrl.h"
#include "http/server/CompresseurHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "http/server/ServeurConnexionHttp.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/xml/DomXml.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailJournalHttpCommun {

constexpr std::string_view FinLigne = "\r\n";

[[noreturn]] void LeverErreurFichier(const char* AOperation, const String& AChemin) {
  // Taken before anything else, since the conversions and the formatting below may change errno.
  // Callers must arrive with the errno of the failed call still in place.
  const int e = errno;
  throw EOSError(Format(u"%s \"%s\" : %s", {Utf8VersChaine(AOperation), AChemin, TexteErreurSysteme(e)}));
}

// A line that is one whole element on its own: what a line cut short by a
// crash, or mixed with the remains of the closing tag, never is.
bool EstElementComplet(std::string_view ALigne) {
  // Cheap tests first: parsing is kept for text that starts and ends like an element and is not an
  // end tag. The parser then decides, and whatever it throws counts as "not whole".
  if (ALigne.size() < 3 || ALigne.front() != '<' || ALigne.back() != '>' || ALigne[1] == '/') return false;
  try {
    TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(ALigne.data()), ALigne.size());
    return true;
  } catch (...) {
    return false;
  }
}

// An attribute value as XML keeps it: characters XML cannot hold become
// "?", and line breaks and tabs are written as references so that an
// element stays on one line and keeps them.
void AjouterValeurAttribut(String& ATexte, StringView AValeur) {
  // Works on UTF-16 units: a full surrogate pair is copied as two units, a lone half becomes "?".
  // Ampersands, angle brackets and quotes pass unchanged, so encoding them is the caller's part,
  // done before this call. A value of a, line feed, b comes out as "a&#10;b".
  for (size_t i = 0; i < AValeur.size(); ++i) {
    const char16_t c = AValeur[i];
    if (c == u'\t') ATexte += u"&#9;";
    else if (c == u'\n') ATexte += u"&#10;";
    else if (c == u'\r') ATexte += u"&#13;";
    else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) ATexte.push_back(u'?');
    else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < AValeur.size() && AValeur[i + 1] >= 0xDC00 &&
             AValeur[i + 1] <= 0xDFFF) {
      ATexte.push_back(c);
      ATexte.push_back(AValeur[++i]);
    } else if (c >= 0xD800 && c <= 0xDFFF) ATexte.push_back(u'?');
    else ATexte.push_back(c);
  }
}

// Two digits exactly: 7 gives "07", and the modulo on the tens makes 123 give "23" rather than a
// character beyond "9".
String Chiffres2(int AValeur) {
  String s(2, u'0');
  s[0] = char16_t(u'0' + (AValeur / 10) % 10);
  s[1] = char16_t(u'0' + AValeur % 10);
  return s;
}

String HeureLongue(const TSystemTime& L) {
  return Chiffres2(L.wHour) + u":" + Chiffres2(L.wMinute) + u":" + Chiffres2(L.wSecond);
}

bool EstBlancBaliseXml(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// False, with no comparison made, when fewer characters remain after APosition than the prefix
// holds.
bool CommencePar(StringView ATexte, size_t APosition, StringView APrefixe) {
  return ATexte.size() >= APosition + APrefixe.size() && ATexte.substr(APosition, APrefixe.size()) == APrefixe;
}

} // namespace DetailJournalHttpCommun

// ---------------------------------------------------------------------------

TFichierJournalBalise::TFichierJournalBalise(const std::string& AEntete, const std::string& ABaliseFermeture,
                                             uint32_t AMode)
    : FEntete(AEntete), FBaliseFermeture(ABaliseFermeture), FMode(AMode) {}

TFichierJournalBalise::~TFichierJournalBalise() { Fermer(); }

// May be called when nothing is open. Clearing the name matters as much as closing: Ouvrir
// compares it to decide whether there is anything to do.
void TFichierJournalBalise::Fermer() {
  if (FDescripteur >= 0) ::close(FDescripteur);  // the lock goes with it
  FDescripteur = -1;
  FNomFichier.clear();
  FTaille = 0;
}

void TFichierJournalBalise::Ouvrir(const String& ANomFichier) {
  using DetailJournalHttpCommun::LeverErreurFichier;
  // Called before each line, so the usual case costs only a comparison. The size is not read again
  // here: FTaille stays right because the lock keeps other users of the same lock from adding to
  // the file.
  if (FDescripteur >= 0 && ANomFichier == FNomFichier) return;
  Fermer();
  const std::string chemin = ChaineVersUtf8(ANomFichier);
  // Not O_APPEND: the closing text is overwritten in place.
  const int d = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, FMode);
  if (d < 0) LeverErreurFichier("Ouverture du journal", ANomFichier);
  struct stat st {};
  // LOCK_NB makes a file held elsewhere fail at once instead of blocking the thread that writes
  // the journal.
  if (::flock(d, LOCK_EX | LOCK_NB) != 0 || ::fstat(d, &st) != 0) {
    // close may overwrite errno, and the message must tell why the lock or fstat failed, so the
    // value is saved and put back.
    const int e = errno;
    ::close(d);
    errno = e;
    LeverErreurFichier("Verrouillage du journal", ANomFichier);
  }
  // A file left with wider rights than its journal's is narrowed.
  if ((st.st_mode & 0777 & ~FMode) != 0) ::fchmod(d, st.st_mode & 0777 & FMode);
  FDescripteur = d;
  FNomFichier = ANomFichier;
  FTaille = st.st_size;
  // Assumed until Reparer finds a file with another header. An empty file needs no mending:
  // EcrireLigne starts it with the header.
  FFinConnue = true;
  try {
    if (!FBaliseFermeture.empty() && FTaille > 0) Reparer();
  } catch (...) {
    // Without this a file that could not be mended would stay open under its name, and the next
    // Ouvrir would return early and let lines be written at a wrong place.
    Fermer();
    throw;
  }
}

// pwrite may write fewer bytes than asked, so the loop moves the pointer and the position on by
// what was written. An interrupted call is simply repeated.
void TFichierJournalBalise::Ecrire(const std::string& AOctets, int64_t APosition) {
  const char* p = AOctets.data();
  size_t reste = AOctets.size();
  while (reste > 0) {
    const ssize_t n = ::pwrite(FDescripteur, p, reste, APosition);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Copied because Fermer clears FNomFichier, which the message still needs.
      const String nom = FNomFichier;
      Fermer();  // reopened, and mended, at the next line
      DetailJournalHttpCommun::LeverErreurFichier("Écriture du journal", nom);
    }
    p += n;
    APosition += n;
    reste -= static_cast<size_t>(n);
  }
}

// Writes the line, the closing text and a line break in one buffer, over the previous closing
// text. With a closing text of 6 bytes that begins with a line break, a file of 100 bytes has it
// at 92 to 97 and the final break at 98 and 99. Writing starts at 94, so the break at 92 stays and
// ends the previous line. The new bytes always outnumber the 6 replaced, so no truncation is
// needed.
void TFichierJournalBalise::EcrireLigne(const std::string& ALigne) {
  if (FDescripteur < 0) throw EOSError(u"Aucun fichier de journal ouvert");
  FTampon.clear();
  int64_t position = FTaille;
  if (FTaille == 0)
    FTampon = FEntete;
  else if (FFinConnue && !FBaliseFermeture.empty() && FTaille >= int64_t(FBaliseFermeture.size()))
    position = FTaille - int64_t(FBaliseFermeture.size());
  FTampon += ALigne;
  FTampon += FBaliseFermeture;
  FTampon += DetailJournalHttpCommun::FinLigne;
  Ecrire(FTampon, position);
  FTaille = position + int64_t(FTampon.size());
  // Even a file with a foreign header now ends with our closing text, so the next line can
  // overwrite it instead of being appended.
  FFinConnue = true;
}

// Puts back the end that EcrireLigne counts on, after a write that did not finish. It keeps
// everything up to the last line that parses as an element, drops what follows and writes the
// closing text again.
void TFichierJournalBalise::Reparer() {
  using namespace DetailJournalHttpCommun;
  const std::string fin = FBaliseFermeture + std::string(FinLigne);
  // Returns fewer bytes than asked when the end of the file comes first, so callers must compare
  // contents and not assume the size.
  auto lire = [this](int64_t APosition, size_t ATaille) {
    std::string s(ATaille, '\0');
    size_t lus = 0;
    while (lus < ATaille) {
      const ssize_t n = ::pread(FDescripteur, s.data() + lus, ATaille - lus, APosition + int64_t(lus));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) LeverErreurFichier("Lecture du journal", FNomFichier);
      if (n == 0) break;
      lus += static_cast<size_t>(n);
    }
    s.resize(lus);
    return s;
  };
  // The normal case reads only the last few bytes. The header is not compared here, so a file with
  // another header but the right ending is continued as it is.
  if (FTaille >= int64_t(fin.size()) && lire(FTaille - int64_t(fin.size()), fin.size()) == fin) return;

  const std::string contenu = lire(0, static_cast<size_t>(FTaille));
  size_t debut = 0;
  if (!FEntete.empty()) {
    // debut is where the lines start; the search below never goes back into the header.
    if (contenu.compare(0, FEntete.size(), FEntete) == 0) {
      debut = FEntete.size();
    } else if (contenu.size() < FEntete.size() && FEntete.compare(0, contenu.size(), contenu) == 0) {
      debut = 0;  // the header itself was cut short: the file starts again
    } else {
      FFinConnue = false;  // not a file of ours: lines are appended to it
      return;
    }
  }
  // Back from the end, to the last line that is a whole element.
  size_t coupe = debut;
  // Each turn tests the line between two breaks, q and p. With a header of 80 bytes ending in a
  // break, a 5-byte element at 80, its break at 85 and a cut line from 87 on, p is 85, q is 78 and
  // d is 80. The element parses, so coupe becomes 87. Text after the last break is never tested,
  // and is dropped. If no line parses, coupe stays at debut and only the header is kept.
  size_t p = contenu.rfind(FinLigne);
  while (p != std::string::npos && p + FinLigne.size() > debut) {
    const size_t q = p > debut ? contenu.rfind(FinLigne, p - 1) : std::string::npos;
    const size_t d = (q == std::string::npos || q + FinLigne.size() < debut) ? debut : q + FinLigne.size();
    if (d <= p && EstElementComplet(std::string_view(contenu).substr(d, p - d))) {
      coupe = p + FinLigne.size();
      break;
    }
    if (d <= debut) break;
    p = q;
  }
  // Nothing worth keeping, not even a header. Emptying the file makes the next EcrireLigne write
  // the header again.
  if (coupe == 0) {
    if (::ftruncate(FDescripteur, 0) != 0) LeverErreurFichier("Réparation du journal", FNomFichier);
    FTaille = 0;
    return;
  }
  // The closing text goes where the next line would start, over the line
  // break it begins with.
  int64_t position = int64_t(coupe);
  // Continuing the example, coupe is 87 and the closing text begins with a break, so it goes at
  // 85, over the identical break there. With 6 bytes of closing text and the final break the file
  // ends at 93; the next line then starts at 93 - 6 = 87, right after the kept break.
  if (FBaliseFermeture.compare(0, FinLigne.size(), FinLigne) == 0 && coupe >= FinLigne.size() &&
      contenu.compare(coupe - FinLigne.size(), FinLigne.size(), FinLigne) == 0)
    position -= int64_t(FinLigne.size());
  Ecrire(fin, position);
  // Removes the remains of the damaged end when they reach further than the text just written.
  if (::ftruncate(FDescripteur, position + int64_t(fin.size())) != 0)
    LeverErreurFichier("Réparation du journal", FNomFichier);
  FTaille = position + int64_t(fin.size());
}

// ---------------------------------------------------------------------------

TJournalHttpCommun::TJournalHttpCommun(const String& ANom, const String& AModeleFichier, bool AQuotidien,
                                       bool ALibererAuRelachement, uint32_t ATailleMaxMo, bool AAdministrable,
                                       const String& APrefixe)
    : TCustomJournal(ANom, AModeleFichier, TypeTriFichiersJournal::tfjParNom, ALibererAuRelachement, false,
                     ATailleMaxMo, AAdministrable),
      FPrefixe(APrefixe),
      FQuotidien(AQuotidien) {}

TJournalHttpCommun::~TJournalHttpCommun() = default;

// Dropping the file object closes the file and frees its lock. FaireTracer builds another with the
// new header at the next line.
void TJournalHttpCommun::SetEntete(const String& AEntete) {
  TCustomJournal::SetEntete(AEntete);
  FEnteteFichiers = AEntete;
  // The file open keeps the header it was checked against.
  FFichier.reset();
  FFichierCourant.clear();
}

// In seconds: callers multiply by 1000 before adding it to an instant in milliseconds.
int32_t TJournalHttpCommun::Decalage(int64_t AInstant) {
  // The time zone is asked once per instant.
  if (AInstant != FInstantDecalage) {
    FDecalage = Horloge().Decalage(AInstant);
    FInstantDecalage = AInstant;
  }
  return FDecalage;
}

// The offset is added before the split into fields, so the "UTC" fields that come out are the
// local time. An offset of 3600 moves the instant by 3,600,000 ms.
TSystemTime TJournalHttpCommun::LocalMaintenant() {
  const int64_t maintenant = Horloge().MaintenantUtc();
  return THorlogeJournal::Utc(maintenant + int64_t(Decalage(maintenant)) * 1000);
}

// Names the file for today, or for ADeltaJour times 24 hours earlier, using the offset in force at
// that earlier instant. Year, month and day are padded with zeros so that names sort in date
// order. A monthly journal leaves the day out, so several values of ADeltaJour can give the same
// name.
String TJournalHttpCommun::GetNomFichierJour(int32_t ADeltaJour) {
  const int64_t maintenant = Horloge().MaintenantUtc();
  const int64_t instant = maintenant - int64_t(ADeltaJour) * MsParJour;
  // The name is worked out once a local day.
  const int64_t local = instant + int64_t(Decalage(instant)) * 1000;
  const int64_t jourLocal = local / MsParJour;
  // Only today's name is kept, as a request for an earlier day would otherwise replace it and
  // force the work again at each line.
  if (ADeltaJour == 0 && jourLocal == FJourNomCourant && !FNomCourant.empty()) return FNomCourant;
  const TSystemTime d = THorlogeJournal::Utc(local);
  String periode = Format(u"%.4d-%.2d", {int32_t(d.wYear), int32_t(d.wMonth)});
  if (FQuotidien) periode += Format(u"-%.2d", {int32_t(d.wDay)});
  const String nom = Dossier() + u"/" + FPrefixe + periode + Extension();
  if (ADeltaJour == 0) {
    FJourNomCourant = jourLocal;
    FNomCourant = nom;
  }
  return nom;
}

// The folder and the purge are looked at only when the file changes or after a failure; other
// lines go almost straight to Ouvrir and EcrireLigne.
void TJournalHttpCommun::FaireTracer(const String& AMessage) {
  try {
    const String n = FaireGetNomFichierCourant();
    if (n != FFichierCourant || !FFichier) {
      const size_t p = n.find_last_of(u'/');
      if (p != String::npos) CreerDossierJournal(n.substr(0, p));
      // Purging is tied to the creation of a file, the moment when the journal gains one, rather
      // than to each line.
      if (::access(ChaineVersUtf8(n).c_str(), F_OK) != 0) PurgerFichiers();
      if (!FFichier)
        FFichier = std::make_unique<TFichierJournalBalise>(
            FEnteteFichiers.empty() ? std::string() : ChaineVersUtf8(FEnteteFichiers) + "\r\n",
            ChaineVersUtf8(GetBaliseFermeture()), ModeFichiers());
      FFichierCourant = n;
    }
    // Needed even when the name is unchanged: a failed write closes the file, and this is where it
    // is opened and mended again.
    FFichier->Ouvrir(n);
    const std::string ligne = ChaineVersUtf8(AMessage);
    // A file past its share of the folder goes aside whole, closed as a
    // document; the next line starts a new one.
    if (MettreDeCoteAvantEcriture(FFichier->Taille(), ligne.size(), TailleMaxDossierJournal(TailleMaxMo()))) {
      // Closed first, so that the descriptor and the size in memory do not stay tied to the file
      // being set aside. Ouvrir then runs whether or not that succeeded, since EcrireLigne needs
      // an open file.
      FFichier->Fermer();
      if (MettreDeCoteFichierJournal(n)) PurgerFichiers();
      FFichier->Ouvrir(n);
    }
    FFichier->EcrireLigne(ligne);
    EtatEcriture().Reussite();
  } catch (const Exception& e) {
    // a journal never disturbs its caller: the line is lost; the next one
    // makes the folder again, should it be what went missing
    FFichierCourant.clear();
    EtatEcriture().Echec(Dossier(), e.Message());
  } catch (...) {
    FFichierCourant.clear();
  }
}

// An open descriptor would keep the deleted file alive and later lines would go into it unseen.
// Once it is closed, the next line creates the file again. A closed file has an empty name and so
// does not match.
void TJournalHttpCommun::FaireSupprimerFichier(const String& ANom) {
  if (FFichier && AnsiLowerCase(FFichier->NomFichier()) == AnsiLowerCase(GetCheminFichier(ANom))) {
    FFichier->Fermer();
    FFichierCourant.clear();
  }
  TCustomJournal::FaireSupprimerFichier(ANom);
}

// ---------------------------------------------------------------------------

TJournalHttp::TJournalHttp(const String& ANom, const String& AModeleFichier, const String& AEnteteSupplementaire,
                           bool AQuotidien, bool ALibererAuRelachement, uint32_t ATailleMaxMo, bool AAdministrable,
                           const String& APrefixe)
    : TJournalHttpCommun(ANom, AModeleFichier, AQuotidien, ALibererAuRelachement, ATailleMaxMo, AAdministrable,
                         APrefixe),
      FBaliseFermeture(u"</" + ANom + u">") {
  // Opens the root element that FBaliseFermeture closes, so both must use the same ANom.
  // FaireTracer adds the line break after this header, which Reparer needs to tell where the first
  // line starts.
  String entete = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml-stylesheet href=\"Journaux/" + ANom +
                  u".xsl\" type=\"text/xsl\"?><" + ANom + u">";
  if (!AEnteteSupplementaire.empty()) entete += AEnteteSupplementaire + u"\r\n";
  TJournalHttpCommun::SetEntete(entete);
}

// ---------------------------------------------------------------------------

bool TJournalHttpEvenements::EstInteresse(TEvenementHttp* AEvenement) {
  // Wider than what Traiter writes: of these four kinds it acts on GEH_Reponse alone.
  switch (AEvenement->GetGenre()) {
    case TypeGenreEvenementHttp::GEH_Activation:
    case TypeGenreEvenementHttp::GEH_ErreurActivation:
    case TypeGenreEvenementHttp::GEH_Desativation:
    case TypeGenreEvenementHttp::GEH_Reponse:
      return true;
    default:
      return false;
  }
}

String TJournalHttpEvenements::ElementReponse(TEchangeConnexionHttp* AEchange) {
  using DetailJournalHttpCommun::AjouterValeurAttribut;
  // Builds one element on one line. Attributes with their usual value are left out to keep it
  // short: no S means status 200, no NS or NO means zero. A request with a call name gets A in
  // place of URI.
  const TSuiviConnexionHttp* suivi = AEchange->GetSuivi();
  String t = u"<E";
  t.reserve(160);
  auto attribut = [&t](const char16_t* ANom, StringView AValeur) {
    t += u' ';
    t += ANom;
    t += u"=\"";
    AjouterValeurAttribut(t, AValeur);
    t += u'"';
  };
  // What the client chose (its path, its proxies, the texts its request led
  // to) is cut short: after the filters that leave single characters, before
  // the encoding, so that an entity is never cut in two.
  const auto court = [](const String& AValeur) { return TexteExterieurJournalBrut(AValeur); };
  attribut(u"H", DetailJournalHttpCommun::HeureLongue(LocalMaintenant()));
  attribut(u"IP", TFiltreFailleXSS::HTMLEncode(AEchange->GetAdresseIP()));
  attribut(u"M", TFiltreFailleXSS::AutoriserAlphabetique(AEchange->GetNomVerbe(), u"?"));
  if (suivi->NomAppel.empty()) attribut(u"URI", court(TFiltreFailleXSS::FiltrerURIPourLog(AEchange->GetUrlChemin(), u"?")));
  if (AEchange->GetStatut() != 200) attribut(u"S", IntToStr(int32_t(AEchange->GetStatut())));
  const String x = AEchange->GetXForwardedFor();
  if (!x.empty()) attribut(u"X", court(TFiltreFailleXSS::FiltrerXForwardedForPourLog(x, u"?")));
  if (suivi->NumeroSession != 0) attribut(u"NS", IntToStr(suivi->NumeroSession));
  if (suivi->NumeroOrdre != 0) attribut(u"NO", IntToStr(suivi->NumeroOrdre));
  if (!suivi->NomAppel.empty()) attribut(u"A", TFiltreFailleXSS::HTMLEncode(court(suivi->NomAppel)));
  if (!suivi->Erreur.empty()) attribut(u"ERR", TFiltreFailleXSS::HTMLEncode(court(suivi->Erreur)));
  if (!suivi->MessageException.empty()) attribut(u"E", TFiltreFailleXSS::HTMLEncode(court(suivi->MessageException)));
  t += u" />";
  return t;
}

void TJournalHttpEvenements::Traiter(TEvenementHttp* AEvenement) {
  if (AEvenement->GetGenre() != TypeGenreEvenementHttp::GEH_Reponse) return;
  auto* reponse = dynamic_cast<TEnvoiReponseHttp*>(AEvenement);
  TEchangeConnexionHttp* echange = reponse ? reponse->GetConnexion() : nullptr;
  // Returns before Init, so an ignored exchange keeps its tracking data.
  if (!echange || echange->GetSuivi()->IgnorerSuivi) return;
  Tracer(ElementReponse(echange));
  // Must follow ElementReponse, which reads the call name, the numbers and the errors from this
  // same object.
  echange->GetSuivi()->Init();
}

// ---------------------------------------------------------------------------

TJournalHttpEvenementsStats::TJournalHttpEvenementsStats(const String& ANom, const String& AModeleFichier,
                                                         const String& AEnteteSupplementaire,
                                                         const String& ANomFournisseur, bool AQuotidien,
                                                         bool ALibererAuRelachement, uint32_t ATailleMaxMo,
                                                         bool AAdministrable, const String& APrefixe)
    : TImplemente(ANom, AModeleFichier, AEnteteSupplementaire, AQuotidien, ALibererAuRelachement, ATailleMaxMo,
                  AAdministrable, APrefixe),
      FNomFournisseur(ANomFournisseur) {}

// ---------------------------------------------------------------------------

bool TTraceHttpCommun::EstInteresse(TEvenementHttp* AEvenement) {
  // Requests only: their headers and their body. Responses are not traced.
  const TypeGenreEvenementHttp g = AEvenement->GetGenre();
  return g == TypeGenreEvenementHttp::GEH_EnteteRequete || g == TypeGenreEvenementHttp::GEH_DonneesRequete;
}

void TTraceHttpCommun::Traiter(TEvenementHttp* AEvenement) {
  auto* evenement = dynamic_cast<TEvenementConnexion*>(AEvenement);
  TEchangeConnexionHttp* e = evenement ? evenement->GetConnexion() : nullptr;
  if (!e) return;
  // Reading the trace through the consultation pages is not traced.
  if (SameText(e->GetParametre(u"n"), u"Traces")) return;
  switch (AEvenement->GetGenre()) {
    case TypeGenreEvenementHttp::GEH_EnteteRequete: {
      Tracer(Format(u"%s (#%d), <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<",
                    {DetailJournalHttpCommun::HeureLongue(LocalMaintenant()), e->GetNumero()}));
      String ligne = e->GetNomVerbe() + u" " + e->GetUrlChemin();
      const String extra = e->GetUrlExtra();
      // Only a query string is traced, without its fragment. For "?pwd=abc&x=1#top" the "#" is at
      // 12, so the 11 characters from position 1 are masked and the line shows "?pwd=***&x=1".
      if (extra.size() > 1 && extra[0] == u'?') {
        const size_t diese = extra.find(u'#');
        ligne += u"?" + TMasqueSecretsTraceHttp::MasquerChampsFormulaire(
                            StringView(extra).substr(1, diese == String::npos ? String::npos : diese - 1));
      }
      Tracer(ligne + u" " + e->GetVersionHttp());
      // Headers are listed for POST alone. A secret header keeps its name and shows "***" as its
      // value.
      if (e->GetVerbe() == TypeVerbeHttp::HttpVerbPOST) {
        String entetes;
        for (const TypeEnteteRequeteHttp& h : e->GetEntetesRequete())
          entetes += h.Nom + u" : " + (TMasqueSecretsTraceHttp::EstEnteteSecret(h.Nom) ? String(u"***") : h.Valeur) +
                     u"\r\n";
        Tracer(entetes);
      }
      break;
    }
    case TypeGenreEvenementHttp::GEH_DonneesRequete: {
      auto* donnees = dynamic_cast<TReceptionDonneesRequeteHttp*>(AEvenement);
      if (!donnees) return;
      String texte;
      texte.reserve(donnees->GetDonnees().size() + 2);
      // One character per byte, with no decoding: a letter that takes two bytes in UTF-8 shows as
      // two dots. ASCII is unchanged, which is all the masking below needs to find names and
      // separators.
      for (uint8_t o : donnees->GetDonnees()) texte.push_back(o >= 128 ? u'.' : char16_t(o));
      const String type = AnsiLowerCase(e->GetEnteteRequeteParNom(u"Content-Type"));
      // Searched for rather than compared, because a charset or a boundary may follow the type.
      if (type.find(u"application/x-www-form-urlencoded") != String::npos)
        texte = TMasqueSecretsTraceHttp::MasquerChampsFormulaire(texte);
      else if (type.find(u"multipart/") != String::npos)
        texte = TMasqueSecretsTraceHttp::MasquerPartiesMultipart(texte);
      // Applied to each body whatever its declared type, after the masking proper to forms.
      Tracer(TMasqueSecretsTraceHttp::MasquerElementsXml(texte) + u"\r\n");
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------

bool TMasqueSecretsTraceHttp::EstEnteteSecret(StringView ANom) {
  // Whole names, compared without regard to case, unlike EstNomSecret, which looks for fragments.
  for (const char16_t* n : {u"Authorization", u"Proxy-Authorization", u"Cookie", u"Set-Cookie",
                            u"X-IdSessionAdministrateur"})
    if (SameText(ANom, n)) return true;
  return false;
}

bool TMasqueSecretsTraceHttp::EstNomSecret(StringView ANom) {
  // A fragment anywhere in the name is enough, so "newPassword" and "access_token" match. The
  // price is some masking too many: "shipping" contains "pin".
  const String nom = LowerCase(ANom);
  // A session id is as good as a password to whoever reads it.
  for (const char16_t* m : {u"motdepasse", u"password", u"pwd", u"secret", u"token", u"jeton", u"pin", u"idsession"})
    if (nom.find(m) != String::npos) return true;
  return false;
}

// Cuts at each "&" and replaces the values of secret names. "user=bob&pwd=x&" gives
// "user=bob&pwd=***&": the loop accepts debut equal to the size, so the empty last field is
// handled, and a separator is written only where one was read. An empty value stays empty, which
// shows that nothing was sent.
String TMasqueSecretsTraceHttp::MasquerChampsFormulaire(StringView ATexte) {
  String r;
  r.reserve(ATexte.size());
  size_t debut = 0;
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find(u'&', debut);
    if (fin == StringView::npos) fin = ATexte.size();
    const StringView champ = ATexte.substr(debut, fin - debut);
    const size_t egal = champ.find(u'=');
    // The name is decoded for the test only, so that an escaped letter does not hide it; the
    // output keeps it as received.
    if (egal != StringView::npos && egal + 1 < champ.size() &&
        EstNomSecret(DecoderUrlFormulaire(champ.substr(0, egal)))) {
      r.append(champ.substr(0, egal + 1));
      r += u"***";
    } else {
      r.append(champ);
    }
    if (fin < ATexte.size()) r.push_back(u'&');
    debut = fin + 1;
  }
  return r;
}

// Copies the text and replaces the contents of elements with a secret name, without a parser,
// since a traced body need not be well formed. For an element pwd opened at 0 and holding "xy",
// the tag ends at 4, contenu is 5 and fin is 7: characters 0 to 4 are copied, then "***", and
// copying resumes at 7 with the end tag.
String TMasqueSecretsTraceHttp::MasquerElementsXml(StringView ATexte) {
  using DetailJournalHttpCommun::CommencePar;
  using DetailJournalHttpCommun::EstBlancBaliseXml;
  String r;
  size_t copie = 0;  // what is before it is in r already
  size_t i = ATexte.find(u'<');
  while (i != StringView::npos && i + 1 < ATexte.size()) {
    const char16_t s = ATexte[i + 1];
    // End tags, instructions, comments and declarations have no contents of their own to mask.
    // Only their "<" is passed, so elements written inside a comment are still examined.
    if (s == u'/' || s == u'?' || s == u'!') {
      i = ATexte.find(u'<', i + 1);
      continue;
    }
    size_t f = i + 1;
    while (f < ATexte.size() && !EstBlancBaliseXml(ATexte[f]) && ATexte[f] != u'>' && ATexte[f] != u'/' && ATexte[f] != u'<')
      ++f;
    const StringView nom = ATexte.substr(i + 1, f - i - 1);
    // The end of the start tag, quoted values skipped.
    char16_t guillemet = 0;
    // A ">" inside a quoted attribute value does not end the tag, hence the tracking of the open
    // quote.
    while (f < ATexte.size() && (guillemet || ATexte[f] != u'>')) {
      if (guillemet) {
        if (ATexte[f] == guillemet) guillemet = 0;
      } else if (ATexte[f] == u'"' || ATexte[f] == u'\'') {
        guillemet = ATexte[f];
      }
      ++f;
    }
    if (f >= ATexte.size()) break;
    // The namespace prefix is left out of the test, so "secret:name" is judged on "name". The full
    // name is still needed to find the end tag.
    const size_t deuxPoints = nom.rfind(u':');
    const StringView nomLocal = deuxPoints == StringView::npos ? nom : nom.substr(deuxPoints + 1);
    if (nom.empty() || ATexte[f - 1] == u'/' || !EstNomSecret(nomLocal)) {
      i = ATexte.find(u'<', f);
      continue;
    }
    // The contents up to the element's end tag; all the rest when it has none.
    const size_t contenu = f + 1;
    size_t fin = contenu;
    // After the name only blanks and ">" are accepted, so the end tag of pwd2 is not taken for
    // that of pwd.
    for (;;) {
      fin = ATexte.find(u"</", fin);
      if (fin == StringView::npos) break;
      size_t k = fin + 2;
      if (CommencePar(ATexte, k, nom)) {
        k += nom.size();
        while (k < ATexte.size() && EstBlancBaliseXml(ATexte[k])) ++k;
        if (k < ATexte.size() && ATexte[k] == u'>') break;
      }
      fin += 2;
    }
    if (fin == StringView::npos) fin = ATexte.size();
    r.append(ATexte.substr(copie, contenu - copie));
    if (fin > contenu) r += u"***";
    copie = fin;
    // Resumes after the "<" of the end tag. Elements nested in the masked contents are skipped,
    // being gone from the output.
    i = ATexte.find(u'<', fin == ATexte.size() ? fin : fin + 1);
  }
  r.append(ATexte.substr(copie));
  return r;
}

// Finds each field name, then masks from the blank line that ends the part's headers to the next
// line break followed by two dashes. The boundary announced in Content-Type is not needed.
// Everything else is copied as received.
String TMasqueSecretsTraceHttp::MasquerPartiesMultipart(StringView ATexte) {
  String r;
  size_t copie = 0;
  size_t i = ATexte.find(u"name=\"");
  while (i != StringView::npos) {
    const size_t debutNom = i + 6;
    const size_t finNom = ATexte.find(u'"', debutNom);
    if (finNom == StringView::npos) break;
    // "filename=" names the file, not the field.
    const bool champ = i == 0 || ATexte[i - 1] == u' ' || ATexte[i - 1] == u';';
    if (champ && EstNomSecret(ATexte.substr(debutNom, finNom - debutNom))) {
      const size_t corps = ATexte.find(u"\r\n\r\n", finNom);
      if (corps == StringView::npos) break;
      const size_t debutValeur = corps + 4;
      size_t finValeur = ATexte.find(u"\r\n--", debutValeur);
      // With no boundary after it, the value runs to the end of the text and is masked whole.
      if (finValeur == StringView::npos) finValeur = ATexte.size();
      r.append(ATexte.substr(copie, debutValeur - copie));
      if (finValeur > debutValeur) r += u"***";
      copie = finValeur;
      // Resumes after the value, so a "name=" inside a masked value is not taken for a field.
      i = ATexte.find(u"name=\"", finValeur);
    } else {
      i = ATexte.find(u"name=\"", finNom);
    }
  }
  r.append(ATexte.substr(copie));
  return r;
}

} // namespace Quorlin
