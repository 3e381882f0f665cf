// The console's small inputs: the port typed in place (its table of texts,
// an empty entry, another input open), the e-mail field's colour and hint,
// the one-line text form, the server's labels and the language choice.
#include "console/core/FicheChoixLangue.h"
#include "console/core/FicheSaisieLibellesServeurAdministre.h"
#include "console/core/SaisiePort.h"
#include "console/core/SaisirTexteSkin.h"
#include "console/core/UtilitaireAdresseEmail.h"

#include "foundation/Path.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace QuorlinTest::SaisiesSimplesTest {

using namespace Quorlin;

class SaisiePort : public TEssaiSaisieEnPlace {};

TEST_F(SaisiePort, TableDesTextes) {
  struct TCas {
    String Texte;
    bool SansAvertissement;
    bool Accepte;
    uint16_t Port;
    String Message;
  };
  const TCas cas[] = {
      {u"80 80", false, true, 8080, u""},
      {u"http", true, true, 80, u""},
      {u"80", false, true, 80,
       u"80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
       u"d'autres applications."},
      {u"0", false, false, 0, u"0 n'est pas un numéro de port valide."},
      {u"", false, false, 0, u"0 n'est pas un numéro de port valide."},
      {u"70000", false, false, 0, u"70000 n'est pas un numéro de port valide."},
      {u"21200", false, false, 21200, u"Le port 21200 n'est pas autorisé dans ce contexte"},
      {u"pas-un-service", false, false, 0,
       u"Impossible de trouver le service pas-un-service. Vérifier l'orthographe ou définir le service."},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Texte));
    FMessages->Vus.clear();
    String texte = c.Texte;
    uint16_t port = 1;
    EXPECT_EQ(ControlerTextePort(texte, c.SansAvertissement, {21200, 21201}, port, true), c.Accepte);
    EXPECT_EQ(port, c.Port);
    if (c.Message.empty()) {
      EXPECT_TRUE(FMessages->Vus.empty());
    } else {
      ASSERT_EQ(FMessages->Vus.size(), 1u);
      EXPECT_EQ(FMessages->Vus[0].Texte, c.Message);
    }
  }
}

TEST_F(SaisiePort, EnPlaceVideEtAutreSaisie) {
  const TRect zone{2, 2, 100, 22};
  TypeToucheDeValidation touche = tvAucune;
  uint16_t port = 8295;
  {
    // Typed over the control: the text ends with Tab, the key is told.
    TScriptSaisieEnPlace script({[&] {
      ChampEnSaisie()->SelectAll();
      TaperTexte(ChampEnSaisie(), u"9 000");
      TaperTouche(ChampEnSaisie(), VK_TAB, {}, u"\t");
    }});
    EXPECT_TRUE(SaisirPortEnPlace(port, FHote, zone, touche, true, false, true, false, {}));
    EXPECT_EQ(port, 9000);
    EXPECT_EQ(touche, tvTabulationAvant);
  }
  // Emptied: a cancel with AAnnulerSiVide, a refused 0 without.
  for (const bool annulerSiVide : {true, false}) {
    SCOPED_TRACE(annulerSiVide);
    FMessages->Vus.clear();
    TScriptSaisieEnPlace script({[&] {
      ChampEnSaisie()->SetText(String());
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    port = 9000;
    EXPECT_FALSE(SaisirPortEnPlace(port, FHote, zone, touche, true, false, true, annulerSiVide, {}));
    EXPECT_EQ(FMessages->Textes(),
              annulerSiVide ? std::vector<String>{} : std::vector<String>{u"0 n'est pas un numéro de port valide."});
  }
  {
    // As an integer: 80 warned and accepted.
    FMessages->Vus.clear();
    TScriptSaisieEnPlace script({[&] {
      ChampEnSaisie()->SelectAll();
      TaperTexte(ChampEnSaisie(), u"80");
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    EXPECT_TRUE(SaisirPortEnPlace(port, FHote, zone, touche, false, false, true, false, {}));
    EXPECT_EQ(port, 80);
    EXPECT_EQ(FMessages->Vus.size(), 1u);
  }
  // Another input open: it is only ended, this one does not open.
  {
    bool ouverte = false;
    TScriptSaisieEnPlace script({[&] {
      TypeToucheDeValidation t = tvAucune;
      uint16_t autre = 1;
      ouverte = SaisirPortEnPlace(autre, FAutre, zone, t, true, false, true, false, {});
    }});
    String texte = u"avant";
    EXPECT_TRUE(SaisirTexteEnPlace(FHote, zone, 30, false, false, nullptr, touche, texte));
    EXPECT_FALSE(ouverte);
  }
}

class Adresses : public TEssaiIhm {};

TEST_F(Adresses, CouleurEtBulle) {
  struct TCas {
    String Adresses;
    bool BienFormees;
    String Bulle;
  };
  const TCas cas[] = {
      {u"a@b.fr;c@d", false, u"Au moins une des adresses e-mail est mal formée."},
      {u"c@d", false, u"Adresse e-mail est mal formée."},
      {u"a@b.fr; c@d.fr", true, u""},
      {u"a@b.fr;", true, u""},
      {u"", true, u""},
      {u"a@b.fr;;c@d.fr", false, u"Au moins une des adresses e-mail est mal formée."},
      {u".a@b.fr", false, u"Adresse e-mail est mal formée."},
      {u"a..b@c.fr", false, u"Adresse e-mail est mal formée."},
      {u"a b@c.fr", false, u"Adresse e-mail est mal formée."},
  };
  auto* edit = Nouveau<TQLEdit>(nullptr);
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Adresses));
    edit->Font()->SetColor(clBlue);
    TUtilitaireAdresseEmail::EditerDesAdresses(c.Adresses, edit);
    EXPECT_EQ(edit->Text(), c.Adresses);
    EXPECT_EQ(edit->Font()->Color(), c.BienFormees ? clWindowText : TColor(0x001E00DC));
    EXPECT_EQ(edit->Hint(), c.Bulle);
    EXPECT_EQ(edit->ShowHint(), !c.BienFormees);

    // A display keeps its colour when well formed; the colour form alike.
    TFont police;
    police.SetColor(clBlue);
    EXPECT_EQ(TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(c.Adresses, &police, false), c.BienFormees);
    EXPECT_EQ(police.Color(), c.BienFormees ? clBlue : TColor(0x001E00DC));
    TColor couleur = clGreen;
    EXPECT_EQ(TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(c.Adresses, couleur), c.BienFormees);
    EXPECT_EQ(couleur, c.BienFormees ? clGreen : TColor(0x001E00DC));
  }
  edit->Free();
}

// The form of the class shown modally, nil when none.
template <class T> T* FicheOuverte() {
  for (TCustomForm* f : Screen->OrdreEmpilement())
    if (auto* m = dynamic_cast<T*>(f); m && m->Visible()) return m;
  return nullptr;
}

// Runs AActions on the form once shown; a form they leave open is
// cancelled and AResteeOuverte tells.
template <class T> void PosterSurFiche(std::function<void(T*)> AActions, bool& AResteeOuverte) {
  AResteeOuverte = false;
  TBoucle::DuThread().Poster([AActions, &AResteeOuverte] {
    T* fiche = FicheOuverte<T>();
    ASSERT_NE(fiche, nullptr);
    AActions(fiche);
    if (FicheOuverte<T>() == fiche && fiche->ModalResult() == mrNone) {
      AResteeOuverte = true;
      fiche->SetModalResult(mrCancel);
    }
  });
}

class Fiches : public TEssaiIhm {
protected:
  TMessagesInstalles FMessages;
};

TEST_F(Fiches, SaisirTexte) {
  bool resteeOuverte = false;
  String texte = u"  ancien  ";
  int32_t largeur = 0, ajustee = 0, hauteur = 0, basBoutons = 0;
  String valider;
  PosterSurFiche<TFicheTexteSkin>(
      [&](TFicheTexteSkin* F) {
        largeur = F->ClientWidth();
        ajustee = F->LargeurClientAjustee(50);
        hauteur = F->ClientHeight();
        basBoutons = F->PanelBoutons()->BoundsRect().Bottom;
        valider = F->BtnValider()->Caption();
        EXPECT_EQ(F->LabelAffecter()->Caption(), u"Nom :");
        EXPECT_EQ(F->Caption(), u"Titre");
        EXPECT_EQ(F->ActiveControl(), F->EditTexte());
        F->EditTexte()->SetText(u"  nouveau texte ");
        F->BtnValider()->Click();
      },
      resteeOuverte);
  EXPECT_TRUE(SaisirTexte(u"Titre", 50, u"Nom :", true, texte));
  EXPECT_FALSE(resteeOuverte);
  EXPECT_EQ(texte, u"nouveau texte") << "trimmed";
  EXPECT_EQ(largeur, ajustee);
  // As high as its line and its buttons: no empty band under them.
  EXPECT_GE(hauteur, basBoutons);
  EXPECT_LE(hauteur, basBoutons + 8);
  EXPECT_EQ(valider, u"Valider");

  // A short maximum: the two buttons give the width.
  auto* fiche = Nouveau<TFicheTexteSkin>(nullptr);
  fiche->LabelAffecter()->SetCaption(u"N");
  EXPECT_EQ(fiche->LargeurClientAjustee(1), 2 * (69 + 6));
  EXPECT_GT(fiche->LargeurClientAjustee(50), 50 * 8);
  fiche->Free();

  // A dialog: its title whole in its bar, no minimising nor maximising;
  // Enter in the field validates.
  String titre;
  int32_t largeurTitre = 0, largeurTitreGras = 0;
  TBorderIcons icones;
  bool tailleFixe = false;
  PosterSurFiche<TFicheTexteSkin>(
      [&](TFicheTexteSkin* F) {
        icones = F->BorderIcons();
        tailleFixe = F->BorderStyle() == bsSingle;
        titre = F->Caption();
        largeurTitre = F->ClientWidth();
        TCanvas mesure;
        TFont gras(*F->Font());
        gras.SetStyle({fsBold});
        mesure.SetFont(gras);
        largeurTitreGras = mesure.TextWidth(titre);
        F->EditTexte()->SetText(u"35000");
        TaperTouche(F->EditTexte(), VK_RETURN, {}, u"\r");
      },
      resteeOuverte);
  texte.clear();
  EXPECT_TRUE(SaisirTexte(u"Affecter un code postal aux utilisateurs choisis", 8, u"Code postal", true, texte));
  EXPECT_FALSE(resteeOuverte) << "Enter validates";
  EXPECT_EQ(texte, u"35000");
  EXPECT_EQ(icones, TBorderIcons{biSystemMenu});
  EXPECT_TRUE(tailleFixe);
  // Beside the bar's icon and close button.
  EXPECT_GE(largeurTitre, largeurTitreGras + 60);

  // Shown only: nothing to validate, closing answers False.
  bool actifs = true;
  PosterSurFiche<TFicheTexteSkin>(
      [&](TFicheTexteSkin* F) { actifs = F->EditTexte()->Enabled() || F->BtnValider()->Enabled(); }, resteeOuverte);
  texte = u"figé";
  EXPECT_FALSE(SaisirTexte(u"Titre", 10, u"Nom :", false, texte, false));
  EXPECT_FALSE(actifs);
  EXPECT_EQ(texte, u"figé");
}

TEST_F(Fiches, LibellesServeur) {
  bool resteeOuverte = false;
  String nom = u"Serveur", description = u"Ancienne";
  PosterSurFiche<TFicheSaisieLibellesServeurAdministre>(
      [&](TFicheSaisieLibellesServeurAdministre* F) {
        EXPECT_EQ(F->Caption(), u"Saisie des libellés du serveur");
        EXPECT_EQ(F->EditNom()->Text(), u"Serveur");
        EXPECT_EQ(F->ClientWidth(), 400);
        F->EditNom()->SetText(u"");
        EXPECT_FALSE(F->BtnValider()->Enabled());
        F->EditNom()->SetText(u"  ");
        EXPECT_TRUE(F->BtnValider()->Enabled()) << "blanks are a name";
        F->EditDescription()->SetText(u"Nouvelle ");
        F->BtnValider()->Click();
      },
      resteeOuverte);
  EXPECT_TRUE(TFicheSaisieLibellesServeurAdministre::Executer(nom, description));
  EXPECT_FALSE(resteeOuverte);
  EXPECT_EQ(nom, u"  ");
  EXPECT_EQ(description, u"Nouvelle ");
}

TEST_F(Fiches, ChoixLangue) {
  const auto dossier = std::filesystem::temp_directory_path() / ("q-langue-" + std::to_string(getpid()));
  std::filesystem::remove_all(dossier);
  DefinirDossiersLocalesEnregistrees(U((dossier / "u").string()), U((dossier / "m").string()));
  TypeDefinitionsLangues langues(2);
  langues[0].IdLangue = 0x040C;
  langues[0].Description = u"Français";
  langues[1].IdLangue = 0x0409;
  langues[1].Description = u"English";

  // None active: nothing selected, Valider off until one is picked.
  auto* fiche = Nouveau<TFicheChoixLangue>(nullptr, langues, u"Console");
  EXPECT_EQ(fiche->CBLangues()->ItemIndex(), -1);
  EXPECT_FALSE(fiche->BtnValider()->Enabled());
  EXPECT_EQ(fiche->LabelExplication()->Caption(), u"Choisissez la langue dans laquelle vous souhaitez exécuter Console");
  EXPECT_EQ(fiche->Caption(), u"Choix de la langue de l'application");
  fiche->Free();

  langues[0].Actif = true;
  fiche = Nouveau<TFicheChoixLangue>(nullptr, langues, u"Console");
  EXPECT_EQ(fiche->CBLangues()->ItemIndex(), 0);
  EXPECT_TRUE(fiche->BtnValider()->Enabled());
  fiche->CBLangues()->SetItemIndex(1);
  fiche->BtnValider()->Click();
  EXPECT_EQ(fiche->ModalResult(), mrOk);
  fiche->Free();
  uint16_t id = 0;
  EXPECT_TRUE(LireLocaleEnregistree(false, TPath::FichierProgramme(), id));
  EXPECT_EQ(id, 0x0409);
  EXPECT_EQ(FMessages.Messages->Textes(),
            std::vector<String>{u"La langue \"English\" sera prise en compte au prochain démarrage de l'application."});
  DefinirDossiersLocalesEnregistrees(u"", u"");
  std::filesystem::remove_all(dossier);
}

} // namespace QuorlinTest::SaisiesSimplesTest
