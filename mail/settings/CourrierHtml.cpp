/*
 * Checks mail addresses, splits typed address lists into name and address pairs, and produces the
 * full MIME text of an HTML mail. The mail is a tree of TObjetMime nodes: a mixed root, a related
 * body inside it, and the HTML section as a leaf. EntetesEtContenu checks and encodes the headers,
 * then EnChaine walks the tree and writes it. A node that holds a single section and may be
 * reduced gives its place to that section, so a mail with nothing attached comes out as plain
 * text/html. The HTML is held as ASCII with entities, as its us-ascii and 7bit headers require.
 */
#include "mail/settings/CourrierHtml.h"

#include "foundation/EntitesSgml.h"
#include "mail/smtp/EncodageEnteteMime.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <ctime>

namespace Quorlin {

namespace detail_courrier_html {

// Space and U+0009 to U+000D only; other Unicode blanks, such as the no-break space, do not count.
bool EstBlancMotif(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Splits at the dots and wants at least AMinimum pieces. With 2, "x.fr" passes and "localhost"
// fails.
bool AtomesCorrects(StringView ATexte, size_t AMinimum) {
  size_t nombre = 0, debut = 0;
  for (;;) {
    const size_t point = ATexte.find(u'.', debut);
    const StringView atome = ATexte.substr(debut, point == StringView::npos ? StringView::npos : point - debut);
    // Catches an empty text, a dot at either end and two dots in a row.
    if (atome.empty()) return false;
    for (char16_t c : atome)
      if (EstBlancMotif(c) || c == u'@') return false;
    ++nombre;
    if (point == StringView::npos) break;
    debut = point + 1;
  }
  return nombre >= AMinimum;
}

// A line break in a value would end its header and let the rest pass for another one. The message
// quotes only what comes before the break.
void VerifierValeurEntete(const String& AValeur) {
  if (AValeur.find_first_of(u"\r\n") != String::npos)
    throw Exception(Res(RS_ValeurEnteteAvecFinDeLigne_S), {AValeur.substr(0, AValeur.find_first_of(u"\r\n"))});
}

// Only the display name takes encoded words: an address is written as it
// travels, in ASCII when it has an ASCII form, else as written (RFC 6532),
// which only a server offering SMTPUTF8 takes (the client refuses it
// elsewhere).
String AdresseEntete(const String& AAdresse) {
  VerifierValeurEntete(AAdresse);
  String ascii;
  return AdresseEMailEnAscii(AAdresse, ascii) ? ascii : AAdresse;
}

// Both parts are checked before anything is built. Only the quoted name is encoded; with an empty
// name the address stands alone, without brackets.
String NomEtAdresseEncode(const TypeNomEtAdresseEMail& APaire) {
  VerifierValeurEntete(APaire.Nom);
  const String adresse = AdresseEntete(APaire.Adresse);
  if (APaire.Nom.empty()) return adresse;
  return TEncodageEnteteMime::EncoderEntete(u"\"" + APaire.Nom + u"\"", true) + u" <" + adresse + u">";
}

void AjouterDestinatairesEntete(std::vector<String>& AEntetes, const char16_t* ANom,
                                const TypeNomsEtAdressesEMail& AListe) {
  for (size_t i = 0; i < AListe.size(); ++i) {
    const String texte = NomEtAdresseEncode(AListe[i]) + (i + 1 < AListe.size() ? u"," : u"");
    AEntetes.push_back(i == 0 ? String(ANom) + u": " + texte : u"\t" + texte);
  }
}

} // namespace detail_courrier_html

using namespace detail_courrier_html;

// Cuts at the first at sign; a second one lands in the domain, where AtomesCorrects refuses it.
// The domain needs two pieces, so "a@localhost" is not accepted.
bool TOutilsAdresseMail::EstCorrectementFormee(const String& AAdresseMail) {
  const size_t arobase = AAdresseMail.find(u'@');
  if (arobase == String::npos) return false;
  const StringView texte(AAdresseMail);
  return AtomesCorrects(texte.substr(0, arobase), 1) && AtomesCorrects(texte.substr(arobase + 1), 2);
}

bool TOutilsAdresseMail::SontCorrectementFormees(const String& AAdresseMail) {
  if (AAdresseMail.empty()) return true;
  size_t debut = 0;
  for (;;) {
    const size_t fin = AAdresseMail.find(u';', debut);
    if (!EstCorrectementFormee(Trim(AAdresseMail.substr(debut, fin == String::npos ? String::npos : fin - debut))))
      return false;
    // A separator at the very end closes the list: no empty piece after it.
    if (fin == String::npos || fin + 1 == AAdresseMail.size()) return true;
    debut = fin + 1;
  }
}

bool TOutilsAdresseMail::EstUtilisable(const String& AAdresseMail) {
  return !AAdresseMail.empty() && EstCorrectementFormee(AAdresseMail);
}

TObjetMime::TObjetMime(const String& ATypeMedia, const String& ACodage) {
  FEntetes.push_back(u"Content-Type: " + ATypeMedia);
  // Multipart nodes pass an empty encoding and get no such header.
  if (!ACodage.empty()) FEntetes.push_back(u"Content-Transfer-Encoding: " + ACodage);
}

// The node belongs to this object. The returned pointer stays valid when more sections are added,
// since the vector moves only the owning pointers.
TObjetMime* TObjetMime::AjouterSection(const String& ATypeMedia, const String& ACodage) {
  FSections.push_back(std::make_unique<TObjetMime>(ATypeMedia, ACodage));
  return FSections.back().get();
}

String TObjetMime::EnChaine(const std::vector<String>& AEntetesSuplementaires, bool AConteneur,
                            const std::vector<String>& AEntetesEncodees) const {
  // The headers and AConteneur go along to the section, which thus becomes the outermost part and
  // carries MIME-Version and the addresses itself.
  if (FSections.size() == 1 && FReduireSiUneSeuleSection)
    return FSections.front()->EnChaine(AEntetesSuplementaires, AConteneur, AEntetesEncodees);
  String resultat;
  auto ecrire = [&resultat](String ligne) {
    // Parameters go on lines of their own, except after a blank.
    size_t depart = 0;
    // "Content-Type: multipart/mixed; boundary=..." gives a first line ending in the semicolon,
    // then a tab and the parameter. The loop starts over on that second line, so several
    // parameters each get their own.
    for (;;) {
      const size_t p = ligne.find(u"; ", depart);
      if (p == String::npos) break;
      // With a blank before the semicolon the text is left whole and the search resumes after it.
      if (p >= 2 && ligne[p - 1] == u' ') {
        depart = p + 2;
        continue;
      }
      resultat += TEncodageEnteteMime::EncoderEntete(ligne.substr(0, p + 1), false) + u"\r\n";
      ligne = u"\t" + ligne.substr(p + 2);
      depart = 0;
    }
    resultat += TEncodageEnteteMime::EncoderEntete(ligne, false) + u"\r\n";
  };
  if (AConteneur) ecrire(u"MIME-Version: 1.0");
  for (const String& l : FEntetes) ecrire(l);
  // Already encoded and folded by EntetesEtContenu, so they skip the lambda, which would encode
  // and cut them a second time.
  for (const String& l : AEntetesEncodees) resultat += l + u"\r\n";
  for (const String& l : AEntetesSuplementaires) ecrire(l);
  // The empty line separates headers from content. A leaf ends here; its content loses the blanks
  // at both ends.
  if (FSections.empty()) return resultat + u"\r\n" + Trim(FContenu) + u"\r\n";
  if (AConteneur) resultat += u"\r\nThis is a multi-part message in MIME format.\r\n";
  // Nested sections get neither the mail's headers nor MIME-Version, which belong to the outermost
  // part alone.
  for (const auto& s : FSections) resultat += u"\r\n--" + FSeparateur + u"\r\n" + s->EnChaine({}, false);
  return resultat + u"\r\n--" + FSeparateur + u"--\r\n";
}

TCourrierHtml::TCourrierHtml(const String& ASeparateur)
    : TObjetMime(Format(u"multipart/mixed; boundary=\"%s\"", {ASeparateur}), u"") {
  // Must be the text given as boundary in the Content-Type above, since EnChaine writes the
  // delimiters from this field. The same holds for the body's separator below.
  FSeparateur = ASeparateur;
  FReduireSiUneSeuleSection = true;
  const String separateurCorps = ASeparateur + u"_Corps";
  TObjetMime* corps =
      AjouterSection(Format(u"multipart/related; type=\"%0:s\"; boundary=\"%1:s\"", {String(u"text/html"), separateurCorps}), u"");
  corps->FSeparateur = separateurCorps;
  corps->FReduireSiUneSeuleSection = true;
  // Declaring 7bit is correct only as long as the content goes through SetContenuHtml, which
  // leaves nothing outside ASCII.
  corps->AjouterSection(u"text/html; charset=\"us-ascii\"", u"7bit");
}

void TCourrierHtml::AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& ANomEtAdresse,
                                              TypeGenreDestinataireEMail AGenre) {
  AjouterDestinatairesDeGenre({ANomEtAdresse}, AGenre);
}

void TCourrierHtml::AjouterDestinatairesDeGenre(const TypeNomsEtAdressesEMail& ANomsEtAdresses,
                                               TypeGenreDestinataireEMail AGenre) {
  TypeNomsEtAdressesEMail& liste = DestinatairesDeGenre(FDestinataires, AGenre);
  liste.insert(liste.end(), ANomsEtAdresses.begin(), ANomsEtAdresses.end());
}

// Reads the text one character at a time. Quoted text is skipped along with any separator inside
// it; outside quotes a comma, slash or semicolon ends an address. On failure the output list is
// empty, never half filled.
bool TCourrierHtml::TryConstruireNomsEtAdressesEMail(const String& APrenom, const String& ANom, const String& AEmail,
                                                     TypeNomsEtAdressesEMail& ANomsEtAdresses) {
  ANomsEtAdresses.clear();
  const String prenom = Trim(APrenom), nom = Trim(ANom);
  // One name alone is used as it is, without a stray space, and every address found gets the same
  // display name.
  const String affiche = !prenom.empty() && !nom.empty() ? prenom + u" " + nom : prenom.empty() ? nom : prenom;
  TypeNomsEtAdressesEMail resultat;
  String tampon;
  bool guillemets = false, chevrons = false;
  auto ajouter = [&](const String& AAdresse) {
    if (AAdresse.empty()) return true;
    if (!TOutilsAdresseMail::EstCorrectementFormee(AAdresse)) return false;
    resultat.push_back(TypeNomEtAdresseEMail::Create(affiche, AAdresse));
    return true;
  };
  for (char16_t c : AEmail) {
    if (c == u'"') {
      if (chevrons) return false;
      guillemets = !guillemets;
    } else if (guillemets) {
      continue;
    } else if (c == u',' || c == u'/' || c == u';') {
      if (chevrons || !ajouter(Trim(tampon))) return false;
      tampon.clear();
    } else if (c == u'<') {
      if (chevrons) return false;
      chevrons = true;
    } else if (c == u'>') {
      if (!chevrons || tampon.empty() || !ajouter(tampon)) return false;
      tampon.clear();
      chevrons = false;
    } else {
      tampon += c;
    }
  }
  // The last address has no separator after it and is added here. A quote or bracket still open
  // makes the whole text invalid.
  if (guillemets || chevrons || !ajouter(Trim(tampon))) return false;
  ANomsEtAdresses = std::move(resultat);
  return true;
}

// An empty AEmail is not an error: it returns an empty list.
TypeNomsEtAdressesEMail TCourrierHtml::ConstruireNomsEtAdressesEMail(const String& APrenom, const String& ANom,
                                                                     const String& AEmail) {
  TypeNomsEtAdressesEMail r;
  if (!TryConstruireNomsEtAdressesEMail(APrenom, ANom, AEmail, r)) throw Exception(Res(RS_AdresseMalFormee_S), {AEmail});
  return r;
}

String TCourrierHtml::GetDateRfc822() {
  // Fixed English names, as the mail format demands, so the result doesn't depend on the process
  // locale. The order follows tm_wday, where 0 is Sunday, and tm_mon, where 0 is January.
  static const char16_t* const Jours[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  static const char16_t* const Mois[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  String r = Format(u"%0:s, %1:.2d %2:s %3:.4d %4:.2d:%5:.2d:%6:.2d",
                    {String(Jours[local.tm_wday]), local.tm_mday, String(Mois[local.tm_mon]), local.tm_year + 1900,
                     local.tm_hour, local.tm_min, local.tm_sec});
  const long decalage = local.tm_gmtoff / 60;  // minutes east of UTC
  // The sign is written apart because both the quotient and the remainder of a negative number
  // would carry one. An offset of -12600 s is -210 minutes, so 210 gives 3 and 30, written -0330.
  const long absolu = decalage < 0 ? -decalage : decalage;
  r += decalage >= 0 ? u" +" : u" -";
  return r + Format(u"%0:.2d%1:.2d", {int32_t(absolu / 60), int32_t(absolu % 60)});
}

// Leaves body and html open for the caller to continue. The subject is escaped so that a "<" in it
// cannot open a tag.
String TCourrierHtml::DebutHTML(const String& AObjet) {
  return Format(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n  <head>\r\n"
                u"    <meta http-equiv=\"Content-Type\"\r\n          content=\"text/html; charset=us-ascii\">\r\n"
                u"    <title>%s</title>\r\n  </head>\r\n  <body>\r\n",
                {EchapperXml(AObjet)});
}

String TCourrierHtml::GetContenuHtml() const { return RemplacerEntites(SectionHtml()->FContenu, EntitesHtml(), false); }

void TCourrierHtml::SetContenuHtml(const String& AValeur) {
  // Characters that ASCII lacks become HTML entities, which GetContenuHtml turns back into
  // characters.
  SectionHtml()->FContenu = EncoderEntitesHorsEncodage(AValeur, TEncoding::ASCII(), EntitesHtml());
}

String TCourrierHtml::EntetesEtContenu(const TypeInfoExpediteurSmtp& AInfoExpediteur) const {
  // Checked on the raw values, before encoding and folding add line breaks of their own. Names and
  // addresses of the sender and recipients are checked in NomEtAdresseEncode instead.
  for (const String& v : {AInfoExpediteur.AdresseReponse, FDeLaPartDe, FObjet, FDateRfc822, FNomMailer, FIdentifiant})
    VerifierValeurEntete(v);
  for (const String& v : FEntetesSup) VerifierValeurEntete(v);
  // The address headers come encoded as they must be; the others are
  // encoded line by line.
  std::vector<String> adresses;
  adresses.push_back(u"From: " + NomEtAdresseEncode(AInfoExpediteur.NomEtAdresse));
  if (!AInfoExpediteur.AdresseReponse.empty()) adresses.push_back(u"Reply-To: " + AdresseEntete(AInfoExpediteur.AdresseReponse));
  // Held as one text and not as a pair, so the whole line is encoded here.
  if (!FDeLaPartDe.empty()) adresses.push_back(TEncodageEnteteMime::EncoderEntete(u"Sender: " + FDeLaPartDe, false));
  AjouterDestinatairesEntete(adresses, u"TO", DestinatairesDeGenre(FDestinataires, TypeGenreDestinataireEMail::gdeDirect));
  AjouterDestinatairesEntete(adresses, u"CC", DestinatairesDeGenre(FDestinataires, TypeGenreDestinataireEMail::gdeEnCopie));
  std::vector<String> entetes;
  entetes.push_back(u"Subject: " + FObjet);
  entetes.push_back(u"Date: " + FDateRfc822);
  entetes.push_back(u"X-Mailer: " + FNomMailer);
  entetes.push_back(u"Message-ID: <" + FIdentifiant + u">");
  entetes.insert(entetes.end(), FEntetesSup.begin(), FEntetesSup.end());
  // The first list is still raw and is encoded and folded by EnChaine; the addresses are written
  // as they stand.
  return EnChaine(entetes, true, adresses);
}

} // namespace Quorlin
