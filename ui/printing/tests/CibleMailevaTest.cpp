// The postal target with a descendant that sends nowhere: the countries the
// postage serves, the billed pages told in the singular or the plural, the
// refused letters listed with their names escaped, nothing to send, and the
// XML record of each letter sent.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/impression/tests/support/OutilsPdfEssai.h"
#include "platform/xml/DomXml.h"
#include "platform/xml/SecuriteXml.h"
#include "tests/support/Support.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/CibleRapportMailEva.h"
#include "ui/printing/Document.h"
#include "ui/printing/FicheApercuImp.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/Rapport.h"


#include <gtest/gtest.h>

#include <optional>

using namespace Quorlin;
using namespace QuorlinTest;

namespace CibleMailevaTest {

// A letter: its recipient and its pages.
class TSourceLettre : public TImplemente<TSourceImprimable, ISourceImprimableDestinataire> {
  QL_CLASSE(TSourceLettre, TSourceImprimable)
public:
  TSourceLettre(String ANom, String APays, int APages) : Nom(std::move(ANom)), Pays(std::move(APays)), Pages(APages) {}
  String Nom, Pays;
  int Pages;
  // Only the name and the country vary between letters. The name goes both to the recipient and to
  // its postal fields, which are read separately.
  void GetDestinataire(TypeDestinataireImpressionCourrier& A) override {
    A.Nom = Nom;
    A.ChampsMaileva.Civ = u"M.";
    A.ChampsMaileva.Nom = Nom;
    A.ChampsMaileva.Prenom = u"Jean";
    A.ChampsMaileva.Pays = Pays;
    A.ChampsMaileva.Ville = u"Lyon";
  }
  // Rebuilds the letter from the three fields that define it; a field added to this class has to
  // be passed on here too.
  TObjet* Copier() override { return Nouveau<TSourceLettre>(Nom, Pays, Pages); }
};

// One page per block, one document per letter.
class TImprimableLettre : public TImprimable {
  QL_CLASSE(TImprimableLettre, TImprimable)
public:
  using TImprimable::TImprimable;
  int Faites = 0;
  // The cast is valid because the fixture adds no other kind of source to the report.
  TSourceLettre* Lettre() const { return static_cast<TSourceLettre*>(SourceCourante); }
  bool ImprimerBloc(TBlocImpression* ABloc, bool) override {
    ABloc->Canvas()->TextOut(ABloc->Rect().Left, ABloc->Rect().Top, Lettre()->Nom);
    return true;
  }
  void Initialiser() override {
    TImprimable::Initialiser();
    // Without this, a letter printed after another would start with the former's pages already
    // counted and could end at once.
    Faites = 0;
  }
  void Suivant() override { ++Faites; }
  bool EstTermine() override { return Faites >= Lettre()->Pages; }
  void NomDocument(int32_t, String& ANom) override { ANom = Lettre()->Nom; }
  bool AvecCadreAdresse() override { return true; }
};

class TRapportArchive : public TRapport {
  QL_CLASSE(TRapportArchive, TRapport)
public:
  bool EstImpressionArchivee() override { return true; }
};

// Sends nowhere; records what it was asked.
class TCibleMailevaEssai : public TCibleRapportMailEva {
  QL_CLASSE(TCibleMailevaEssai, TCibleRapportMailEva)
public:
  using TCibleRapportMailEva::TCibleRapportMailEva;
  int Envois = 0;
  TypeCourriersEnvoyes Enregistres;
  std::vector<std::pair<String, TypeRefusEnvoiVersMaileva>> RefusSignales;
  std::vector<TypeDestinataireImpressionCourrier> DejaEnvoyes;
  // Predictable from the postal name: Dupont gives "PLI-Dupont".
  String GetIdentifiantPli(const TBytes&, const TypeDestinataireMaileva& A) override { return u"PLI-" + A.Nom; }
  void SignalerRefus(const String& APli, TypeRefusEnvoiVersMaileva ARaison) override {
    RefusSignales.emplace_back(APli, ARaison);
  }
  // Replaces the former batch instead of adding to it, so a test sees the last call only.
  void EnregistrerCourriersEnvoyes(const TypeCourriersEnvoyes& A) override { Enregistres = A; }
  // Reports success and counts the call, so a test can tell a confirmed sending from one that was
  // declined or had nothing to send.
  bool Envoyer() override {
    ++Envois;
    return true;
  }
  // A fixed number that the XML record must carry as IDLettreEnvoyee.
  int32_t GetIdentifiantLettre(const TBytes&) override { return 42; }
  // No name is given here; the XML record is then expected to carry the job name, "Courrier".
  String GetNomLettre(const TBytes&) override { return {}; }
  TRef<IControleEnvoiMaileva> GetControleEnvoi() override { return {}; }
  std::vector<TypeDestinataireImpressionCourrier> GetDestinatairesDejaEnvoyes() override { return DejaEnvoyes; }
  void EnvoyerDiffere(IProgression*) override {}
};

// A portrait report whose postal target is the recording one above. Tests add letters, prepare the
// answer to the confirmation, run the report and read what the target and the message recorder
// kept.
class CibleMaileva : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // The recorder is in place before the report is built, so no message of the report can miss
    // it.
    Installes.emplace();
    Messages = Installes->Messages;
    Rapport = std::make_unique<TRapportArchive>();
    Rapport->Options()->Orientation = poPortrait;
    Rapport->Options()->AvecDate = false;
    // Comes back as the letter's name in the XML record.
    Rapport->Options()->NomDuJob = u"Courrier";
    Cible.reset(Nouveau<TCibleMailevaEssai>(Rapport.get()));
    Rapport->SetCibleRapport(Cible.get(), TypeCibleRapport::impCibleMaileva);
    Nouveau<TImprimableLettre>(Rapport.get());
  }
  void TearDown() override {
    // The reverse of SetUp: the report goes while the message recorder and the base fixture are
    // still in place.
    Rapport.reset();
    Installes.reset();
    TEssaiIhm::TearDown();
  }
  // The target is held by its base type; the cast is valid since SetUp creates no other class.
  TCibleMailevaEssai& C() { return static_cast<TCibleMailevaEssai&>(*Cible); }
  // Pages are numbered in the order letters are added, one page for a letter unless told
  // otherwise.
  void Lettre(const String& ANom, const String& APays, int APages = 1) {
    Rapport->AjouterSourceImprimable(Nouveau<TSourceLettre>(ANom, APays, APages));
  }

  std::optional<TMessagesInstalles> Installes;
  TRef<TMessagesVus> Messages;
  std::unique_ptr<TRapport> Rapport;
  std::unique_ptr<TCibleRapport, TLibereurObjet> Cible;
  TDossierTemporaire Dossier;
};

TEST(PaysMaileva, CasseEtAccentsIgnoresLePaysEntierCompare) {
  using R = TypeRefusEnvoiVersMaileva;
  // An empty country is accepted. "FRANCE METRO" is refused although it begins with an accepted
  // name, because the whole text has to match.
  const std::pair<const char16_t*, R> cas[] = {
      {u"", R::REM_Aucun},           {u"reunion", R::REM_Aucun},      {u"Réunion", R::REM_Aucun},
      {u"guyane française", R::REM_Aucun}, {u"FRANCE", R::REM_Aucun}, {u"Belgique", R::REM_PaysNonCompatible},
      {u"FRANCE METRO", R::REM_PaysNonCompatible}};
  for (const auto& [pays, attendu] : cas) EXPECT_EQ(attendu, TCibleRapportMailEva::ControlerPays(pays)) << U8(pays);
}

TEST_F(CibleMaileva, UnePageAccepteeAuSingulierLesRefusListesEtEchappes) {
  Lettre(u"Dupont", u"reunion");
  // The tags in the name show whether it is escaped in the message, and its two pages whether a
  // refused letter is billed.
  Lettre(u"<b>Durand</b>", u"Belgique", 2);
  // Prepared before the run, as the confirmation is asked inside Lancer.
  Messages->Reponses = {KReponseOui};
  ASSERT_TRUE(Rapport->Lancer());
  EXPECT_EQ(1, C().Envois);
  ASSERT_EQ(1u, Messages->Vus.size());
  // A reference into the recorded list, valid as long as no other message is added.
  const String& m = Messages->Vus[0].Texte;
  EXPECT_EQ(u"Envoi par Maileva", Messages->Vus[0].Titre);
  // Only Dupont's page is counted. With Durand's two, the text would say 3 and use the plural.
  EXPECT_NE(String::npos, m.find(u"Vous allez envoyer <strong>1</strong> page par Maileva.")) << U8(m);
  EXPECT_NE(String::npos, m.find(u"<strong>Le courrier de 1 destinataire ne sera pas envoyé :</strong><br />"
                                 u"Pays hors affranchissements disponibles :<br />"
                                 u"- M.  &lt;b&gt;Durand&lt;/b&gt;  Jean (Belgique)<br />"))
      << U8(m);
  // The raw tag must appear nowhere in the message, not only be absent from the list of refusals.
  EXPECT_EQ(String::npos, m.find(u"<b>Durand")) << U8(m);
  EXPECT_TRUE(m.ends_with(u" <br />Confirmez-vous l'envoi ?")) << U8(m);
  ASSERT_EQ(1u, C().Courriers().size());
  EXPECT_EQ(1u, C().Acceptes()[0].ChampsMaileva.NombrePages);
}

TEST_F(CibleMaileva, DeuxPagesAuPlurielEtUnRefusDeConfirmerNEnvoieRien) {
  Lettre(u"Dupont", u"France", 2);
  // Declining makes Lancer answer false, and the checks below expect no trace of the letter among
  // those prepared or accepted.
  Messages->Reponses = {KReponseNon};
  EXPECT_FALSE(Rapport->Lancer());
  EXPECT_EQ(0, C().Envois);
  ASSERT_EQ(1u, Messages->Vus.size());
  EXPECT_NE(String::npos, Messages->Vus[0].Texte.find(u"Vous allez envoyer <strong>2</strong> pages par Maileva."));
  EXPECT_TRUE(C().Courriers().empty());
  EXPECT_TRUE(C().Acceptes().empty());
}

TEST_F(CibleMaileva, ToutRefuseAucunCourrierAEnvoyer) {
  Lettre(u"Dupont", u"Belgique");
  Lettre(u"Martin", u"Suisse");
  EXPECT_FALSE(Rapport->Lancer());
  EXPECT_EQ(0, C().Envois);
  // A single message: with no letter left, the confirmation is not asked, which is why no answer
  // was prepared.
  ASSERT_EQ(1u, Messages->Vus.size());
  EXPECT_EQ(u"Aucun courrier à envoyer", Messages->Vus[0].Titre);
  EXPECT_TRUE(Messages->Vus[0].Texte.starts_with(
      u"<strong>Les courriers de 2 destinataires ne seront pas envoyés :</strong><br />"))
      << U8(Messages->Vus[0].Texte);
}

TEST_F(CibleMaileva, LesDejaEnvoyesTriesParNom) {
  // Given as Martin then Dupont, the reverse of the order expected in the text.
  TypeDestinataireImpressionCourrier a, b;
  a.ChampsMaileva.Nom = u"Martin";
  b.ChampsMaileva.Nom = u"Dupont";
  b.ChampsMaileva.Civ = u"Mme";
  // An empty list gives no text at all, not even the heading.
  EXPECT_EQ(u"", TCibleRapportMailEva::GetChaineDestinatairesDejaEnvoyes({}));
  // The spaces belong to the expected text: an empty first name still leaves its separator before
  // the line break.
  EXPECT_EQ(u"<strong>Attention certains courriers (2) ont déjà été envoyés récemment à Maileva :</strong><br />"
            u"- Mme  Dupont <br />-  Martin <br />",
            TCibleRapportMailEva::GetChaineDestinatairesDejaEnvoyes({a, b}));
}

TEST_F(CibleMaileva, LeCourrierEnvoyeEnXml) {
  Lettre(u"Dupont", u"");
  // Goes through the preview like the other letter, so its document reaches CreerCourriersEnvoyes,
  // which must report it as refused instead of recording it.
  Lettre(u"Refus", u"Belgique");
  // The confirmed run comes first; the preview and the records that follow build on it.
  Messages->Reponses = {KReponseOui};
  ASSERT_TRUE(Rapport->Lancer());
  // The report's archive: each document's PDF beside it.
  Rapport->LancerApercu();
  TypeFluxCourriers flux;
  for (int32_t i = 0; i < Cible->Documents->Count(); ++i) {
    TDocument* d = Cible->Documents->Items(i);
    // Each PDF is paired with a pointer into the target's document list, so that list has to stay
    // as it is until the records are made.
    flux.emplace_back(Rapport->GenererStreamPDFDocument(d, true), d);
  }
  C().CreerCourriersEnvoyes(u"admin", flux);
  // Two documents went in and one record comes out, the accepted one.
  ASSERT_EQ(1u, C().Enregistres.size());
  EXPECT_EQ((std::vector<std::pair<String, TypeRefusEnvoiVersMaileva>>{
                {u"PLI-Refus", TypeRefusEnvoiVersMaileva::REM_PaysNonCompatible}}),
            C().RefusSignales);
  EXPECT_EQ(u"PLI-Dupont", C().Enregistres[0].first);
  const TDocumentXml xml = TDocumentXml::DepuisOctets(C().Enregistres[0].second);
  const TNoeudXml racine = xml.Racine();
  EXPECT_EQ(u"ObjMaileva", racine.Nom());
  std::vector<String> attributs;
  for (const TNoeudXml& a : racine.Attributs()) attributs.push_back(a.Nom());
  // Comparing the whole list fixes the order of the attributes as well as their presence.
  EXPECT_EQ((std::vector<String>{u"Version", u"IDPliProduit", u"IDLettreEnvoyee", u"NomLettre", u"DateTimeEnvoi",
                                 u"Utilisateur"}),
            attributs);
  EXPECT_EQ(u"42", racine.Attribut(u"IDLettreEnvoyee"));
  EXPECT_EQ(u"Courrier", racine.Attribut(u"NomLettre"));
  EXPECT_EQ(u"admin", racine.Attribut(u"Utilisateur"));
  const TNoeudXml destinataire = racine.SelectionnerNoeud(u"Destinataire");
  ASSERT_TRUE(destinataire);
  // An empty country leaves its element out, whereas an empty second name is still written, as an
  // empty element.
  EXPECT_FALSE(destinataire.SelectionnerNoeud(u"Pays"));
  const TNoeudXml nom2 = destinataire.SelectionnerNoeud(u"Nom2");
  ASSERT_TRUE(nom2);
  EXPECT_EQ(u"", nom2.Texte());
  EXPECT_EQ(u"false", destinataire.SelectionnerNoeud(u"FPaysage").Texte());
  const String pages = destinataire.SelectionnerNoeud(u"NPages").Texte();
  // The PDF is stored in the record as base64 text and has to be decoded before it can be read as
  // a file.
  const TBytes pdf = TSecuriteXml::DecoderBase64(racine.SelectionnerNoeud(u"PDF").Texte());
  const auto chemin = EcrireFichier(Dossier.Chemin(), "lettre.pdf", pdf);
  // The page count written in the record must agree with what pdfinfo reads in the PDF itself, so
  // the test needs that tool on the machine.
  EXPECT_EQ(U8(pages), ValeurPdfInfo(ExecuterOutil("pdfinfo", {chemin.string()}), "Pages"));
}

TEST_F(CibleMaileva, LeCadreAdresseSurLaPremierePageDesLettresCourtesEnPortrait) {
  Lettre(u"Dupont", u"", 2);  // pages 1-2
  Lettre(u"Long", u"", 6);    // pages 3-8: six sheets
  Lettre(u"Martin", u"", 1);  // page 9
  // The address frame depends on these margins; the end of the test shows that it disappears
  // without them.
  C().SetAvecMargesMaileva(true);
  Rapport->LancerApercu();
  auto cadres = [&] {
    std::vector<int> pages;
    for (int p = 1; p <= 9; ++p)
      if (TFicheApercuImp::CadreAdresseSurPage(Rapport.get(), p)) pages.push_back(p);
    return pages;
  };
  // Page 2 is not the first of its letter, and page 3 opens a letter of six sheets, too long for
  // the frame.
  EXPECT_EQ((std::vector<int>{1, 9}), cadres());
  // Recto verso: six pages are three sheets.
  C().RectoVerso = true;
  // Page 3 joins the others because the length is judged in sheets, not in pages.
  EXPECT_EQ((std::vector<int>{1, 3, 9}), cadres());
  // Each of the next three settings is enough to remove all the frames. The first two are put back
  // before the next is tried, so that each one is seen alone.
  C().CadreAdresseMasque = true;
  EXPECT_TRUE(cadres().empty());
  C().CadreAdresseMasque = false;
  Rapport->Options()->Orientation = poLandscape;
  EXPECT_TRUE(cadres().empty());
  Rapport->Options()->Orientation = poPortrait;
  C().SetAvecMargesMaileva(false);
  EXPECT_TRUE(cadres().empty());
  Rapport->LibererApercu();
  // 105 to 209 mm across, 39 to 82 mm down, at 96 pixels per inch.
  EXPECT_EQ((TRect{397, 147, 790, 310}), TFicheApercuImp::RectCadreMaileva(100));
  // At 50 % the edges agree with scaling the millimetres before rounding: 105 mm is 198.4 pixels,
  // giving 198, and 39 mm is 73.7, giving 74. Halving the rounded 397 would give 198.5.
  EXPECT_EQ((TRect{198, 74, 395, 155}), TFicheApercuImp::RectCadreMaileva(50));
}

// The preview of a two-page letter in portrait at 100 %: the address window
// on its first page only.
TEST_F(CibleMaileva, LApercuDUnCourrierMontreLeCadreAdresseSurSaPremierePage) {
  TPoliceIconesEssai police;
  Lettre(u"Dupont", u"", 2);
  C().SetAvecMargesMaileva(true);
  // The same zoom as in the rectangle measured below; another one would move the window away from
  // the counted pixels.
  Rapport->Options()->SetZoomApercu(poPortrait, 100);
  Rapport->LancerApercu();
  // Built without an owner, so the test frees it itself at the end.
  TFicheApercuImp* f = Nouveau<TFicheApercuImp>(nullptr);
  f->SetBounds(0, 0, 839, 889);
  f->SetRapport(Rapport.get());
  f->SetTypeCible(TypeCibleRapport::impCibleMaileva);
  // Silver pixels inside the address window, on the page's bitmap.
  auto argentes = [&] {
    TRect cadre = TFicheApercuImp::RectCadreMaileva(100);
    // The window is given relative to the page, while pixels are read on the whole bitmap, so it
    // is moved by the page's place there.
    cadre.Offset(f->RectPage().Left, f->RectPage().Top);
    int n = 0;
    for (int32_t y = cadre.Top; y < cadre.Bottom; ++y)
      for (int32_t x = cadre.Left; x < cadre.Right; ++x) n += f->Image1->Bitmap->Pixel(x, y) == clSilver;
    return n;
  };
  std::unique_ptr<TBitmap> image;
  int premiere = 0, seconde = 0;
  // Prepared before Afficher: the function runs while the form is shown, and mrCancel then closes
  // it.
  RepondreFiche<TFicheApercuImp>(
      [&](TFicheApercuImp* F) {
        EXPECT_EQ(u"Aperçu avant génération", F->Caption());
        EXPECT_EQ(u"Envoyer", F->BoutonImprimer->Caption());
        EXPECT_EQ(100, F->Zoom());
        // Captured before the page is turned, since the reference picture shows the first page.
        image = Capturer(F);
        premiere = argentes();
        // Goes to page 2 through the button a user would press, so the redraw is tested along with
        // the window.
        F->BoutonPageSuiv->Click();
        seconde = argentes();
      },
      mrCancel);
  // Closing with mrCancel makes the form answer false.
  EXPECT_FALSE(f->Afficher());
  // A loose lower bound: enough silver for a frame, without depending on the exact number of
  // pixels drawn.
  EXPECT_GT(premiere, 100);
  EXPECT_EQ(0, seconde);
  // Still null if the function above never ran, so the test stops here before using the picture.
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "ApercuCourrier.png"));
  // The form goes before the preview of the report it displays.
  f->Free();
  Rapport->LibererApercu();
}

} // namespace CibleMailevaTest
