/*
 * Holds the text work of an HTTP connection: paths, dates, Accept-Encoding, multipart forms,
 * parameters and the wording of statuses. The public functions depend on their arguments and keep
 * nothing between calls, except RFC1123_Date, which shares a small table of recent texts between
 * threads under a mutex. The splitting and number helpers at the top serve the header and date
 * readers. Input that can't be read mostly gives false, an empty text or a default;
 * RFC1123_StrToDate throws instead, and its callers must expect it.
 */
#include "http/server/UtilitaireConnexionHttp.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

namespace Quorlin {

QL_RESSOURCE(UtilitaireConnexionHttp, RS_DateRfc1123Incorrecte_S, u"'%s' n'est pas une date correcte")

namespace detail_connexion_http {

// Three letters a name, without separators: name k starts at 3 * k. The writer of dates indexes
// these tables and the reader searches the months, so the spacing must stay.
constexpr char16_t NomsJours[] = u"MonTueWedThuFriSatSun";
constexpr char16_t NomsMois[] = u"JanFebMarAprMayJunJulAugSepOctNovDec";

// Takes in the control characters below the space as well, such as tab, CR and LF.
bool EstBlanc(char16_t c) { return c <= u' '; }

// The run time's delimited-text reading when not strict: white space also
// separates items, a part in double quotes is one item ("" inside it stands
// for one quote), a delimiter at the very end adds an empty item.
std::vector<String> DecouperDelimite(StringView ATexte, char16_t ADelimiteur, size_t AMax) {
  std::vector<String> r;
  size_t i = 0;
  const size_t n = ATexte.size();
  while (i < n && EstBlanc(ATexte[i])) ++i;
  // i advances on each turn, even for an empty item: in "a,,b" the second turn starts on a comma,
  // stores an empty text, and the step below passes over that comma. Once AMax items are read, the
  // rest of the text is dropped.
  while (i < n && r.size() < AMax) {
    String item;
    if (ATexte[i] == u'"') {
      ++i;
      // A quote that is never closed takes all the rest of the text.
      while (i < n) {
        if (ATexte[i] == u'"') {
          if (i + 1 < n && ATexte[i + 1] == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += ATexte[i++];
      }
    } else {
      const size_t debut = i;
      while (i < n && !EstBlanc(ATexte[i]) && ATexte[i] != ADelimiteur) ++i;
      item.assign(ATexte.substr(debut, i - debut));
    }
    r.push_back(std::move(item));
    while (i < n && EstBlanc(ATexte[i])) ++i;
    if (i < n && ATexte[i] == ADelimiteur) {
      // After a last delimiter i reaches n and the loop ends, so the empty item has to be added
      // here: "a," gives "a" and an empty text. AMax is tested again because the item just stored
      // may have filled the list.
      if (i + 1 == n && r.size() < AMax) r.emplace_back();
      ++i;
      while (i < n && EstBlanc(ATexte[i])) ++i;
    }
  }
  return r;
}

// A decimal number with "." as separator, the whole text; false otherwise.
bool LireDecimal(StringView ATexte, double& AValeur) {
  const std::string s = ChaineVersUtf8(ATexte);
  // strtod alone would also accept leading blanks, hexadecimal, "inf" and "nan"; the filter on
  // characters keeps them out.
  if (s.empty() || s.find_first_not_of("0123456789.+-eE") != std::string::npos) return false;
  char* fin = nullptr;
  const double v = std::strtod(s.c_str(), &fin);
  // "1-2" passes the filter, but strtod stops at the "-", so the end doesn't match. "1e999"
  // overflows to infinity. Both are refused, and AValeur keeps what it held.
  if (fin != s.c_str() + s.size() || !std::isfinite(v)) return false;
  AValeur = v;
  return true;
}

// Digits at 1-based positions; 0 when they are not all digits.
int LireNombre(StringView ATexte, size_t APosition, size_t ALongueur) {
  // Position 6 with length 2 reads the indexes 5 and 6. A text too short for the field gives 0
  // rather than a read past its end.
  if (APosition - 1 + ALongueur > ATexte.size()) return 0;
  int v = 0;
  for (size_t i = APosition - 1; i < APosition - 1 + ALongueur; ++i) {
    if (ATexte[i] < u'0' || ATexte[i] > u'9') return 0;
    v = v * 10 + (ATexte[i] - u'0');
  }
  return v;
}

bool CommenceParSansCasse(std::string_view ATexte, std::string_view APrefixe) {
  // The size is compared first because std::equal reads as many characters of ATexte as the prefix
  // has.
  return ATexte.size() >= APrefixe.size() &&
         std::equal(APrefixe.begin(), APrefixe.end(), ATexte.begin(), [](char a, char b) {
           // tolower is undefined for a negative char, which a byte from 0x80 up can be; hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// A status: its code, its reason phrase on the status line (the protocol's
// English), and the title and text of the page a browser shows for it (the
// administrator's French).
struct TStatutHttp {
  int32_t Code;
  const char16_t* Description;
  const char16_t* Titre;
  const char16_t* Message;
};

// Searched from start to end by StatutHttp, so the order is for the reader only. A code must
// appear once: a second entry would never be found.
constexpr TStatutHttp StatutsHttp[] = {
    {100, u"Continue", u"", u""},
    {101, u"Switching Protocols", u"", u""},
    {200, u"OK", u"", u""},
    {201, u"Created", u"", u""},
    {202, u"Accepted", u"", u""},
    {203, u"Non-Authoritative Information", u"", u""},
    {204, u"No Content", u"", u""},
    {205, u"Reset Content", u"", u""},
    {206, u"Partial Content", u"", u""},
    {300, u"Multiple Choices", u"Choix multiples", u"L'adresse demandée désigne plusieurs ressources."},
    {301, u"Moved Permanently", u"Déplacé définitivement",
     u"La ressource demandée a reçu une nouvelle adresse permanente."},
    {302, u"Moved Temporarily", u"Déplacé temporairement",
     u"La ressource demandée se trouve pour l'instant à une autre adresse."},
    {303, u"See Other", u"Voir ailleurs",
     u"La ressource demandée se trouve à une autre adresse (celle de l'en-tête Location), à obtenir par un GET."},
    {304, u"Not Modified", u"", u""},
    {305, u"Use Proxy", u"Passer par le proxy",
     u"La ressource demandée doit être obtenue par le proxy de l'en-tête Location."},
    {306, u"Switch Proxy", u"Changer de proxy", u"Changer de proxy."},
    {307, u"Temporary Redirect", u"Redirection temporaire", u"Redirection temporaire."},
    {400, u"Bad Request", u"Requête incorrecte",
     u"Le serveur n'a pas compris la requête : sa syntaxe est incorrecte."},
    {401, u"Unauthorized", u"Authentification requise", u"La requête demande une authentification."},
    {403, u"Forbidden", u"Accès interdit", u"Le serveur a compris la requête mais refuse d'y répondre."},
    {404, u"Not Found", u"Page introuvable", u"Le serveur n'a rien trouvé à l'adresse demandée."},
    {405, u"Method Not Allowed", u"Méthode non acceptée",
     u"La méthode de la requête n'est pas acceptée pour cette adresse (l'en-tête Allow donne celles qui le sont)."},
    {406, u"Not Acceptable", u"Format non acceptable",
     u"La ressource demandée existe, mais pas dans un format que le client accepte."},
    {407, u"Proxy Authentication Required", u"Authentification du proxy requise",
     u"Le proxy doit autoriser la requête avant de la transmettre."},
    {409, u"Conflict", u"Conflit",
     u"La requête est en conflit avec une autre requête ou avec la configuration du serveur."},
    {411, u"Length Required", u"Longueur requise",
     u"Le serveur n'accepte pas la requête sans en-tête Content-Length."},
    {412, u"Precondition Failed", u"Condition non remplie",
     u"Une condition des en-têtes If... de la requête n'est pas remplie."},
    {413, u"Request Entity Too Large", u"Requête trop grande",
     u"Le serveur ne traite pas la requête : son corps est trop grand."},
    {414, u"Request-URI Too Long", u"Adresse trop longue",
     u"Le serveur ne traite pas la requête : son adresse est trop longue."},
    {415, u"Unsupported Media Type", u"Format non pris en charge",
     u"Le serveur ne traite pas la requête : le format de son corps n'est pas pris en charge."},
    {416, u"Requested range unsatifiable", u"Plage non valide",
     u"Le serveur ne traite pas la requête : la plage demandée n'est pas valide."},
    {417, u"Expectation failed", u"Attente non satisfaite",
     u"Le serveur ne peut pas se comporter comme la requête l'attend."},
    {422, u"Unprocessable Entity", u"", u""},
    {451, u"Unavailable For Legal Reasons", u"Indisponible pour raisons légales",
     u"La ressource demandée n'est pas disponible pour des raisons légales."},
    {500, u"Internal Server Error", u"Erreur interne du serveur",
     u"Le serveur a rencontré une condition inattendue qui l'empêche de répondre à la requête."},
    {501, u"Not Implemented", u"Fonction non prise en charge",
     u"Le serveur ne prend pas en charge la fonction que demande la requête."},
    {503, u"Service Unavailable", u"Service indisponible",
     u"Le serveur ne peut pas répondre pour l'instant : il est surchargé ou en maintenance."},
    {504, u"Gateway Timeout", u"Délai dépassé",
     u"Le serveur, passerelle ou proxy, n'a pas reçu à temps la réponse du serveur qu'il interrogeait."},
    {505, u"HTTP Version not supported", u"Version HTTP non prise en charge",
     u"Le serveur ne prend pas en charge la version du protocole HTTP de la requête."},
};

const TStatutHttp* StatutHttp(int32_t ACode) {
  for (const TStatutHttp& s : StatutsHttp)
    if (s.Code == ACode) return &s;
  // The three public lookups turn this null into an empty text, so an unlisted code is no error.
  return nullptr;
}

} // namespace detail_connexion_http

using namespace detail_connexion_http;

bool TListeFormatsCompressionHttp::Contient(StringView ANomFormat) const {
  return std::any_of(FFormats.begin(), FFormats.end(),
                     [&](const auto& AFormat) { return SameText(AFormat->Nom(), ANomFormat); });
}

void TListeFormatsCompressionHttp::Inserer(size_t AIndex, const String& ANom, double APoids) {
  // An index past the end appends. The list owns its formats through unique pointers.
  FFormats.insert(FFormats.begin() + static_cast<ptrdiff_t>(std::min(AIndex, FFormats.size())),
                  std::make_unique<TFormatCompressionHttp>(ANom, APoids));
}

String TUtilitaireConnexionHttp::AbsolutisePath(StringView APath) {
  if (APath.empty() || APath == u"." || APath == u"..") return String();
  String p(APath);
  // The search for "/./" below can't see a "/." at the very end, so it is cut here: "/a/." becomes
  // "/a".
  if (p.size() > 2 && p.compare(p.size() - 2, 2, u"/.") == 0) p.resize(p.size() - 2);
  if (p == u"/" || p == u"/.") return u"/";
  // "/./" anywhere: drop the "/.".
  for (size_t i = p.find(u"/./"); i != String::npos; i = p.find(u"/./")) p.erase(i, 2);
  // A ".." segment (a whole segment only) takes the one before it with it; at
  // the root it only disappears.
  for (;;) {
    // Each turn removes the first ".." segment and searches again from the start, since the
    // removal shifts the text. The "." segments had to go before: in "/a/./../b" the ".." would
    // otherwise take the "." and leave "/a/b" instead of "/b".
    size_t pos = String::npos;
    for (size_t i = p.find(u"/.."); i != String::npos; i = p.find(u"/..", i + 1)) {
      // The segment must end right after the two dots, so "/..a" is an ordinary name and is passed
      // over.
      if (i + 3 == p.size() || p[i + 3] == u'/') {
        pos = i;
        break;
      }
    }
    if (pos == String::npos) break;
    const size_t precedent = pos == 0 ? String::npos : p.rfind(u'/', pos - 1);
    // In "/a/b/../c", pos is 4 and precedent is 2: five characters go from index 2, which leaves
    // "/a/c". At the root, "/../a" loses the three characters after its first slash and becomes
    // "/a". In the relative "a/../b", five characters go from the start, which leaves "b".
    if (precedent != String::npos) p.erase(precedent, pos + 3 - precedent);
    else if (pos == 0) p.erase(1, std::min<size_t>(3, p.size() - 1));
    else p.erase(0, std::min(pos + 4, p.size()));  // a relative path's first segment
  }
  // "/a/.." loses all its characters in the loop; the root stands for what is left.
  if (p.empty()) p = u"/";
  return p;
}

namespace detail_connexion_http {

String FormaterRfc1123(TDateTime ADate) {
  TSystemTime t;
  UtcMsVersSystemTime(t, DateTimeVersUtcMs(ADate, false));
  // wDayOfWeek counts from Sunday as 0 while NomsJours starts on Monday: Sunday gives (0 + 6) % 7
  // = 6, the last name.
  const size_t jour = (t.wDayOfWeek + 6u) % 7u;
  return String(NomsJours + 3 * jour, 3) + u", " +
         Format(u"%2.2d %s %4.4d %2.2d:%2.2d:%2.2d",
                {t.wDay, String(NomsMois + 3 * (t.wMonth - 1u), 3), t.wYear, t.wHour, t.wMinute, t.wSecond}) +
         u" GMT";
}

// The texts of the last dates written, by their local second: each response
// writes a few (Last-Modified, Expires), the same ones request after
// request, and each costs two time zone conversions.  A text is kept one
// second, as the zone's own rules are (a change of TZ is seen at once).
struct TDateRfc1123Memorisee {
  // The starting value matches no real date, so an unused entry isn't taken for a stored one.
  int64_t Seconde = INT64_MIN;
  // Kept apart from Tz because an unset TZ and an empty one don't mean the same zone.
  bool AvecTz = false;
  std::string Tz;
  std::chrono::steady_clock::time_point Echeance;
  String Texte;
};
constexpr size_t NbDatesRfc1123Memorisees = 16;
struct TDatesRfc1123Memorisees {
  std::mutex Verrou;
  TDateRfc1123Memorisee Dates[NbDatesRfc1123Memorisees];
};

} // namespace detail_connexion_http

String TUtilitaireConnexionHttp::RFC1123_Date(TDateTime ADate) {
  // The text shows whole seconds and zones are whole seconds apart from UTC:
  // the local second decides it.
  const int64_t ms = DateTimeVersUtcMs(ADate, true);
  // Rounds down on both sides of zero: -1 ms gives second -1 and -1001 ms gives -2. A plain
  // division would put -1 ms and 999 ms in the same second 0, and one would get the other's text.
  const int64_t seconde = ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
  const char* tz = std::getenv("TZ");
  const auto maintenant = std::chrono::steady_clock::now();
  // Never destroyed: a response may still be written while the process exits.
  static TDatesRfc1123Memorisees* memoire = new TDatesRfc1123Memorisees();
  // The slot is the second modulo 16, so two dates 16 seconds apart replace each other. The cast
  // keeps the index in range for negative seconds. Only the slot's address is taken here; its
  // fields are read and written under the lock.
  TDateRfc1123Memorisee& m = memoire->Dates[static_cast<uint64_t>(seconde) % NbDatesRfc1123Memorisees];
  {
    std::lock_guard<std::mutex> verrou(memoire->Verrou);
    if (m.Seconde == seconde && maintenant < m.Echeance && m.AvecTz == (tz != nullptr) && (!tz || m.Tz == tz))
      return m.Texte;
  }
  // Formatted without the lock, so a slow conversion holds up no other thread. Two threads may
  // both format the same date; the last one to store it wins, with no harm to either result.
  String texte = FormaterRfc1123(ADate);
  std::lock_guard<std::mutex> verrou(memoire->Verrou);
  m.Seconde = seconde;
  m.AvecTz = tz != nullptr;
  m.Tz = tz ? tz : "";
  m.Echeance = maintenant + std::chrono::seconds(1);
  m.Texte = texte;
  return texte;
}

TDateTime TUtilitaireConnexionHttp::RFC1123_StrToDate(StringView ADate) {
  TSystemTime t;
  // Positions count from 1, as in "Sun, 06 Nov 1994 08:49:37 GMT": day at 6, month at 9, year at
  // 13, then the time at 18, 21 and 24. The name of the day isn't read.
  t.wDay = static_cast<uint16_t>(LireNombre(ADate, 6, 2));
  const StringView mois = ADate.size() >= 11 ? ADate.substr(8, 3) : StringView();
  const size_t m = mois.size() == 3 ? StringView(NomsMois).find(mois) : StringView::npos;
  // The match must fall on the start of a name: "Feb" is found at 3 and gives month 2, while "anF"
  // is found at 1 and gives 0, which the check below refuses. Case counts.
  t.wMonth = static_cast<uint16_t>(m != StringView::npos && m % 3 == 0 ? m / 3 + 1 : 0);
  t.wYear = static_cast<uint16_t>(LireNombre(ADate, 13, 4));
  t.wHour = static_cast<uint16_t>(LireNombre(ADate, 18, 2));
  t.wMinute = static_cast<uint16_t>(LireNombre(ADate, 21, 2));
  t.wSecond = static_cast<uint16_t>(LireNombre(ADate, 24, 2));
  static constexpr uint8_t JoursParMois[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissextile = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
  // The month is tested before it indexes JoursParMois, where 0 would read before the table. The
  // table grants February 29 days, and the leap year test then takes the 29th back: 2000 has one,
  // 1900 doesn't.
  if (t.wYear < 1601 || t.wMonth == 0 || t.wDay == 0 || t.wDay > JoursParMois[t.wMonth - 1] ||
      (t.wMonth == 2 && t.wDay == 29 && !bissextile) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59)
    throw EConvertError(Format(Res(RS_DateRfc1123Incorrecte_S), {String(ADate)}));
  const int64_t ms = SystemTimeVersUtcMs(t);
  // The same false flag as in FormaterRfc1123, so that a date written there and read back here
  // means the same moment.
  if (ADate.find(u"GMT") != StringView::npos) return UtcMsVersDateTime(ms, false);
  return UtcMsVersDateTime(ms, true);  // the fields as they stand
}

bool TUtilitaireConnexionHttp::ExtraireDonneeFormulaireMultiPartie(StringView ANomArg, StringView AFrontiereRequete,
                                                                   const TBytes& ABuffer, String& ANomFichier,
                                                                   TBytes& AValeur) {
  // Cleared first, so a field that isn't found leaves nothing from an earlier call in the results.
  ANomFichier.clear();
  AValeur.clear();
  // One character per byte.
  const std::string_view corps(reinterpret_cast<const char*>(ABuffer.data()), ABuffer.size());
  std::string frontiere, nom;
  for (char16_t c : AFrontiereRequete) frontiere += static_cast<char>(c);
  for (char16_t c : ANomArg) nom += static_cast<char>(c);
  const std::string debutPartie = "--" + frontiere + "\r\n";
  // The CRLF before a boundary belongs to the boundary, not to the value. Nothing is asked after
  // it, so the closing boundary with its final "--" ends a value too.
  const std::string finPartie = "\r\n--" + frontiere;
  // The leading space matters: without it, the search for the name would also match inside
  // filename=".
  const std::string_view marqueNom = " name=\"", marqueFichier = " filename=\"";

  // Each turn reads one part's headers. If the field isn't there, the search for the next boundary
  // goes on from the start of that part's content.
  for (size_t partie = corps.find(debutPartie); partie != std::string_view::npos;
       partie = corps.find(debutPartie, partie)) {
    size_t p = partie + debutPartie.size();
    for (;;) {
      const size_t fin = corps.find("\r\n", p);
      // Headers that are cut off before the field is found end the whole search.
      if (fin == std::string_view::npos) return false;
      const std::string_view ligne = corps.substr(p, fin - p);
      p = fin + 2;
      if (ligne.empty()) break;  // end of this part's headers: not the field
      if (!CommenceParSansCasse(ligne, "Content-Disposition:")) continue;
      const size_t n = ligne.find(marqueNom);
      if (n == std::string_view::npos || !CommenceParSansCasse(ligne.substr(n + marqueNom.size()), nom)) continue;
      if (const size_t f = ligne.find(marqueFichier); f != std::string_view::npos) {
        // The name runs up to the next quote, or to the end of the line if there is none.
        const size_t debut = f + marqueFichier.size();
        const size_t guillemet = ligne.find('"', debut);
        ANomFichier = Utf8VersChaine(ligne.substr(debut, guillemet == std::string_view::npos ? ligne.npos
                                                                                             : guillemet - debut));
      }
      // The remaining headers, up to the empty line.
      for (;;) {
        const size_t f = corps.find("\r\n", p);
        if (f == std::string_view::npos) return true;
        const bool vide = f == p;
        p = f + 2;
        if (vide) break;
      }
      // p is now the first byte of the content. It is copied byte for byte, with no decoding; if
      // no boundary follows, the value stays empty though the field was found.
      const size_t finValeur = corps.find(finPartie, p);
      if (finValeur != std::string_view::npos) AValeur.assign(ABuffer.begin() + p, ABuffer.begin() + finValeur);
      return true;
    }
    partie = p;
  }
  return false;
}

std::unique_ptr<TListeFormatsCompressionHttp>
TUtilitaireConnexionHttp::GetFormatsCompressionAcceptes(StringView ARequestAcceptEncoding) {
  auto r = std::make_unique<TListeFormatsCompressionHttp>();
  // Stays the smallest weight above zero; formats refused with a weight of 0 don't count.
  double plusPetit = 1;
  bool identite = false;
  // MaxFormatsCompression bounds the number of items read, whatever the length of the header.
  for (const String& item : DecouperDelimite(Trim(ARequestAcceptEncoding), u',', MaxFormatsCompression)) {
    if (item.empty()) continue;
    const std::vector<String> morceaux = DecouperDelimite(item, u';', MaxFormatsCompression);
    if (morceaux.empty()) continue;
    const String nom = Trim(morceaux[0]);
    double poids = 1;
    if (morceaux.size() == 2) {
      const std::vector<String> q = DecouperDelimite(morceaux[1], u'=', 3);
      // A weight that can't be read counts as 1, as if none had been given.
      if (q.size() == 2 && SameText(Trim(q[0]), u"q") && !LireDecimal(q[1], poids)) poids = 1;
    }
    // Keeps the list in falling order of weight. Because of >=, a format goes after those of equal
    // weight, so the header's own order decides between them.
    size_t place = 0;
    while (place < r->Count() && (*r)[place].Poids() >= poids) ++place;
    r->Inserer(place, nom, poids);
    if (poids > 0 && poids < plusPetit) plusPetit = poids;
    if (SameText(nom, u"identity") || nom == u"*") identite = true;
  }
  // If neither identity nor "*" was named, identity is added below each accepted format but above
  // the refused ones. "gzip;q=0,br" gives br at 1, identity at 0.5, then gzip at 0. An empty
  // header gives identity alone.
  if (!identite) {
    size_t place = 0;
    while (place < r->Count() && (*r)[place].Poids() >= plusPetit / 2) ++place;
    r->Inserer(place, u"identity", plusPetit / 2);
  }
  return r;
}

bool TUtilitaireConnexionHttp::ExtraireParametreHttp(StringView AParametres, StringView ANomParametre,
                                                     String& AValeurParametre) {
  AValeurParametre.clear();
  if (AParametres.empty()) return false;
  size_t debut = 0;
  // debut may equal the size, after a last "&" for example: substr is still valid there and gives
  // an empty item.
  while (debut <= AParametres.size()) {
    size_t fin = AParametres.find(u'&', debut);
    if (fin == StringView::npos) fin = AParametres.size();
    const StringView item = AParametres.substr(debut, fin - debut);
    const size_t egal = item.find(u'=');
    // Without "=", egal is npos and the whole item is the name, with an empty value. The
    // comparison ignores case and the first match wins: in "a=1&B=2", "b" gives "2".
    if (SameText(item.substr(0, egal), ANomParametre)) {
      // The value is returned as it stands in the text, still URL-encoded; decoding is up to the
      // caller.
      AValeurParametre = egal == StringView::npos ? String() : String(item.substr(egal + 1));
      return true;
    }
    debut = fin + 1;
  }
  return false;
}

String TUtilitaireConnexionHttp::DescriptionStatut(int32_t AStatut) {
  const TStatutHttp* s = StatutHttp(AStatut);
  return s ? String(s->Description) : String();
}

String TUtilitaireConnexionHttp::MessageStatut(int32_t AStatut) {
  const TStatutHttp* s = StatutHttp(AStatut);
  return s ? String(s->Message) : String();
}

String TUtilitaireConnexionHttp::TitreStatut(int32_t AStatut) {
  const TStatutHttp* s = StatutHttp(AStatut);
  return s ? String(s->Titre) : String();
}

} // namespace Quorlin
