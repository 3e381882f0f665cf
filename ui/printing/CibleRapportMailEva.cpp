/*
 * Turns a report's documents into letters, has the user confirm them and passes the sending to a
 * descendant. Lancer fills in each recipient's postal fields, sorts the recipients by country into
 * FAcceptes or FRefus, and keeps the PDFs of the accepted ones in FCourriers before it calls
 * Envoyer. CreerCourriersEnvoyes later looks up the same recipients in FCourriers and FRefus to
 * build XML records or report refusals. It therefore depends on the lists of the current run, and
 * FCourriers survives Lancer only when Envoyer returned true.
 */
#include "ui/printing/CibleRapportMailEva.h"

#include "ui/printing/Document.h"
#include "ui/printing/ExceptionImpression.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"

#include "application/MessageSimple.h"
#include "foundation/Chaine.h"
#include "foundation/GenericsCommun.h"
#include "foundation/XMLUtils.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Format.h"
#include "platform/xml/DomXml.h"
#include "platform/xml/EchappementXml.h"

#include <algorithm>
#include <ctime>

namespace Quorlin {

namespace {

// The countries the postage serves, compared without case or accents.
constexpr const char16_t* KPaysMaileva[] = {u"FRANCE",     u"ANDORRE", u"MONACO",     u"GUADELOUPE", u"GUYANE FRANÇAISE",
                                            u"GUYANE",     u"RÉUNION", u"MARTINIQUE", u"MAYOTTE"};

// Applied to both the table entry and the given country, so "Réunion" and "RÉUNION" both become
// "REUNION" and match.
String FormePays(StringView APays) { return AnsiUpperCase(SupprimerAccents(APays)); }

// " " and the value, HTML-escaped, when there is one.
String PartieNom(const String& AValeur) { return AValeur.empty() ? String() : u" " + EchapperXml(AValeur); }

// The line goes into HTML messages, where runs of spaces show as one, so an empty field leaves no
// visible gap.
String LigneDestinataire(const TypeDestinataireMaileva& A) {
  return u"-" + PartieNom(A.Civ) + u" " + PartieNom(A.Nom) + u" " + PartieNom(A.Prenom);
}

// "dd/mm/yyyy hh:nn:ss:zzz" in local time.
String DateHeureEnvoi() {
  timespec maintenant{};
  clock_gettime(CLOCK_REALTIME, &maintenant);
  std::tm local{};
  localtime_r(&maintenant.tv_sec, &local);
  char texte[40];
  // tm_mon counts from 0 and tm_year from 1900, hence the additions. Nanoseconds are cut down to
  // milliseconds: 45678901 becomes 45, written "045".
  std::snprintf(texte, sizeof(texte), "%.2d/%.2d/%.4d %.2d:%.2d:%.2d:%.3d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(maintenant.tv_nsec / 1000000));
  return Utf8VersChaine(texte);
}

// Locale order approximated: letters without their accents first, then the
// exact text, case kept.
bool AvantDansLOrdreDesNoms(const String& A, const String& B) {
  // "Elan" and "Élan" tie without accents, so the exact text decides. Identical names give false
  // both ways, which the sort requires of its comparison.
  const int32_t c = CompareStr(SupprimerAccents(A), SupprimerAccents(B));
  return c != 0 ? c < 0 : CompareStr(A, B) < 0;
}

} // namespace

TCibleRapportMailEva::TCibleRapportMailEva(TRapport* ARapport)
    : TImplemente(ARapport), OptionsPDFMaileva(std::make_unique<TOptionsCiblePDF>()) {}

TCibleRapportMailEva::~TCibleRapportMailEva() = default;

std::unique_ptr<TOptionsCible> TCibleRapportMailEva::CreerOptions() { return std::make_unique<TOptionsCibleMaileva>(); }

// The qualified call goes straight to the image target's page size, past any override in the PDF
// target.
TSize TCibleRapportMailEva::GetTaillePageComplete() { return TCibleRapportImage::GetTaillePageComplete(); }

TOptionsCiblePDF* TCibleRapportMailEva::OptionsPDF() const { return OptionsPDFMaileva.get(); }

// Controler returns true to forbid, hence the negation. Without a check the sending is allowed.
// The value and text it fills in are dropped here, so Lancer stops without a message.
bool TCibleRapportMailEva::EnvoiPossible() {
  TRef<IControleEnvoiMaileva> controle = GetControleEnvoi();
  if (!controle) return true;
  int32_t valeur = 0;
  String texte;
  return !controle->Controler(valeur, texte);
}

TypeRefusEnvoiVersMaileva TCibleRapportMailEva::ControlerPays(const String& APays) {
  if (APays.empty()) return TypeRefusEnvoiVersMaileva::REM_Aucun;
  const String pays = FormePays(APays);
  for (const char16_t* p : KPaysMaileva)
    if (FormePays(p) == pays) return TypeRefusEnvoiVersMaileva::REM_Aucun;
  return TypeRefusEnvoiVersMaileva::REM_PaysNonCompatible;
}

// Refuses a second letter for an equal recipient, because CreerCourriersEnvoyes finds a letter by
// its recipient alone. The search runs before the insertion, so a refused duplicate leaves the
// list unchanged.
void TCibleRapportMailEva::AjouterCourrier(const TypeDestinataireImpressionCourrier& ADestinataire, String ATexte) {
  for (const auto& [d, t] : FCourriers)
    if (d.Equals(ADestinataire)) throw EListError(Res(CibleRapportMailEva_RS_DoublonsNonAutorises));
  FCourriers.emplace_back(ADestinataire, std::move(ATexte));
}

String TCibleRapportMailEva::TexteRefus() const {
  size_t nombre = 0;
  // The total covers every reason, while names are listed below only for the country reason, the
  // one refusal ControlerPays can give. A new reason would be counted but not detailed.
  for (const auto& [raison, liste] : FRefus) nombre += liste.size();
  if (nombre == 0) return {};
  String texte = nombre == 1 ? Res(RS_RefusUn) : Format(Res(RS_RefusPlusieurs), {int32_t(nombre)});
  texte += u"<br />";
  const auto pays = FRefus.find(TypeRefusEnvoiVersMaileva::REM_PaysNonCompatible);
  if (pays != FRefus.end() && !pays->second.empty()) {
    texte += Res(RS_PaysHorsAffranchissement) + u"<br />";
    for (const TypeDestinataireImpressionCourrier& d : pays->second)
      texte += LigneDestinataire(d.ChampsMaileva) + u" (" + EchapperXml(d.ChampsMaileva.Pays) + u")" + u"<br />";
  }
  return texte;
}

// The list is taken by value because it is sorted here; the caller's order does not change.
String TCibleRapportMailEva::GetChaineDestinatairesDejaEnvoyes(
    std::vector<TypeDestinataireImpressionCourrier> ADestinataires) {
  if (ADestinataires.empty()) return {};
  String texte = ADestinataires.size() == 1 ? Res(RS_DejaEnvoyeUn)
                                            : Format(Res(RS_DejaEnvoyesPlusieurs), {int32_t(ADestinataires.size())});
  texte += u"<br />";
  std::stable_sort(ADestinataires.begin(), ADestinataires.end(), [](const auto& A, const auto& B) {
    // First names are compared only when the last names are exactly equal.
    if (A.ChampsMaileva.Nom != B.ChampsMaileva.Nom) return AvantDansLOrdreDesNoms(A.ChampsMaileva.Nom, B.ChampsMaileva.Nom);
    return AvantDansLOrdreDesNoms(A.ChampsMaileva.Prenom, B.ChampsMaileva.Prenom);
  });
  for (const auto& d : ADestinataires) texte += LigneDestinataire(d.ChampsMaileva) + u"<br />";
  return texte;
}

bool TCibleRapportMailEva::Lancer() {
  const bool archive = Rapport->EstImpressionArchivee();
  // Cleared before the check, so a run that is not allowed leaves no refusals from the previous
  // one.
  FRefus.clear();
  if (!EnvoiPossible()) return false;
  Rapport->ValiderGenerationPage();
  PreparerExport(false);
  FCourriers.clear();
  MessageAucunCourrierMasque();
  bool resultat = false;
  // Runs on every exit from here on, exceptions included. It holds a reference to resultat and so
  // sees its final value: unless the sending succeeded, the letters and accepted recipients are
  // dropped. FRefus stays, so the refusals can still be read. The export is released in both
  // cases.
  struct TFin {
    TCibleRapportMailEva* Cible;
    bool& Resultat;
    ~TFin() {
      if (!Resultat) {
        Cible->FCourriers.clear();
        Cible->FAcceptes.clear();
      }
      Cible->LibererExport();
    }
  } fin{this, resultat};

  Rapport->InitProgression(Documents->NombrePagesTotal());
  Rapport->TitreInfoProgression(Res(RS_CreationFichiersEnCours) + u"...");
  FAcceptes.clear();
  int32_t pagesRefusees = 0;
  bool champsValides = true;
  for (int32_t i = 0; i < Documents->Count() && champsValides; ++i) {
    TDocument* document = Documents->Items(i);
    // Tested before front(), which is undefined on an empty vector.
    if (document->Destinataires.empty()) ErreurEtendue();
    // A copy: the postal fields filled in below do not reach the document's own recipient, only
    // the lists of this class.
    TypeDestinataireImpressionCourrier destinataire = document->Destinataires.front();
    try {
      destinataire.ChampsMaileva =
          Rapport->GetChampsIndividuMaileva(destinataire, Rapport->Options()->_CategorieImpression, true);
    } catch (const EExceptionImpression&) {
      // One recipient without usable fields ends the whole run, including letters already
      // accepted; the message comes after the loop.
      champsValides = false;
      break;
    }
    TypeDestinataireMaileva& champs = destinataire.ChampsMaileva;
    champs.EnCouleur = EnCouleur;
    champs.RectoVerso = RectoVerso;
    champs.PND = PND;
    champs.Affranchissement = Affranchissement;
    champs.AjusterAffranchissement = AjusterAffranchissement;
    champs.AvecReduction = false;
    // The first page alone decides the format, and a document without pages counts as portrait.
    champs.FormatPaysage = !document->Pages().IsEmpty() && document->Pages()[0].Orientation == poLandscape;
    // A document without an address frame gets a cover page, which counts as a page of the letter:
    // 3 pages without a frame give 4.
    champs.AjoutPageDeGarde = !document->AvecCadreAdresse;
    champs.NombrePages = uint32_t(document->Pages().Count() + (champs.AjoutPageDeGarde ? 1 : 0));
    // Checked before the rendering, so no PDF is made for a refused letter.
    const TypeRefusEnvoiVersMaileva raison = ControlerPays(champs.Pays);
    if (raison == TypeRefusEnvoiVersMaileva::REM_Aucun) {
      FAcceptes.push_back(destinataire);
      TBytes flux;
      GenererDocument(document, flux, {TypeOptionGenerationPDF::ogpEncodageHexadecimal});
      // Base64 is plain ASCII, so reading it as UTF-8 changes nothing.
      AjouterCourrier(destinataire, Utf8VersChaine(EncoderBase64(flux.data(), flux.size())));
    } else {
      FRefus[raison].push_back(destinataire);
      pagesRefusees += document->Pages().Count();
    }
  }

  // Archiving is required as well as valid fields; both failures share one message.
  if (!archive || !champsValides) {
    Rapport->MasquerProgression();
    AfficherMessageErreur(Res(RS_VerifierDestinataires), Res(RS_EchecEnvoi));
    return false;
  }
  // Reached with no documents at all or with all of them refused. The text names the refusals if
  // there are any, and a descendant can silence the message.
  if (FCourriers.empty()) {
    if (!MessageAucunCourrierMasque()) {
      Rapport->MasquerProgression();
      const String refus = TexteRefus();
      AfficherMessageErreur(refus.empty() ? Res(RS_AucunDestinataire) : refus + u"<br />", Res(RS_AucunCourrier));
    }
    return false;
  }
  // Cover pages are not in this figure: 10 pages of which 3 are refused give 7, whatever the
  // covers. The notice added below speaks of the extra pages.
  const int32_t pages = Rapport->NumeroDernierePage() - pagesRefusees;
  const String libelle = LibelleAffranchissementMaileva(Affranchissement);
  String message = (pages > 1 ? Format(Res(RS_EnvoiPages), {pages, libelle}) : Format(Res(RS_EnvoiUnePage), {libelle})) +
                   u"<br />";
  if (std::any_of(FAcceptes.begin(), FAcceptes.end(), [](const auto& d) {
        return d.ChampsMaileva.FormatPaysage || d.ChampsMaileva.AjoutPageDeGarde;
      }))
    message += Res(RS_AvisPaysage);
  if (!FRefus.empty()) message += u"<br />" + TexteRefus() + u"<br />";
  const auto dejaEnvoyes = GetDestinatairesDejaEnvoyes();
  if (!dejaEnvoyes.empty()) message += u"<br />" + GetChaineDestinatairesDejaEnvoyes(dejaEnvoyes) + u"<br />";
  message += u" " + Res(RS_ConfirmezEnvoi);
  // The progress display is hidden while the question is open and comes back only after a yes. Any
  // other answer leaves resultat false, so the prepared letters are discarded.
  Rapport->MasquerProgression();
  if (PoserQuestionOuiNon(message, Res(RS_EnvoiParMaileva)) != KReponseOui) return false;
  Rapport->AfficherProgression();
  // Stored before returning because the guard reads resultat; returning Envoyer's result directly
  // would clear the letters after a successful sending.
  resultat = Envoyer();
  return resultat;
}

void TCibleRapportMailEva::SaveToXMLNode(const TypeDestinataireMaileva& A, const TNoeudXml& AParent) {
  // The table points at the strings of A without copying them, so it is only valid during this
  // call. Its order is the order in which the elements are added.
  const std::pair<const char16_t*, const String*> textes[] = {
      {u"Civ", &A.Civ},           {u"Nom", &A.Nom},
      {u"Prenom", &A.Prenom},     {u"Civ2", &A.Civ2},
      {u"Nom2", &A.Nom2},         {u"Prenom2", &A.Prenom2},
      {u"NomEntite", &A.NomEntite}, {u"AdrLigne1", &A.AdresseLigne1},
      {u"AdrLigne2", &A.AdresseLigne2}, {u"AdrLigne3", &A.AdresseLigne3},
      {u"AdrLigne4", &A.AdresseLigne4}, {u"CP", &A.CodePostal},
      {u"Ville", &A.Ville}};
  for (const auto& [nom, valeur] : textes) TXMLUtils::AjouterNoeudTexte(AParent, nom, *valeur);
  // The country is the one text left out when empty, which ControlerPays accepts.
  if (!A.Pays.empty()) TXMLUtils::AjouterNoeudTexte(AParent, u"Pays", A.Pays);
  TXMLUtils::AjouterNoeudBool(AParent, u"Coul", A.EnCouleur);
  TXMLUtils::AjouterNoeudBool(AParent, u"Reduc", A.AvecReduction);
  TXMLUtils::AjouterNoeudBool(AParent, u"FPaysage", A.FormatPaysage);
  TXMLUtils::AjouterNoeudBool(AParent, u"RV", A.RectoVerso);
  TXMLUtils::AjouterNoeudBool(AParent, u"PND", A.PND);
  // Written as the number of the enum value, so renumbering the enum would change what the records
  // say.
  TXMLUtils::AjouterNoeudInt(AParent, u"Affranchissement", int32_t(A.Affranchissement));
  TXMLUtils::AjouterNoeudBool(AParent, u"AjusterAffranchissement", A.AjusterAffranchissement);
  TXMLUtils::AjouterNoeudBool(AParent, u"AjoutPageGarde", A.AjoutPageDeGarde);
  TXMLUtils::AjouterNoeudCard(AParent, u"NPages", A.NombrePages);
  TXMLUtils::AjouterNoeudTexte(AParent, u"Email", A.Email);
  TXMLUtils::AjouterNoeudBool(AParent, u"Destinataire2AAfficherEnPremier", A.Destinataire2AAfficherEnPremier);
}

// The PDF text is stored as received, so the caller must pass it already in base64, as Lancer
// keeps it in FCourriers.
TBytes TCibleRapportMailEva::CreerCourrierXML(const String& AIdentifiantPli, int32_t AIdentifiantLettre,
                                              const String& ANomLettre, const String& ADateHeure,
                                              const String& AUtilisateur, const TypeDestinataireMaileva& ADestinataire,
                                              const String& APDFBase64) {
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"ObjMaileva");
  document.DefinirDeclaration(u"1.0", u"UTF-8");
  TNoeudXml racine = document.Racine();
  racine.AffecterAttribut(u"Version", u"1.0");
  racine.AffecterAttribut(u"IDPliProduit", AIdentifiantPli);
  racine.AffecterAttribut(u"IDLettreEnvoyee", IntToStr(AIdentifiantLettre));
  racine.AffecterAttribut(u"NomLettre", ANomLettre);
  racine.AffecterAttribut(u"DateTimeEnvoi", ADateHeure);
  racine.AffecterAttribut(u"Utilisateur", AUtilisateur);
  SaveToXMLNode(ADestinataire, TXMLUtils::AjouterNoeudFils(racine, u"Destinataire"));
  TXMLUtils::AjouterNoeudTexte(racine, u"PDF", APDFBase64);
  return document.EnOctets();
}

// Each document ends in one of three ways: a record if its recipient is in FCourriers, a reported
// refusal if it is in FRefus, or nothing if it is in neither. The PDF bytes in AFlux serve only to
// obtain identifiers and the name; the recorded PDF is the one from FCourriers.
void TCibleRapportMailEva::CreerCourriersEnvoyes(const String& AUtilisateur, const TypeFluxCourriers& AFlux) {
  TypeCourriersEnvoyes courriers;
  for (const auto& [flux, document] : AFlux) {
    if (document->Destinataires.empty()) ErreurEtendue();
    const TypeDestinataireImpressionCourrier& destinataire = document->Destinataires.front();
    const std::pair<TypeDestinataireImpressionCourrier, String>* trouve = nullptr;
    for (const auto& c : FCourriers)
      if (c.first.Equals(destinataire)) trouve = &c;
    if (trouve) {
      // Taken from the stored letter, since the document's own recipient never received the fields
      // Lancer filled in.
      const TypeDestinataireMaileva& champs = trouve->first.ChampsMaileva;
      const String pli = GetIdentifiantPli(flux, champs);
      String nom = GetNomLettre(flux);
      // A letter without a name of its own takes the report's job name.
      if (nom.empty()) nom = Rapport->Options()->NomDuJob;
      const int32_t lettre = GetIdentifiantLettre(flux);
      // Letter identifiers must be unique. A duplicate throws before the final call, so no record
      // of this batch is stored.
      for (const auto& c : courriers)
        if (c.first == pli) throw EListError(Res(CibleRapportMailEva_RS_DoublonsNonAutorises));
      courriers.emplace_back(pli, CreerCourrierXML(pli, lettre, nom, DateHeureEnvoi(), AUtilisateur, champs,
                                                   trouve->second));
      continue;
    }
    const TypeDestinataireImpressionCourrier* refuse = nullptr;
    TypeRefusEnvoiVersMaileva raison{};
    for (const auto& [r, liste] : FRefus)
      for (const auto& d : liste)
        if (d.Equals(destinataire)) {
          refuse = &d;
          raison = r;
        }
    if (refuse) SignalerRefus(GetIdentifiantPli(flux, refuse->ChampsMaileva), raison);
  }
  // One call for the whole batch, made even when the list is empty.
  EnregistrerCourriersEnvoyes(courriers);
}

} // namespace Quorlin
