/*
 * Checks that the print option objects keep their settings when written to a property tree, read
 * back, copied or given out-of-range values. Two templates do the common work: from a factory that
 * makes fresh objects, they run EcrireProps and LireProps and compare the resulting trees as lists
 * of text lines, path and value, made by Feuilles and Texte. The remaining tests build small trees
 * by hand or set fields directly, then check what the objects hold afterwards. Expected defaults
 * and bounds appear here as literal numbers, so a change to either in the option classes must be
 * repeated here.
 */
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsImprimable.h"
#include "ui/printing/OptionsRapport.h"

#include "foundation/SauvegardeurProprietes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace QuorlinTest::OptionsImpressionTest {

using namespace Quorlin;

// A value as text, its kind first, so that a failure reads plainly.
std::string Texte(const TypeValeurProp& AValeur) {
  // The kind is part of the text, so Integer 4 and Cardinal 4 compare unequal: a round trip that
  // keeps the number but changes its stored kind fails.
  switch (AValeur.TypeProp) {
    case TypeTypeProp::tvInteger: return "Integer " + std::to_string(AValeur.VInteger);
    case TypeTypeProp::tvCardinal: return "Cardinal " + std::to_string(AValeur.VCardinal);
    case TypeTypeProp::tvInt64: return "Int64 " + std::to_string(AValeur.VInt64);
    case TypeTypeProp::tvDouble: {
      char t[40];
      // Seventeen significant digits tell any two different doubles apart, so a margin that lost
      // its last bit would show. The longest such text is about 24 characters, well within the
      // buffer.
      std::snprintf(t, sizeof t, "%.17g", AValeur.VDouble);
      return std::string("Double ") + t;
    }
    case TypeTypeProp::tvString: return "String \"" + AValeur.VString + "\"";
    case TypeTypeProp::tvBoolean: return AValeur.VBoolean ? "Boolean true" : "Boolean false";
    // Such a kind gives its number but not its value, so two different values read alike. An
    // option stored in one would fail the check against the defaults in VerifierAllerRetour until
    // it has a case here.
    default: return "kind " + std::to_string(int(AValeur.TypeProp));
  }
}

// The leaves of a tree, path = value, in the tree's order.
std::vector<std::string> Feuilles(TProprietes& AArbre) {
  std::vector<std::string> r;
  auto e = AArbre.GetEnumerator();
  // The enumerator starts before the first leaf, so MoveNext has to come before Current; an empty
  // tree gives an empty list.
  while (e->MoveNext()) {
    const TypeCoupleEnumere c = e->Current();
    r.push_back(ChaineVersUtf8(c.PathProp) + " = " + Texte(c.ValeurProp));
  }
  return r;
}

// Cuts at the first separator, so a value that itself contains " = " does no harm: "Orientation =
// Integer 0" gives "Orientation".
std::string Chemin(const std::string& AFeuille) { return AFeuille.substr(0, AFeuille.find(" = ")); }

// Written then read into a fresh instance, the options write the same tree
// again; and every key written differs from the defaults', so that a key
// the reading forgot shows.
template <class T> void VerifierAllerRetour(const T& AModifiees, const std::function<std::unique_ptr<T>()>& ACreer) {
  // T may be a base class, as it is for the targets; ACreer then decides the real class, which has
  // to be that of AModifiees for the trees to match.
  TProprietes ecrit;
  AModifiees.EcrireProps(ecrit);
  std::unique_ptr<T> relues = ACreer();
  relues->LireProps(ecrit);
  TProprietes reecrit;
  relues->EcrireProps(reecrit);
  const auto a = Feuilles(ecrit);
  EXPECT_EQ(a, Feuilles(reecrit));
  TProprietes defauts;
  ACreer()->EcrireProps(defauts);
  const auto d = Feuilles(defauts);
  // Fatal, unlike the checks around it, because the loop below indexes both lists with the same i.
  // It leaves only this helper; the calling test goes on.
  ASSERT_EQ(a.size(), d.size()) << testing::PrintToString(a) << "\n" << testing::PrintToString(d);
  for (size_t i = 0; i < a.size(); ++i) {
    // Leaves are paired by position, which relies on both trees listing their keys in the same
    // order.
    EXPECT_EQ(Chemin(a[i]), Chemin(d[i]));
    // This makes the test demanding: an option newly added to EcrireProps must also be given a
    // non-default value in ChaqueObjetRelitCeQuIlAEcrit, or it fails here.
    EXPECT_NE(a[i], d[i]) << "same as the default";
  }
}

// Read from an empty node, the options write what fresh ones write.
template <class T> void VerifierNoeudVide(const std::function<std::unique_ptr<T>()>& ACreer) {
  TProprietes vide;
  std::unique_ptr<T> lues = ACreer();
  lues->LireProps(vide);
  TProprietes a, b;
  lues->EcrireProps(a);
  ACreer()->EcrireProps(b);
  EXPECT_EQ(Feuilles(a), Feuilles(b));
  // Without this, two empty lists would compare equal and the check above would prove nothing.
  EXPECT_FALSE(Feuilles(a).empty());
}

// ADelta must not be zero, or the size would stay at its default and VerifierAllerRetour would
// reject it. On a fresh TPoliceImpression, a delta of 3 turns 12 into 15, and the minimum goes
// from 5 to 6.
void ChangerPolice(TPoliceImpression& APolice, int32_t ADelta) {
  APolice.TailleSouhaitee += ADelta;
  APolice.TailleMin += 1;
  APolice.Nom = u"Courier New";
}

// The caller picks format and unit because the initial ones depend on the target:
// TOptionsCibleImage starts at impPersonnalise, TOptionsCiblePDF at impA4 in millimetres. The
// sizes 2000 and 500 lie within the setters' bounds of 100 and 3000, so they are stored as given,
// and differ from the initial 1024 and 768.
void ChangerImage(TRenduImage& ARendu, TypeFormatDocument AFormat, TypeUniteImageImp AUnite) {
  ARendu.FormatDocument = AFormat;
  ARendu.SetTailleDocumentPersonnaliseX(2000);
  ARendu.SetTailleDocumentPersonnaliseY(500);
  ARendu.UniteDocumentPersonnalise = AUnite;
}

TEST(OptionsImpression, ChaqueObjetRelitCeQuIlAEcrit) {
  {
    TPoliceImpression p;
    ChangerPolice(p, 3);
    VerifierAllerRetour<TPoliceImpression>(p, [] { return std::make_unique<TPoliceImpression>(); });
  }
  {
    TOptionsRapport o;
    o.Orientation = poPortrait;
    o.AvecPied = false;
    // The empty line sits between two others so that losing it would also shift the third.
    o.Pied = {u"Ligne 1", u"", u"Ligne 3"};
    o.AvecBase = true;
    o.AvecPhoto = true;
    o.AvecNomEtab = false;
    o.AvecPage = false;
    o.AvecDate = false;
    o.MargesPage.SetHaut(1.5);
    o.MargesPage.SetBas(2.25);
    o.MargesPage.SetGauche(0.5);
    o.MargesPage.SetDroite(0.75);
    ChangerPolice(o.PolicePied, 2);
    // Both zooms lie between 20 and 240, so they are not clamped, and neither is the default 100.
    o.SetZoomApercu(poPortrait, 50);
    o.SetZoomApercu(poLandscape, 180);
    VerifierAllerRetour<TOptionsRapport>(o, [] { return std::make_unique<TOptionsRapport>(); });
    // The footer lines come back as they were, empty ones included.
    TProprietes arbre;
    // Equal trees would not be enough proof: a write that dropped the empty line would drop it
    // both times. Comparing the lists themselves settles it.
    o.EcrireProps(arbre);
    TOptionsRapport lues;
    lues.LireProps(arbre);
    EXPECT_EQ(lues.Pied, o.Pied);
  }
  {
    TOptionsImprimable o;
    o.GestionRenvois = TypeGestionRenvoisImp::impRenvoisApresPage;
    ChangerPolice(o.Police, 1);
    o.EstRenvoisParBloc = true;
    ChangerPolice(o.RenduTitre.Police, 4);
    ChangerPolice(o.PoliceCommentaire, 2);
    o.IdentModeleEnteteEtab = 7;
    o.IdentModelePied = 9;
    VerifierAllerRetour<TOptionsImprimable>(o, [] { return std::make_unique<TOptionsImprimable>(); });
  }
  {
    TOptionsCibleImprimante o;
    o.UnDocumentParRessource = true;
    o.CopiesTriees = true;
    o.FormatPapier = 9;
    o.NoirEtBlanc = true;
    o.LisibiliteNoirEtBlanc = true;
    VerifierAllerRetour<TOptionsCible>(o, [] { return std::make_unique<TOptionsCibleImprimante>(); });
  }
  {
    TOptionsCibleImage o;
    o.UnDocumentParRessource = true;
    ChangerImage(o.RenduImage(), TypeFormatDocument::impA3, TypeUniteImageImp::imgMillimetre);
    VerifierAllerRetour<TOptionsCible>(o, [] { return std::make_unique<TOptionsCibleImage>(); });
  }
  {
    TOptionsCiblePDF o;
    o.UnDocumentParRessource = true;
    ChangerImage(o.RenduImage(), TypeFormatDocument::impA5, TypeUniteImageImp::imgPixel);
    o.PDFModifiable = true;
    o.PDFImprimable = false;
    o.PDFProtegeParMdp = true;
    // Adds no leaf to the tree, since EcrireProps leaves the password out;
    // LeMotDePassePDFNEstJamaisEnregistre checks that.
    o.PDFMotDePasse = u"secret";
    o.InclurePolices = true;
    o.OuvertureDossier = true;
    VerifierAllerRetour<TOptionsCible>(o, [] { return std::make_unique<TOptionsCiblePDF>(); });
  }
  {
    TOptionsCibleMaileva o;
    o.UnDocumentParRessource = true;
    ChangerImage(o.RenduImage(), TypeFormatDocument::impA3, TypeUniteImageImp::imgMillimetre);
    VerifierAllerRetour<TOptionsCible>(o, [] { return std::make_unique<TOptionsCibleMaileva>(); });
  }
}

TEST(OptionsImpression, UnNoeudVideLaisseLesValeursParDefaut) {
  VerifierNoeudVide<TPoliceImpression>([] { return std::make_unique<TPoliceImpression>(); });
  VerifierNoeudVide<TOptionsRapport>([] { return std::make_unique<TOptionsRapport>(); });
  VerifierNoeudVide<TOptionsImprimable>([] { return std::make_unique<TOptionsImprimable>(); });
  VerifierNoeudVide<TOptionsCible>([] { return std::make_unique<TOptionsCibleImprimante>(); });
  VerifierNoeudVide<TOptionsCible>([] { return std::make_unique<TOptionsCibleImage>(); });
  VerifierNoeudVide<TOptionsCible>([] { return std::make_unique<TOptionsCiblePDF>(); });
  VerifierNoeudVide<TOptionsCible>([] { return std::make_unique<TOptionsCibleMaileva>(); });
  // The defaults themselves.
  TProprietes vide;
  // Each object reads the empty tree before it is checked, so the values below hold for a reader
  // that finds no key, not just for a new object.
  TOptionsRapport r;
  r.LireProps(vide);
  EXPECT_EQ(r.Orientation, poLandscape);
  EXPECT_EQ(r.GetZoomApercu(poPortrait), 100);
  EXPECT_EQ(r.GetZoomApercu(poLandscape), 100);
  EXPECT_EQ(r.MargesPage.Gauche(), 1.0);
  EXPECT_EQ(r.TaillesEnteteEtPied.Haut(), 0.5);
  EXPECT_EQ(r.MargePiedPage.Vertical(), 0.3);
  EXPECT_EQ(r.PolicePied.TailleMin, 5);
  TOptionsImprimable i;
  i.LireProps(vide);
  EXPECT_EQ(i.Titre, u"Titre non précisé");
  EXPECT_EQ(i.RenduTitre.Police.TailleSouhaitee, 12);
  EXPECT_EQ(i.RenduTitre.Alignement, taCenter);
  EXPECT_TRUE(i.RenduTitre.StylePolice.Contient(fsBold));
  EXPECT_EQ(i.Police.TailleMin, 3);
  EXPECT_EQ(i.MargesTexte.Haut(), 0.05);
  TOptionsCiblePDF pdf;
  pdf.LireProps(vide);
  EXPECT_EQ(pdf.RenduImage().FormatDocument, TypeFormatDocument::impA4);
  EXPECT_EQ(pdf.RenduImage().UniteDocumentPersonnalise, TypeUniteImageImp::imgMillimetre);
  EXPECT_TRUE(pdf.PDFImprimable);
  EXPECT_TRUE(pdf.ConfirmationRepertoire);
  // These two are checked as constructed, without reading: the same kind of picture settings
  // starts from a different format depending on the target that owns them.
  EXPECT_EQ(TOptionsCibleImage().RenduImage().FormatDocument, TypeFormatDocument::impPersonnalise);
  EXPECT_EQ(TOptionsCibleMaileva().RenduImage().FormatDocument, TypeFormatDocument::impA4);
}

TEST(OptionsImpression, LeSousNoeudImageHTMLPrimePourLaLecture) {
  TProprietes arbre;
  // The two format keys disagree so that the result shows which one was used: 2 from the sub-node
  // gives impA3.
  arbre.Ajouter(u"FormatDocument", TypeValeurProp(int32_t(0)));
  arbre.Ajouter(u"ImageHTML.FormatDocument", TypeValeurProp(int32_t(2)));
  arbre.Ajouter(u"ImageHTML.TailleDocumentPersonnaliseX", TypeValeurProp(int32_t(640)));
  TOptionsCibleImage o;
  o.LireProps(arbre);
  EXPECT_EQ(o.RenduImage().FormatDocument, TypeFormatDocument::impA3);
  EXPECT_EQ(o.RenduImage().TailleDocumentPersonnaliseX(), 640);
  // Always written at the top.
  TProprietes ecrit;
  // An object read from the sub-node therefore writes the plain top-level keys, here into a new
  // tree.
  o.EcrireProps(ecrit);
  EXPECT_EQ(ecrit.GetAvecException(u"FormatDocument").EnInteger(), 2);
  EXPECT_FALSE(ecrit.ProprieteExiste(u"ImageHTML"));
}

TEST(OptionsImpression, AssignLaisseLesChampsPropresALaCible) {
  TOptionsCibleImprimante source;
  // The one field set on the source that Assign must leave behind; the copy keeps its own false,
  // while the other fields set below all reach it.
  source.LisibiliteNoirEtBlanc = true;
  source.NoirEtBlanc = true;
  source.NbCopies = 3;
  source.FormatPapier = 8;
  source.Qualite = -2;
  source.CopiesTriees = true;
  source.LimiteAlerteCible = 50;
  source.MargesNonImprimable.SetGauche(0.4);
  source.FormatPapierDisponible() = {u"A4", u"A3"};
  TOptionsCibleImprimante copie;
  copie.FormatPapierDisponible() = {u"Lettre"};
  copie.Assign(source);
  EXPECT_FALSE(copie.LisibiliteNoirEtBlanc);
  EXPECT_TRUE(copie.NoirEtBlanc);
  EXPECT_EQ(copie.NbCopies, 3);
  EXPECT_EQ(copie.FormatPapier, 8);
  EXPECT_EQ(copie.Qualite, -2);
  EXPECT_TRUE(copie.CopiesTriees);
  EXPECT_EQ(copie.LimiteAlerteCible, 50);
  EXPECT_EQ(copie.MargesNonImprimable.Gauche(), 0.4);
  // Assign appends to this list instead of replacing it: {Lettre} followed by {A4, A3} gives three
  // entries, so assigning twice to the same object would lengthen it again.
  EXPECT_EQ(copie.FormatPapierDisponible(), (std::vector<String>{u"Lettre", u"A4", u"A3"}));

  TOptionsCiblePDF pdf;
  // Not carried over by Assign, unlike OuvertureDossier just below. The password is the reverse of
  // what happens with a tree: copied between objects, but never written.
  pdf.OuvertureFichier = true;
  pdf.OuvertureDossier = true;
  pdf.ConfirmationRepertoire = false;
  pdf.Repertoire = u"/tmp/sortie";
  pdf.PDFMotDePasse = u"pour cette fois";
  pdf.AutorisePDFImprimable = false;
  pdf.RenduImage().FormatDocument = TypeFormatDocument::impA3;
  TOptionsCiblePDF copiePdf;
  copiePdf.Assign(pdf);
  EXPECT_FALSE(copiePdf.OuvertureFichier);
  EXPECT_TRUE(copiePdf.OuvertureDossier);
  EXPECT_FALSE(copiePdf.ConfirmationRepertoire);
  EXPECT_EQ(copiePdf.Repertoire, u"/tmp/sortie");
  EXPECT_EQ(copiePdf.PDFMotDePasse, u"pour cette fois");
  EXPECT_FALSE(copiePdf.AutorisePDFImprimable);
  EXPECT_EQ(copiePdf.RenduImage().FormatDocument, TypeFormatDocument::impA3);

  // Pictures' own options copy only what all targets share.
  TOptionsCibleImage image;
  // Differs from the initial impPersonnalise, so the last check shows that the copy kept its own
  // format, where a PDF target would have taken the source's.
  image.RenduImage().FormatDocument = TypeFormatDocument::impA5;
  image.UnDocumentParRessource = true;
  TOptionsCibleImage copieImage;
  copieImage.Assign(image);
  EXPECT_TRUE(copieImage.UnDocumentParRessource);
  EXPECT_EQ(copieImage.RenduImage().FormatDocument, TypeFormatDocument::impPersonnalise);

  // A source of another class is refused.
  EXPECT_THROW(copiePdf.Assign(source), EInvalidCast);
  EXPECT_THROW(copie.Assign(pdf), EInvalidCast);
  // Both classes have a RenduImage, yet that is not enough: the source must be of the right class.
  EXPECT_THROW(copiePdf.Assign(image), EInvalidCast);
}

TEST(OptionsImpression, LeZoomResteEntre20Et240) {
  TProprietes arbre;
  arbre.Ajouter(u"ZoomApercu.Portrait", TypeValeurProp(int32_t(300)));
  arbre.Ajouter(u"ZoomApercu.Paysage", TypeValeurProp(int32_t(5)));
  TOptionsRapport o;
  // Reading applies the same limits as the setter: 300 becomes 240 and 5 becomes 20.
  o.LireProps(arbre);
  EXPECT_EQ(o.GetZoomApercu(poPortrait), 240);
  EXPECT_EQ(o.GetZoomApercu(poLandscape), 20);
  // Values on and just past each limit, plus some that would go wrong if cut to a byte before
  // being clamped: the low byte of 256 is 0, which would end at 20 and not 240, and that of 300 is
  // 44, which would pass unclamped.
  const std::pair<int32_t, int32_t> cas[] = {{300, 240}, {241, 240}, {240, 240}, {100, 100}, {20, 20}, {19, 20},
                                             {-5, 20},   {256, 240}};
  for (const auto& [ecrit, lu] : cas) {
    o.SetZoomApercu(poPortrait, ecrit);
    EXPECT_EQ(o.GetZoomApercu(poPortrait), lu) << ecrit;
  }
}

TEST(OptionsImpression, LeMotDePassePDFNEstJamaisEnregistre) {
  TOptionsCiblePDF o;
  o.PDFProtegeParMdp = true;
  o.PDFMotDePasse = u"Motdepasse-1";
  TProprietes arbre;
  o.EcrireProps(arbre);
  EXPECT_TRUE(arbre.ProprieteExiste(u"PDFProtegeParMdp"));
  EXPECT_FALSE(arbre.ProprieteExiste(u"PDFMdP"));
  // Each leaf holds both path and value, so the password would be found under whatever key it was
  // stored.
  for (const std::string& f : Feuilles(arbre)) EXPECT_EQ(f.find("Motdepasse"), std::string::npos) << f;
  // One saved by an older version is neither taken nor kept.
  TProprietes ancien;
  ancien.Ajouter(u"PDFProtegeParMdp", TypeValeurProp(true));
  ancien.Ajouter(u"PDFMdP", TypeValeurProp(u"ancien"));
  TOptionsCiblePDF lues;
  lues.LireProps(ancien);
  EXPECT_TRUE(lues.PDFProtegeParMdp);
  EXPECT_TRUE(lues.PDFMotDePasse.empty());
  // Reading alters the tree it is given: LireProps removes the old key from the caller's tree, so
  // saving that tree again does not bring the password back.
  EXPECT_FALSE(ancien.ProprieteExiste(u"PDFMdP"));
}

TEST(OptionsImpression, TailleDocumentPersonnaliseBorneeDesDeuxCotes) {
  TRenduImage r;
  EXPECT_EQ(r.TailleDocumentPersonnaliseX(), 1024);
  EXPECT_EQ(r.TailleDocumentPersonnaliseY(), 768);
  // Limits of 100 and 3000, the same on both axes; negative values go to the lower one.
  const std::pair<int32_t, int32_t> cas[] = {{5000, 3000}, {3000, 3000}, {10, 100}, {-4, 100}, {100, 100}, {640, 640}};
  for (const auto& [ecrit, lu] : cas) {
    r.SetTailleDocumentPersonnaliseX(ecrit);
    r.SetTailleDocumentPersonnaliseY(ecrit);
    EXPECT_EQ(r.TailleDocumentPersonnaliseX(), lu) << ecrit;
    EXPECT_EQ(r.TailleDocumentPersonnaliseY(), lu) << ecrit;
  }
  // Read through the same bounds.
  TProprietes arbre;
  arbre.Ajouter(u"TailleDocumentPersonnaliseX", TypeValeurProp(int32_t(5000)));
  arbre.Ajouter(u"TailleDocumentPersonnaliseY", TypeValeurProp(int32_t(10)));
  TOptionsCibleImage o;
  o.LireProps(arbre);
  EXPECT_EQ(o.RenduImage().TailleDocumentPersonnaliseX(), 3000);
  EXPECT_EQ(o.RenduImage().TailleDocumentPersonnaliseY(), 100);
}

TEST(OptionsImpression, ValeursStockeesHorsDeLeurType) {
  // Enumerations keep the low byte of what is stored; a byte that is none
  // of their values leaves the current one.
  TProprietes arbre;
  // 256 is 0x100, whose low byte is 0, read as poPortrait. The default is poLandscape, so the
  // change is visible.
  arbre.Ajouter(u"Orientation", TypeValeurProp(int32_t(256)));
  TOptionsRapport r;
  r.LireProps(arbre);
  EXPECT_EQ(r.Orientation, poPortrait);
  TProprietes faux;
  // Neither 7 nor 9 is a value of its enumeration, so both fields keep their defaults. One tree
  // serves both classes, each ignoring the other's key.
  faux.Ajouter(u"Orientation", TypeValeurProp(int32_t(7)));
  faux.Ajouter(u"GestionRenvois", TypeValeurProp(int32_t(9)));
  TOptionsRapport r2;
  r2.LireProps(faux);
  EXPECT_EQ(r2.Orientation, poLandscape);
  TOptionsImprimable i;
  i.LireProps(faux);
  EXPECT_EQ(i.GestionRenvois, TypeGestionRenvoisImp::impRenvoisAucun);
  TProprietes papier;
  // Only the low part counts: 0x10009 reads as 9 and 0x102 as 2, which is impA3.
  papier.Ajouter(u"FormatPapier", TypeValeurProp(int32_t(0x10009)));
  papier.Ajouter(u"FormatDocument", TypeValeurProp(int32_t(0x102)));
  TOptionsCibleImprimante imp;
  imp.LireProps(papier);
  EXPECT_EQ(imp.FormatPapier, 9);
  TOptionsCibleImage image;
  image.LireProps(papier);
  EXPECT_EQ(image.RenduImage().FormatDocument, TypeFormatDocument::impA3);

  // A value of another kind stops the reading; what was read stays.
  TProprietes melange;
  // GestionRenvois is read before EstRenvoisParBloc, whose integer stands where a boolean is
  // expected. LireProps is thus not all or nothing: after the exception the object holds the 1
  // already read, impRenvoisSousBloc.
  melange.Ajouter(u"GestionRenvois", TypeValeurProp(int32_t(1)));
  melange.Ajouter(u"EstRenvoisParBloc", TypeValeurProp(int32_t(1)));
  TOptionsImprimable i2;
  EXPECT_THROW(i2.LireProps(melange), EExceptionProprieteTypeMismatch);
  EXPECT_EQ(i2.GestionRenvois, TypeGestionRenvoisImp::impRenvoisSousBloc);
  // Except for the footer model, skipped when not a cardinal.
  TProprietes modeles;
  modeles.Ajouter(u"Pied.IdentModelePied", TypeValeurProp(int32_t(4)));
  TOptionsImprimable i3;
  EXPECT_NO_THROW(i3.LireProps(modeles));
  EXPECT_EQ(i3.IdentModelePied, 0u);
  // The header model, stored with the same wrong kind, does throw; the footer key still in the
  // tree is not the cause, as the previous read showed.
  modeles.Ajouter(u"Entete.IdentModeleEnteteEtablissement", TypeValeurProp(int32_t(4)));
  EXPECT_THROW(i3.LireProps(modeles), EExceptionProprieteTypeMismatch);
}

TEST(OptionsImpression, OptionsDeLaCible) {
  TOptionsCible o;
  o.SetLimiteNumeroPremierePage(2);
  o.SetLimiteNumeroDernierePage(4);
  o.UnDocumentParRessource = true;
  // Once UnDocumentParRessource is true, new page limits have no effect and 2 and 4 stay. Code
  // that needs limits has to set them before the flag.
  o.SetLimiteNumeroPremierePage(7);
  o.SetLimiteNumeroDernierePage(9);
  EXPECT_EQ(o.LimiteNumeroPremierePage(), 2);
  EXPECT_EQ(o.LimiteNumeroDernierePage(), 4);
  // Without a printer, the sheet is printable to its edges.
  const TOptionsCibleImprimante imp;
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(imp.MargesNonImprimable.Valeur(i), 0.0);
  EXPECT_EQ(imp.MargesNonImprimable.Unite(), TypeUniteImp::impCentimetre);
}

TEST(OptionsImpression, PresenceDeLEnTete) {
  struct Cas {
    bool Date, Page, Base;
    String NomBase;
    bool Etab;
    String Entete;
    bool Attendu;
  };
  // Date or page alone is enough for a header. The base name and the left header text each need
  // both their flag and some visible text: spaces, tabs and line ends count as empty, and in the
  // first case "Lycée" is ignored because its flag is off.
  const Cas cas[] = {
      {false, false, true, u"   ", false, u"Lycée", false},
      {false, false, true, u"\t Base \r\n", false, u"", true},
      {false, false, false, u"Base", true, u" \t", false},
      {false, false, false, u"Base", true, u"Lycée", true},
      {true, false, false, u"", false, u"", true},
      {false, true, false, u"", false, u"", true},
  };
  for (const Cas& k : cas) {
    TOptionsRapport o;
    o.AvecDate = k.Date;
    o.AvecPage = k.Page;
    o.AvecBase = k.Base;
    o.NomBase = k.NomBase;
    o.AvecNomEtab = k.Etab;
    o.EnteteGauche = k.Entete;
    EXPECT_EQ(o.EnTetePagePresente(), k.Attendu) << ChaineVersUtf8(k.NomBase) << "|" << ChaineVersUtf8(k.Entete);
  }
}

TEST(OptionsImpression, MargesEnPixelsEtEnMillimetres) {
  // Without a generation in progress: 600 pixels per inch.
  TMarges m;
  // 2.54 cm is one inch, hence 600 pixels; 1 cm gives 236.2, rounded to 236.
  m.SetGauche(2.54);
  m.SetHaut(1.0);
  EXPECT_EQ(m.GaucheEnPixels(), 600);
  EXPECT_EQ(m.HautEnPixels(), 236);
  EXPECT_NEAR(m.GaucheEnMillimetres(), 25.4, 1e-9);
  // Changes the unit without converting the numbers: 2.54 now means inches, so 2.54 x 600 = 1524
  // pixels.
  m.SetUnite(TypeUniteImp::impInch);
  EXPECT_EQ(m.GaucheEnPixels(), 1524);
  EXPECT_NEAR(m.HautEnMillimetres(), 25.4, 1e-9);
  // Writing pixels switches the unit for all four values.
  m.SetGaucheEnPixels(600);
  EXPECT_EQ(m.Unite(), TypeUniteImp::impPixel);
  EXPECT_EQ(m.GaucheEnPixels(), 600);
  EXPECT_EQ(m.HautEnPixels(), 1);  // 1.0 read as pixels
  // The screen's resolution must not enter into this conversion: 600 pixels at 600 per inch remain
  // 25.4 mm, where 96 per inch would give 158.75.
  SetPixelsParPouceEcran(96);
  EXPECT_NEAR(m.GaucheEnMillimetres(), 25.4, 1e-9);
  TGouttieres g;
  g.SetHorizontal(1.0);
  g.SetVertical(0.5);
  EXPECT_EQ(g.HorizontalEnPixels(), 236);
  EXPECT_EQ(g.VerticalEnPixels(), 118);
  TMargesHautEtBas hb;
  // Assign brings the unit along with the value; without it, 1.0 would be read in another unit and
  // not as one pixel.
  hb.Assign(m);
  EXPECT_EQ(hb.Unite(), TypeUniteImp::impPixel);
  EXPECT_EQ(hb.HautEnPixels(), 1);
  const TPoliceImpression p;
  EXPECT_EQ(p.TailleSouhaiteeEnPixels(4), 100);  // 12 points
  // Points are 1/72 inch, so 5 x 600 / 72 = 41.67, rounded to the nearest pixel and not cut to 41.
  EXPECT_EQ(p.TailleMinEnPixels(), 42);          // 5 points: 41.67
}

} // namespace QuorlinTest::OptionsImpressionTest
