/*
 * Loads, saves and copies the options of the report targets, each class extending the one above
 * it. LireProps and EcrireProps call the parent version first and then handle their own named
 * properties in the same node. Assign accepts any TOptionsCible but raises when the source is not
 * of the class it needs. Copying and saving do not cover the same fields: several settings pass
 * through Assign without being written to the properties.
 */
#include "ui/printing/OptionsCible.h"

#include "ui/printing/ProprietesOptions.h"

#include "foundation/SauvegardeurProprietes.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

QL_RESSOURCE(OptionsCible, RS_TranstypageInvalide_SS, u"Transtypage invalide : %s n'est pas un %s")

namespace {

// Uses the pointer form of dynamic_cast, which gives nullptr on a mismatch, so that the error
// raised is EInvalidCast with both class names. A source of a derived class is accepted.
template <class T> const T& SourceDeClasse(const TOptionsCible& ASource, const char16_t* ANomClasse) {
  if (const T* s = dynamic_cast<const T*>(&ASource)) return *s;
  throw EInvalidCast(Res(RS_TranstypageInvalide_SS), {String(u"TOptionsCible"), String(ANomClasse)});
}

// The node of the picture options: a sub-node "ImageHTML" when there is one.
TProprietes& NoeudImage(TProprietes& AProprietes) {
  TypeValeurProp v;
  if (AProprietes.TrouverValeur(u"ImageHTML", v) && v.TypeProp == TypeTypeProp::tvProprietes) return *v.VProprietes;
  return AProprietes;
}

} // namespace

// --- TOptionsCible

void TOptionsCible::LireProps(TProprietes& AProprietes) {
  AProprietes.Lier(u"UnDocumentParRessource", UnDocumentParRessource, TypeSensLiaison::sLire);
}

void TOptionsCible::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(u"UnDocumentParRessource", TypeValeurProp(UnDocumentParRessource));
}

// The margins and the alert settings are copied here, although EcrireProps does not save them.
void TOptionsCible::Assign(const TOptionsCible& ASource) {
  MargesNonImprimable.Assign(ASource.MargesNonImprimable);
  UnDocumentParRessource = ASource.UnDocumentParRessource;
  DeclencherAlerteCible = ASource.DeclencherAlerteCible;
  LimiteAlerteCible = ASource.LimiteAlerteCible;
}

// Ignored without notice while UnDocumentParRessource is set, so that flag must be cleared before
// a page limit is given. A limit stored earlier is not reset when the flag is set later.
void TOptionsCible::SetLimiteNumeroPremierePage(int32_t A) {
  if (!UnDocumentParRessource) FLimiteNumeroPremierePage = A;
}

void TOptionsCible::SetLimiteNumeroDernierePage(int32_t A) {
  if (!UnDocumentParRessource) FLimiteNumeroDernierePage = A;
}

// --- TOptionsCibleImprimante

TOptionsCibleImprimante::TOptionsCibleImprimante() { CalculerMargesNonImprimable(); }

void TOptionsCibleImprimante::LireProps(TProprietes& AProprietes) {
  TOptionsCible::LireProps(AProprietes);
  AProprietes.Lier(u"CopiesTriees", CopiesTriees, TypeSensLiaison::sLire);
  // The mask keeps the low 16 bits and the cast restores the sign, so a format saved as -1 becomes
  // 65535 and then -1 again.
  if (AProprietes.ProprieteExiste(u"FormatPapier"))
    FormatPapier = static_cast<int16_t>(AProprietes.GetAvecException(u"FormatPapier").EnInteger() & 0xFFFF);
  AProprietes.Lier(u"NoirEtBlanc", NoirEtBlanc, TypeSensLiaison::sLire);
  AProprietes.Lier(u"LisibiliteNoirEtBlanc", LisibiliteNoirEtBlanc, TypeSensLiaison::sLire);
}

void TOptionsCibleImprimante::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCible::EcrireProps(AProprietes);
  AProprietes.Ajouter(u"CopiesTriees", TypeValeurProp(CopiesTriees));
  AProprietes.Ajouter(u"FormatPapier", TypeValeurProp(int32_t(FormatPapier)));
  AProprietes.Ajouter(u"NoirEtBlanc", TypeValeurProp(NoirEtBlanc));
  AProprietes.Ajouter(u"LisibiliteNoirEtBlanc", TypeValeurProp(LisibiliteNoirEtBlanc));
}

void TOptionsCibleImprimante::Assign(const TOptionsCible& ASource) {
  // The class is checked before anything is copied, so a wrong source raises and leaves these
  // options unchanged.
  const auto& s = SourceDeClasse<TOptionsCibleImprimante>(ASource, u"TOptionsCibleImprimante");
  TOptionsCible::Assign(s);
  FFormatPapierDisponible.insert(FFormatPapierDisponible.end(), s.FFormatPapierDisponible.begin(),
                                 s.FFormatPapierDisponible.end());
  NbCopies = s.NbCopies;
  FormatPapier = s.FormatPapier;
  CopiesTriees = s.CopiesTriees;
  Qualite = s.Qualite;
  NoirEtBlanc = s.NoirEtBlanc;
}

// Right and bottom are taken from left and top, so those two must be set first. SetUnite does not
// convert, but all four values are written again here.
void TOptionsCibleImprimante::CalculerMargesNonImprimable() {
  MargesNonImprimable.SetUnite(TypeUniteImp::impCentimetre);
  MargesNonImprimable.SetGauche(0);
  MargesNonImprimable.SetHaut(0);
  // The physical offsets are the printer's; the printer target sets them
  // once it has one.  Without a default printer the sheet is printable to
  // its edges.
  MargesNonImprimable.SetDroite(MargesNonImprimable.Gauche());
  MargesNonImprimable.SetBas(MargesNonImprimable.Haut());
}

// --- TOptionsCibleImage

TOptionsCibleImage::TOptionsCibleImage() { FRenduImage.FormatDocument = TypeFormatDocument::impPersonnalise; }

void TOptionsCibleImage::LireProps(TProprietes& AProprietes) {
  TOptionsCible::LireProps(AProprietes);
  // The common options stay in the node received; only the picture options may come from the
  // sub-node.
  TProprietes& noeud = NoeudImage(AProprietes);
  LireEnumerationOptions(noeud, u"FormatDocument", FRenduImage.FormatDocument, 4);
  if (noeud.ProprieteExiste(u"TailleDocumentPersonnaliseX"))
    FRenduImage.SetTailleDocumentPersonnaliseX(noeud.GetAvecException(u"TailleDocumentPersonnaliseX").EnInteger());
  if (noeud.ProprieteExiste(u"TailleDocumentPersonnaliseY"))
    FRenduImage.SetTailleDocumentPersonnaliseY(noeud.GetAvecException(u"TailleDocumentPersonnaliseY").EnInteger());
  LireEnumerationOptions(noeud, u"UniteDocumentPersonnalise", FRenduImage.UniteDocumentPersonnalise, 2);
}

// Writes the picture options directly into the node, without a sub-node. NoeudImage falls back to
// the node itself, so LireProps finds them there when no "ImageHTML" sub-node exists.
void TOptionsCibleImage::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCible::EcrireProps(AProprietes);
  AProprietes.Ajouter(u"FormatDocument", TypeValeurProp(int32_t(FRenduImage.FormatDocument)));
  AProprietes.Ajouter(u"TailleDocumentPersonnaliseX", TypeValeurProp(FRenduImage.TailleDocumentPersonnaliseX()));
  AProprietes.Ajouter(u"TailleDocumentPersonnaliseY", TypeValeurProp(FRenduImage.TailleDocumentPersonnaliseY()));
  AProprietes.Ajouter(u"UniteDocumentPersonnalise", TypeValeurProp(int32_t(FRenduImage.UniteDocumentPersonnalise)));
}

// --- TOptionsCibleAvecProtectionPDF

void TOptionsCibleAvecProtectionPDF::LireProps(TProprietes& AProprietes) {
  TOptionsCibleImage::LireProps(AProprietes);
  AProprietes.Lier(u"PDFModifiable", PDFModifiable, TypeSensLiaison::sLire);
  AProprietes.Lier(u"PDFImprimable", PDFImprimable, TypeSensLiaison::sLire);
  AProprietes.Lier(u"PDFProtegeParMdp", PDFProtegeParMdp, TypeSensLiaison::sLire);
  // A password saved by an older version is not taken, and goes.
  AProprietes.Supprimer(u"PDFMdP", false);
  AProprietes.Lier(u"InclurePolices", InclurePolices, TypeSensLiaison::sLire);
}

// The flag for password protection is saved but the password is not, so options read back can have
// the flag set with no password restored from the properties.
void TOptionsCibleAvecProtectionPDF::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCibleImage::EcrireProps(AProprietes);
  AProprietes.Ajouter(u"PDFModifiable", TypeValeurProp(PDFModifiable));
  AProprietes.Ajouter(u"PDFImprimable", TypeValeurProp(PDFImprimable));
  AProprietes.Ajouter(u"PDFProtegeParMdp", TypeValeurProp(PDFProtegeParMdp));
  AProprietes.Ajouter(u"InclurePolices", TypeValeurProp(InclurePolices));
}

void TOptionsCibleAvecProtectionPDF::Assign(const TOptionsCible& ASource) {
  const auto& s = SourceDeClasse<TOptionsCibleAvecProtectionPDF>(ASource, u"TOptionsCibleAvecProtectionPDF");
  // Calls the root version directly, so the picture settings are not copied at this level;
  // TOptionsCiblePDF::Assign copies them itself.
  TOptionsCible::Assign(s);
  PDFModifiable = s.PDFModifiable;
  PDFImprimable = s.PDFImprimable;
  PDFProtegeParMdp = s.PDFProtegeParMdp;
  AutorisePDFImprimable = s.AutorisePDFImprimable;
  // The password does pass from one object to another in memory, unlike through the properties.
  PDFMotDePasse = s.PDFMotDePasse;
  InclurePolices = s.InclurePolices;
}

// --- TOptionsCiblePDF

TOptionsCiblePDF::TOptionsCiblePDF() {
  // The base constructor has already run and chosen the custom format, so this replaces it with
  // A4.
  RenduImage().FormatDocument = TypeFormatDocument::impA4;
  RenduImage().UniteDocumentPersonnalise = TypeUniteImageImp::imgMillimetre;
}

void TOptionsCiblePDF::LireProps(TProprietes& AProprietes) {
  TOptionsCibleAvecProtectionPDF::LireProps(AProprietes);
  AProprietes.Lier(u"OuvertureDossier", OuvertureDossier, TypeSensLiaison::sLire);
}

// Of the settings added by this class, only OuvertureDossier is saved; Repertoire and
// ConfirmationRepertoire pass through Assign alone.
void TOptionsCiblePDF::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCibleAvecProtectionPDF::EcrireProps(AProprietes);
  AProprietes.Ajouter(u"OuvertureDossier", TypeValeurProp(OuvertureDossier));
}

void TOptionsCiblePDF::Assign(const TOptionsCible& ASource) {
  const auto& s = SourceDeClasse<TOptionsCiblePDF>(ASource, u"TOptionsCiblePDF");
  TOptionsCibleAvecProtectionPDF::Assign(s);
  // Needed because the parent Assign leaves the picture settings out; without it the copy would
  // keep its own document format and size.
  RenduImage().Assign(s.RenduImage());
  Repertoire = s.Repertoire;
  UnDocumentParRessource = s.UnDocumentParRessource;
  OuvertureDossier = s.OuvertureDossier;
  ConfirmationRepertoire = s.ConfirmationRepertoire;
}

// --- TOptionsCibleMaileva

TOptionsCibleMaileva::TOptionsCibleMaileva() { RenduImage().FormatDocument = TypeFormatDocument::impA4; }

} // namespace Quorlin
