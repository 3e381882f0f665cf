/*
 * Checks the small building blocks of printing one by one: free lines in a block, repetition
 * grids, page-number rectangles, sorted page sets, documents, recipients and postage labels. Those
 * tests build their objects locally and share nothing. The tests on errors and printers share a
 * fixture that puts a recording message handler in a singleton registry, so that what the user
 * would be shown can be compared. The fixture empties that registry before and after each test.
 */
#include "ui/printing/BlocImpression.h"
#include "ui/printing/Document.h"
#include "ui/printing/ExceptionImpression.h"
#include "ui/printing/RepartiteurBloc.h"
#include "ui/printing/ReservationRectsNumeroPage.h"
#include "ui/printing/SourceImprimableCourrier.h"
#include "ui/printing/Type_AffranchissementMailevaQuorlin.h"
#include "ui/printing/UtilitaireGestionImprimante.h"

#include "application/MessageSimple.h"
#include "foundation/DictionnaireExtensions.h"

#include <gtest/gtest.h>

namespace QuorlinTest::BlocsDocumentsTest {

using namespace Quorlin;

// Columns of a fixed width.
class TColonnesFixes : public TColonnesImprimable {
public:
  int32_t GetNbColonnes() const override { return 4; }
  // Offsets count from the block's left edge. Column 4, one past the last, gives 120, the right
  // edge of the last column.
  int32_t PositionColonne(int32_t ANumColonne) const override { return 30 * ANumColonne; }
};

TEST(BlocImpression, LignesLibresEtLigneDeReference) {
  TBlocImpression b;
  b.Reset(nullptr, Rect(10, 200, 310, 300));
  EXPECT_EQ(b.HauteurCellule(), 100);  // one line as high as the block
  b.SetHauteurCellule(20);
  EXPECT_EQ(b.NbLignesLibres(), 5);
  // The flag decides whether the reference number follows the position. With true, the number
  // becomes 2 and the first free pixel 200 + 2 * 20 = 240.
  b.AvancerLigneRef(2, true);
  EXPECT_EQ(b.NbLignesLibres(), 3);
  EXPECT_EQ(b.PremierPixelYLibre(), 240);
  EXPECT_EQ(b.NumLigneRef(), 2);
  // With false, the position still moves down one line, to 260, but the number stays at 2.
  b.AvancerLigneRef(1, false);
  EXPECT_EQ(b.NumLigneRef(), 2);
  EXPECT_EQ(b.PremierPixelYLibre(), 260);
  // Lines are counted from the reference line.
  EXPECT_EQ(b.GetLignes(2, 2), Rect(10, 260, 310, 300));
  // The reserve is held back at the bottom of the block: 300 - 20 - 260 leaves 20 pixels, one
  // line.
  b.SetReserve(20);
  EXPECT_EQ(b.NbLignesLibres(), 1);
  // -1: the rest of the block is one line.
  b.SetHauteurCellule(-1);
  EXPECT_EQ(b.HauteurCellule(), 20);
  EXPECT_EQ(b.NbLignesLibres(), 1);
  // A height of zero means no free line at all, although 20 pixels remain.
  b.SetHauteurCellule(0);
  EXPECT_EQ(b.NbLignesLibres(), 0);
  // Reset starts over.
  b.Reset(nullptr, Rect(0, 0, 50, 40));
  EXPECT_EQ(b.NumLigneRef(), 0);
  EXPECT_EQ(b.PosLigneRef(), 0);
  EXPECT_EQ(b.Reserve(), 0);
  // The cell height is again that of the whole block, 40 pixels, so one line fits.
  EXPECT_EQ(b.NbLignesLibres(), 1);
}

TEST(BlocImpression, CellulesDesColonnes) {
  TBlocImpression b;
  b.Reset(nullptr, Rect(100, 0, 220, 100));
  b.SetHauteurCellule(10);
  TColonnesFixes colonnes;
  b.SetColonnes(&colonnes);
  EXPECT_EQ(b.GetCellulesParNombre(1, 1, 2, 2), Rect(130, 10, 190, 30));
  // -1 columns means up to the last one: from column 2 at 160 to the block's right edge at 220.
  EXPECT_EQ(b.GetCellulesParNombre(0, 2, 1, -1), Rect(160, 0, 220, 10));
  // Reset drops the columns too, so they have to be set again for each new block.
  b.Reset(nullptr, Rect(100, 0, 220, 100));
  EXPECT_EQ(b.Colonnes(), nullptr);
}

TEST(RepartiteurBloc, GrillesDeRepetition) {
  const TRepartiteurBloc r;
  struct Cas {
    int32_t N;
    TSize Portrait;
  };
  // A count without a grid of its own takes a larger one: 5 shares the 2 x 3 of 6, and 21 goes in
  // 5 x 5. Past 64, and for zero or negative counts, the answer is 1 x 1.
  const Cas cas[] = {{1, {1, 1}},  {2, {1, 2}},  {3, {1, 3}},  {4, {2, 2}},  {5, {2, 3}},  {6, {2, 3}},
                     {8, {2, 4}},  {9, {3, 3}},  {10, {2, 5}}, {12, {3, 4}}, {13, {3, 5}}, {16, {4, 4}},
                     {18, {3, 6}}, {20, {4, 5}}, {21, {5, 5}}, {36, {6, 6}}, {49, {7, 7}}, {64, {8, 8}},
                     {65, {1, 1}}, {0, {1, 1}},  {-3, {1, 1}}};
  for (const Cas& k : cas) {
    EXPECT_EQ(r.RepartirBlocs(k.N, poPortrait), k.Portrait) << k.N;
    // Landscape swaps the two sides: 2 copies are 1 x 2 in portrait and 2 x 1 in landscape.
    EXPECT_EQ(r.RepartirBlocs(k.N, poLandscape), (TSize{k.Portrait.cy, k.Portrait.cx})) << k.N;
  }
  // The exact counts are those whose grid has no empty place.
  const auto exacts = r.NbExactsPourRepartirBlocs();
  // Stopping at 70 covers some counts past the last grid and stays within a byte, so the cast
  // below loses nothing.
  for (int32_t n = 1; n <= 70; ++n) {
    const TSize g = r.RepartirBlocs(n, poPortrait);
    // 6 fills its 2 x 3 grid and is exact; 5 gets the same grid, leaves one place empty and is
    // not.
    EXPECT_EQ(exacts.Contient(uint8_t(n)), n <= 64 && g.cx * g.cy == n) << n;
  }
}

TEST(ReservationRectsNumeroPage, RectanglesParPage) {
  TReservationRectsNumeroPage r;
  EXPECT_EQ(r.GetRectPageNumero(1), TRect{});
  EXPECT_EQ(r.DernierRect(), TRect{});
  r.SetDernierRect(Rect(1, 1, 2, 2));  // nothing to replace
  EXPECT_EQ(r.Count(), 0);
  r.Ajouter(2, Rect(0, 0, 10, 10));
  r.Ajouter(2, Rect(5, 5, 10, 10));
  r.Ajouter(3, Rect(7, 7, 9, 9));
  EXPECT_EQ(r.GetRectPageNumero(2), Rect(0, 0, 10, 10));  // the first of the page
  // Page 3 was added last, so its rectangle is the one replaced; its page number stays.
  r.SetDernierRect(Rect(1, 2, 3, 4));
  EXPECT_EQ(r.GetRectPageNumero(3), Rect(1, 2, 3, 4));
  EXPECT_EQ(r.GetRectPageNumero(4), TRect{});
  r.Vider();
  EXPECT_EQ(r.Count(), 0);
  // Vider removes the reservations only; the font and the alignment are untouched.
  EXPECT_EQ(r.Police().Nom, u"Arial");
  EXPECT_EQ(r.Alignment(), taRightJustify);
}

TEST(EnsemblePages, TrieSansDoublon) {
  TypeEnsemblePages e;
  EXPECT_TRUE(e.Add(TPage::Create(3, poPortrait)));
  EXPECT_TRUE(e.Add(TPage::Create(1, poLandscape)));
  EXPECT_TRUE(e.Add(TPage::Create(2, poPortrait)));
  // The number alone identifies a page, so another orientation does not make this a new one.
  EXPECT_FALSE(e.Add(TPage::Create(3, poLandscape)));
  ASSERT_EQ(e.Count(), 3);
  std::vector<int32_t> numeros;
  for (const TPage& p : e.Items()) numeros.push_back(p.NumeroPage);
  EXPECT_EQ(numeros, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(e[2].Orientation, poPortrait);  // the first 3 stays
  // Negative indices count from the end: with three pages, -1 is the last and -3 the first. Valid
  // indices therefore run from -3 to 2.
  EXPECT_EQ(e[-1].NumeroPage, 3);
  EXPECT_EQ(e[-3].NumeroPage, 1);
  EXPECT_THROW(e[3], ERangeError);
  EXPECT_THROW(e[-4], ERangeError);
  EXPECT_TRUE(e.Contains(TPage::Create(2, poLandscape)));
  int32_t position = -1;
  // Page 5 is absent; the position then tells where it would be inserted to keep the order, here
  // after the three pages.
  EXPECT_FALSE(e.Dichotomy(TPage::Create(5, poPortrait), position, 0));
  EXPECT_EQ(position, 3);
  // A copy does not see the other's changes.
  TypeEnsemblePages copie = e;
  EXPECT_TRUE(copie.Add(TPage::Create(0, poPortrait)));
  EXPECT_EQ(e.Count(), 3);
  EXPECT_EQ(copie[0].NumeroPage, 0);
  e.Clear();
  EXPECT_TRUE(e.IsEmpty());
  EXPECT_THROW(e[0], ERangeError);
  // Many pages in any order.
  for (int32_t i = 100; i > 0; --i) e.Add(TPage::Create((i * 37) % 101, poPortrait));
  // 101 is prime, so i * 37 modulo 101 takes each value from 1 to 100 once, in a scattered order:
  // 100 gives 64, 99 gives 27. No page is refused as a duplicate.
  EXPECT_EQ(e.Count(), 100);
  for (int32_t i = 1; i < e.Count(); ++i) EXPECT_LT(e[i - 1].NumeroPage, e[i].NumeroPage);
}

TEST(ListeDocuments, PagesParDocument) {
  TListeDocuments l;
  TypeDestinataireImpressionCourrier d;
  d.Nom = u"Martin";
  EXPECT_TRUE(l.AjouterPage(u"  ", 1, poPortrait, false, {}));
  EXPECT_TRUE(l.AjouterPage(u"", 2, poLandscape, true, {d}));
  // A name of blanks and an empty name lead to the same document.
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Items(0)->Nom, u"DocumentSansNom");
  EXPECT_EQ(l.Items(0)->Pages().Count(), 2);
  // The frame and the recipient came with the second page, so a later page can still bring them to
  // a document already open.
  EXPECT_TRUE(l.Items(0)->AvecCadreAdresse);
  ASSERT_EQ(l.Items(0)->Destinataires.size(), 1u);
  EXPECT_EQ(l.DocumentUnique().Pages().Count(), 2);
  EXPECT_EQ(l.NumeroPremierePage(), 1);
  EXPECT_EQ(l.NumeroDernierePage(), 2);
  // A page already recorded is refused, whatever the document.
  EXPECT_FALSE(l.AjouterPage(u"Autre", 2, poPortrait, false, {}));
  // The refusal must come before a document is opened, or an empty "Autre" would be left in the
  // list.
  EXPECT_EQ(l.Count(), 1);
  EXPECT_TRUE(l.AjouterPage(u" Autre ", 5, poPortrait, false, {}));
  EXPECT_TRUE(l.AjouterPage(u"autre", 4, poPortrait, false, {}));  // names are case-sensitive
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.Items(1)->Nom, u"Autre");
  // Pages 1, 2, 5 and 4 over three documents; the current document is no longer the first, which
  // has two pages.
  EXPECT_EQ(l.NombrePagesTotal(), 4);
  EXPECT_EQ(l.NombrePagesDocumentCourant(), 1);
  // The highest number, although page 4 was added after page 5.
  EXPECT_EQ(l.NumeroDernierePage(), 5);
  // An index outside the list gives null rather than an exception, unlike the page set.
  EXPECT_EQ(l.GetValeur(3), nullptr);
  EXPECT_EQ(l.GetValeur(-1), nullptr);
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.NombrePagesDocumentCourant(), 0);
  EXPECT_TRUE(l.DocumentUnique().Pages().IsEmpty());
  EXPECT_EQ(l.NumeroPremierePage(), 0);
  // Page 2 was recorded before Clear; accepting it again shows that the known page numbers were
  // forgotten too.
  EXPECT_TRUE(l.AjouterPage(u"", 2, poPortrait, false, {}));
}

TEST(ListeDocuments, NomEnAsciiPourUnFichier) {
  TDocument d;
  d.Nom = u"Élève : Zoé/Æ?";
  // Accented letters lose their accent and Æ becomes two letters. The colon, slash and question
  // mark are dropped, and the spaces around the colon both stay.
  EXPECT_EQ(d.NomEnAscii(), u"Eleve  ZoeAE");
}

TEST(DestinataireImpressionCourrier, EgalSansLObjetNiLesChampsPostaux) {
  TypeDestinataireImpressionCourrier a;
  a.Nom = u"Durand";
  a.NumeroRessource = 7;
  // Starting from a copy, only the town and the object differ, and neither takes part in the
  // comparison.
  TypeDestinataireImpressionCourrier b = a;
  b.ChampsMaileva.Ville = u"Lyon";
  TObjet objet;
  b.Destinataire = &objet;
  EXPECT_TRUE(a.Equals(b));
  b.Nom = u"durand";
  EXPECT_FALSE(a.Equals(b));
  // Back to an equal copy, so that the next difference is tested alone.
  b = a;
  b.PremierePagePaysage = true;
  EXPECT_FALSE(a.Equals(b));
  b = a;
  b.ClassDestinataire = &TObjet::Classe();
  EXPECT_FALSE(a.Equals(b));
}

TEST(AffranchissementMaileva, Libelles) {
  using A = TypeAffranchissementMailevaQuorlin;
  EXPECT_EQ(LibelleAffranchissementMaileva(A::AMQL_LETTRE_GRAND_COMPTE), u"Envoi Courant J+3");
  EXPECT_EQ(LibelleAffranchissementMaileva(A::AMQL_ECOPLI_GRAND_COMPTE), u"Envoi Economique J+4");
  EXPECT_EQ(LibelleAffranchissementMaileva(A::AMQL_LETTRE_VERTE), u"Lettre Verte J+3");
  EXPECT_EQ(LibelleAffranchissementMaileva(A::AMQL_ECOPLI_ECONOMIQUE), u"Ecopli Economique J+4");
  EXPECT_EQ(LibelleAffranchissementMaileva(A::AMQL_STD_LETTRE_PRIORITAIRE), u"Lettre Verte J+3");
  // One past the last kind. The enum has a fixed underlying type, so the cast itself is well
  // defined.
  EXPECT_EQ(LibelleAffranchissementMaileva(static_cast<A>(5)), u"");
}

// Records the messages shown.
class TMessagesVus : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
  QL_CLASSE(TMessagesVus, TObjetInterfacable)
public:
  int32_t AfficherMessage(bool, const String& AMessage, const String& ADetails, uint8_t AGenre, uint16_t, void*,
                          bool, bool, uint8_t, uint8_t) override {
    // The details argument is kept as the title: it is where the checks find the heading of the
    // message box.
    Vus.push_back({AMessage, ADetails, AGenre});
    return 1;
  }
  // Delayed messages are not recorded, so a test that compares Vus does not see them.
  int32_t AfficherMessageAvecDelai(const String&, const String&, int32_t, uint8_t, uint16_t, bool, uint8_t,
                                   uint8_t) override {
    return 1;
  }
  uint8_t GetNiveauGestion() override { return 1; }
  struct TVu {
    String Message, Titre;
    uint8_t Genre;
    // Lets whole lists of messages be compared in one EXPECT_EQ.
    friend bool operator==(const TVu&, const TVu&) = default;
  };
  std::vector<TVu> Vus;
};

// Gives each test an empty registry holding one message stack, whose handler records instead of
// showing.
class ExceptionImpression : public ::testing::Test {
protected:
  void SetUp() override {
    // Clears what an earlier test may have left before this test's stack is registered.
    Remettre();
    Messages = Nouveau<TMessagesVus>();
    Pile = Nouveau<TPileGestionMessageSimple>(Messages.Get());
    // The stack is registered under its interface identifier, so printing code can find it without
    // being handed the fixture.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Pile.Get());
  }
  void TearDown() override { Remettre(); }
  static void Remettre() {
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }
  TRef<TMessagesVus> Messages;
  TRef<IPileGestionMessageSimple> Pile;
};

TEST_F(ExceptionImpression, ChaqueErreurEstMontreeOuTueSelonSaClasse) {
  using TVu = TMessagesVus::TVu;
  // Traitee is the answer expected from Traiter, Montres the messages expected on the way.
  struct Cas {
    std::function<void()> Lever;
    bool Traitee;
    std::vector<TVu> Montres;
  };
  // An interruption and EExceptionImpressionErreur are handled in silence; the other handled ones
  // are shown with kind 3. The base class, an abort and a foreign exception answer false and show
  // nothing, which leaves them to the caller.
  const Cas cas[] = {
      {[] { throw EExceptionImpressionInterruption(u"stop"); }, true, {}},
      {[] { throw EExceptionImpressionAucuneDonnee(); }, true, {{u"Aucune donnée à imprimer !", u"", 3}}},
      {[] { throw EExceptionImpressionImpossibleEspace(u""); }, true,
       {{u"Espace trop restreint sur la page.", u"Impression impossible !", 3}}},
      {[] { throw EExceptionImpressionImpossibleEspace(u"Bloc de 3 cm"); }, true,
       {{u"Espace trop restreint sur la page.\r\nBloc de 3 cm", u"Impression impossible !", 3}}},
      {[] { throw EExceptionImpressionErreur(u"bloc"); }, true, {}},
      {[] { throw EExceptionImpressionAnnoncee(u"Pour vous"); }, true, {{u"Pour vous", u"", 3}}},
      {[] { throw EExceptionImpression(u"interne"); }, false, {}},
      {[] { throw EAbortImpression(u"abandon"); }, false, {}},
      {[] { throw std::runtime_error("autre"); }, false, {}},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    Messages->Vus.clear();
    try {
      // Caught as std::exception, so Traiter has to find the actual class behind the reference.
      cas[i].Lever();
    } catch (const std::exception& e) {
      EXPECT_EQ(TExceptionImpression::Traiter(e), cas[i].Traitee) << i;
    }
    EXPECT_EQ(Messages->Vus, cas[i].Montres) << i;
  }
  EXPECT_EQ(EExceptionImpressionAucuneDonnee().Message(), u"Aucune donnée à imprimer !");
}

// Without a printer on the machine, the checks say so to the user.
using UtilitaireGestionImprimante = ExceptionImpression;

TEST_F(UtilitaireGestionImprimante, SansImprimanteLesVerificationsLeDisent) {
  using TVu = TMessagesVus::TVu;
  EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteParDefautExiste());
  // This check only answers; telling the user is left to ImprimanteDisponible.
  EXPECT_TRUE(Messages->Vus.empty());
  EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteDisponible());
  EXPECT_EQ(Messages->Vus, (std::vector<TVu>{{u"Aucune imprimante n'est disponible", u"Impression impossible !", 0}}));
  // A value other than zero, to show that the failing call resets the handle.
  THandle handle = 12;
  EXPECT_FALSE(TUtilitaireGestionImprimante::GetPrinterHandle(handle));
  EXPECT_EQ(handle, 0u);
  Messages->Vus.clear();
  PDeviceMode mode = nullptr;
  try {
    TUtilitaireGestionImprimante::GetDevMode(handle, mode);
    // Reached only if GetDevMode returns instead of throwing.
    ADD_FAILURE() << "no abort";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), u"Impression impossible !");
  }
  EXPECT_EQ(mode, nullptr);
  ASSERT_EQ(Messages->Vus.size(), 1u);
  // A search backwards from position 0 can match only at the start, so this tests the beginning of
  // the text and leaves the reason after the line break open.
  EXPECT_EQ(Messages->Vus[0].Message.rfind(u"Erreur à la récupération du driver d'imprimante:\r\n", 0), 0u);
  EXPECT_EQ(Messages->Vus[0].Titre, u"Impression impossible !");
}

} // namespace QuorlinTest::BlocsDocumentsTest
