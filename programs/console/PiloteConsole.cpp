#include "programs/console/PiloteConsole.h"
#include "programs/console/AssemblageConsole.h"

#include "common/foundation/I_GestionMessagesEvenementsReseau.h"
#include "console/core/EntiteAdministrable.h"
#include "console/core/FichePrincipaleAdminServeur.h"
#include "foundation/DictionnaireExtensions.h"
#include "console/core/QLControleCollectionAffichage.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Boutons.h"
#include "platform/ihm/Etiquettes.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/Capture.h"
#include "platform/ihm/FenetresHautes.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/Onglets.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/Screen.h"
#include "ui/base/CrochetsObjets.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/html/QLHTMLViewerTexte.h"
#include "ui/html/QLHint.h"
#include "ui/list/QLSkinListe.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace {

using QuorlinTest::TRepondeurBoites;

std::unique_ptr<TRepondeurBoites> GRepondeur;
// Reading only: the console is driven from outside (X input), the seam
// only tells what is on the screen.
bool GLectureSeule = false;
std::string GLigne;
TBoucle::TIdentifiant GSurveillance = 0;

std::vector<TRepondeurBoites::TReponse> ReponsesScriptees() {
  static const std::map<std::string, TQLBDBouton> boutons = {
      {"Yes", QLBYes}, {"No", QLBNo}, {"OK", QLBOK}, {"Cancel", QLBCancel}, {"Fermer", QLBFermer}};
  std::vector<TRepondeurBoites::TReponse> reponses;
  const char* script = std::getenv("QUORLIN_REPONSES_BOITES");
  std::string texte = script ? script : "";
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find(',', debut);
    if (fin == std::string::npos) fin = texte.size();
    const std::string mot = texte.substr(debut, fin - debut);
    debut = fin + 1;
    if (mot.empty()) continue;
    if (mot == "Echap") reponses.push_back(TRepondeurBoites::Echap());
    else if (auto it = boutons.find(mot); it != boutons.end()) reponses.push_back(TRepondeurBoites::Clic(it->second));
    else reponses.push_back(TRepondeurBoites::Fermeture());
  }
  return reponses;
}

// What the seam tells goes to its reader alone: written whole beside
// AFichier into a file made anew, its owner's alone whatever the umask,
// then renamed over AFichier, so that a link left at either name is
// replaced, never followed, and a reader never sees half of it.  False
// when it could not be written.
bool Ecrire(const std::string& AFichier, const String& ATexte) {
  const std::string provisoire = AFichier + ".ecriture";
  ::unlink(provisoire.c_str());
  const int fd = ::open(provisoire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ecrit = ::fchmod(fd, 0600) == 0;
  const std::string octets = ChaineVersUtf8(ATexte);
  for (size_t fait = 0; ecrit && fait < octets.size();) {
    const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n <= 0) ecrit = false;
    else fait += size_t(n);
  }
  ecrit = ::close(fd) == 0 && ecrit;
  if (ecrit && ::rename(provisoire.c_str(), AFichier.c_str()) == 0) return true;
  ::unlink(provisoire.c_str());
  return false;
}

String EtatFenetres() {
  String texte;
  TCustomForm* principale = Application ? Application->MainForm() : nullptr;
  if (principale)
    texte += u"principale \"" + principale->Caption() + u"\" " + IntToStr(principale->Width()) + u" x " +
             IntToStr(principale->Height()) + (principale->Visible() ? u" visible" : u" cachée") + u"\n";
  auto* fenetre = dynamic_cast<TFormePrincipaleAdminServeur*>(principale);
  if (TEntiteAdministrable* entite = fenetre ? fenetre->EntiteCourante() : nullptr)
    texte += u"entité \"" + entite->Nom() + (entite->Verrouille() ? u"\" verrouillée\n" : u"\" déverrouillée\n");
  for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    if (f != principale && f->Visible()) texte += u"fenêtre " + String(f->ClassName()) + u" \"" + f->Caption() + u"\"\n";
  }
  return texte;
}

String VuesBoites() {
  String texte;
  if (!GRepondeur) return texte;
  for (const TRepondeurBoites::TVue& v : GRepondeur->Vues())
    texte += u"[" + v.Classe + u"] " + v.Titre + u"\n" + v.Texte + u"\n\n";
  return texte;
}

// "<form>/<control>": the control of the shown form whose class or name is
// <form> ("principale": the main window); the form itself without a control.
TControl* ControleDe(const std::string& AChemin) {
  const size_t barre = AChemin.find('/');
  if (barre == std::string::npos) return nullptr;
  const String fiche = Utf8VersChaine(AChemin.substr(0, barre));
  const String nom = Utf8VersChaine(AChemin.substr(barre + 1));
  for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    const bool choisie = fiche == u"principale" ? f == Application->MainForm()
                                                : f->Visible() && (String(f->ClassName()) == fiche || f->Name() == fiche);
    if (!choisie) continue;
    if (nom.empty()) return f;
    if (auto* c = dynamic_cast<TControl*>(f->FindComponent(nom))) return c;
  }
  return nullptr;
}

String Rectangle(const TRect& R) {
  return u"(" + IntToStr(R.Left) + u", " + IntToStr(R.Top) + u", " + IntToStr(R.Width()) + u", " +
         IntToStr(R.Height()) + u")";
}

// The cells a list's grid shows (it paints them itself: no control each),
// "cellule <column>,<row>" with what the cell shows, the fixed ones too.
void DecrireCellules(TQuorlinListe* AListe, int AProfondeur, String& ATexte) {
  const TRect client = AListe->ClientRect();
  std::vector<int32_t> lignes, colonnes;
  for (int32_t r = 0; r < AListe->RowCount(); ++r)
    if (r < AListe->FixedRows() || r >= AListe->TopRow()) lignes.push_back(r);
  for (int32_t c = 0; c < AListe->ColCount(); ++c)
    if (c < AListe->FixedCols() || c >= AListe->LeftCol()) colonnes.push_back(c);
  for (int32_t r : lignes) {
    bool visible = false;
    for (int32_t c : colonnes) {
      const TRect cellule = AListe->CellRect(c, r);
      if (cellule.Width() <= 0 || cellule.Height() <= 0 || cellule.Left >= client.Right) continue;
      if (cellule.Top >= client.Bottom) break;
      visible = true;
      // A merged cell shows once, as wide as the columns it covers.
      TListCoord couverte = TListCoord::Create(c, r);
      TRect fusion;
      if (AListe->CelluleFusionnee(couverte, fusion)) continue;
      TypeFusionCellule bloc;
      TRect bornes = cellule;
      if (AListe->BlocFusionne(TListCoord::Create(c, r), bloc, true) && bloc.PremiereColonne == c)
        bornes.Right = bornes.Left + (bloc.Droite - bloc.Gauche);
      String texte;
      int32_t largeur = 0;
      AListe->TexteAfficheCellule(TListCoord::Create(c, r), texte, largeur);
      const TPoint o = AListe->ClientToScreen({cellule.Left, cellule.Top});
      ATexte += String(size_t(2 * AProfondeur), u' ') + u"cellule " + IntToStr(c) + u"," + IntToStr(r) + u" " +
                Rectangle(Bounds(o.X, o.Y, bornes.Width(), bornes.Height()));
      // A title's words in the titles' font.
      if (r < AListe->FixedRows() && !texte.empty()) {
        AListe->AppliquerPoliceTitre();
        ATexte += u" legende:" + IntToStr(AListe->GetCanvasDessin()->TextWidth(texte));
      }
      if (!texte.empty()) ATexte += u" \"" + texte + u"\"";
      ATexte += u"\n";
    }
    // Past the last row shown; a row of no height (one a search hides)
    // shows nothing, and the rows after it show again.
    if (!visible && r >= AListe->TopRow() && AListe->GetRowHeight(r) > 0) break;
  }
  // The creation row's caption, "creation" with the room it has after its
  // plus and the width it needs.
  TQuorlinListe::TLegendeCreation creation;
  if (AListe->LegendeCreation(creation)) {
    const TPoint o = AListe->ClientToScreen({creation.X, creation.Ligne.Top});
    const int32_t place = creation.Ligne.Right - AListe->MargeCellule() - creation.X;
    ATexte += String(size_t(2 * AProfondeur), u' ') + u"creation " +
              Rectangle(Bounds(o.X, o.Y, std::max(0, place), creation.Ligne.Height())) + u" legende:" +
              IntToStr(creation.Largeur) + u" \"" + creation.Texte + u"\"\n";
  }
}

// A rich text's fields and buttons (drawn by it: no control each),
// "champ [<name>]" with where it stands and what it holds; then its links
// and identified blocks.
void DecrireChampsHtml(TQLCustomHTMLViewer* AVisionneuse, int AProfondeur, String& ATexte) {
  THtmlDocument* document = AVisionneuse->Document();
  if (!document) return;
  for (THtmlContent* n : document->FlatChildNodes()) {
    if (!THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiInput})) continue;
    THtmlInLine* champ = n->AsInLine();
    if (champ->Rects().empty()) continue;
    const TRect r = champ->Rects().front();
    const TPoint o = AVisionneuse->ClientToScreen({r.Left, r.Top});
    ATexte += String(size_t(2 * AProfondeur), u' ') + u"champ";
    if (!champ->Name().empty()) ATexte += u" " + champ->Name();
    ATexte += u" " + Rectangle(Bounds(o.X, o.Y, r.Width(), r.Height()));
    if (const String valeur = champ->Value(); !valeur.empty()) ATexte += u" \"" + valeur + u"\"";
    ATexte += u"\n";
  }
  // Its links, "lien <address>" where the first piece of each stands, and
  // its blocks that bear an identifier, "bloc <identifier>".
  std::vector<THtmlContent*> liens;
  for (THtmlContent* n : document->FlatChildNodes()) {
    if (n->Rects().empty()) continue;
    String genre, nom;
    if (n->IsBlock() && !n->FId.empty()) {
      genre = u"bloc";
      nom = n->FId;
    } else if (n->IsInLine() && !n->URL().empty()) {
      THtmlContent* lien = THtmlDocument::GetAHrefParent(n);
      if (!lien) lien = n;
      if (std::find(liens.begin(), liens.end(), lien) != liens.end()) continue;
      liens.push_back(lien);
      genre = u"lien";
      nom = n->URL();
    } else {
      continue;
    }
    const TRect r = n->Rects().front();
    const TPoint o = AVisionneuse->ClientToScreen({r.Left, r.Top});
    ATexte += String(size_t(2 * AProfondeur), u' ') + genre + u" " + nom + u" " +
              Rectangle(Bounds(o.X, o.Y, r.Width(), r.Height())) + u"\n";
  }
}

// The width a one-line caption needs in its control, in pixels: a label's
// text, a push button's text inside its face's margins, a box's caption
// beside its box as the box lays it out; 0 for other controls and for
// captions that wrap, whose height grows instead.
int32_t LargeurLegende(const TControl* AControle) {
  const String legende = AControle->Caption();
  if (legende.empty()) return 0;
  if (const auto* c = dynamic_cast<const TQLCustomCheckBox*>(AControle))
    return c->WordWrap() ? 0 : c->ZoneCaption().Right;
  if (const auto* r = dynamic_cast<const TQLRadioButton*>(AControle))
    return r->WordWrap() ? 0 : r->ZoneCaption().Right;
  const auto* bouton = dynamic_cast<const TButton*>(AControle);
  const auto* etiquette = dynamic_cast<const TCustomLabel*>(AControle);
  if ((!bouton && !etiquette) || (bouton && bouton->WordWrap()) || (etiquette && etiquette->WordWrap())) return 0;
  String texte;
  for (size_t i = 0; i < legende.size(); ++i) {
    if (legende[i] == u'&' && i + 1 < legende.size()) ++i;
    texte += legende[i];
  }
  TBitmap mesure(1, 1);
  mesure.Canvas()->Font()->Assign(*AControle->Font());
  // A caption broken on several lines is as wide as its widest line.
  int32_t largeur = 0;
  for (size_t debut = 0; debut <= texte.size();) {
    const size_t fin = std::min(texte.find(u'\n', debut), texte.size());
    String ligne = texte.substr(debut, fin - debut);
    if (!ligne.empty() && ligne.back() == u'\r') ligne.pop_back();
    largeur = std::max(largeur, mesure.Canvas()->TextWidth(ligne));
    debut = fin + 1;
  }
  // A button's caption stands four pixels inside its face on each side.
  return largeur + (bouton ? 8 : 0);
}

// The height a label's wrapped caption needs at the label's width, in
// pixels; 0 for other controls, one-line labels and empty captions.
int32_t HauteurTexte(const TControl* AControle) {
  const auto* etiquette = dynamic_cast<const TCustomLabel*>(AControle);
  if (!etiquette || !etiquette->WordWrap() || etiquette->Caption().empty()) return 0;
  TRect r = Rect(0, 0, etiquette->Width(), 0);
  etiquette->MesurerTexte(r, etiquette->FormatTexte() & ~uint32_t(DT_RIGHT | DT_CENTER));
  return r.Height();
}

// One control and its children, in screen pixels, shown ones only.
void DecrireEcran(const TControl* AControle, int AProfondeur, String& ATexte) {
  if (!AControle->Visible()) return;
  const TPoint o = AControle->ClientToScreen({0, 0});
  ATexte += String(size_t(2 * AProfondeur), u' ') + String(AControle->ClassName());
  if (!AControle->Name().empty()) ATexte += u" " + AControle->Name();
  ATexte += u" " + Rectangle(Bounds(o.X, o.Y, AControle->Width(), AControle->Height()));
  if (!AControle->Enabled()) ATexte += u" inactif";
  if (auto* caseACocher = dynamic_cast<const TButtonControl*>(AControle); caseACocher && caseACocher->Checked())
    ATexte += u" coche";
  auto* fenetre = dynamic_cast<const TWinControl*>(AControle);
  if (fenetre && fenetre->Focused()) ATexte += u" focus";
  if (const int32_t largeur = LargeurLegende(AControle); largeur > 0) ATexte += u" legende:" + IntToStr(largeur);
  if (const int32_t hauteur = HauteurTexte(AControle); hauteur > 0) ATexte += u" hauteur:" + IntToStr(hauteur);
  // A rich text that its last drawing could not show whole (a word cut at
  // its right edge).
  if (auto* html = dynamic_cast<TQLCustomHTMLViewer*>(const_cast<TControl*>(AControle)); html && html->Document()) {
    const TListeNoeudsHtml& noeuds = html->Document()->FlatChildNodes();
    if (std::any_of(noeuds.begin(), noeuds.end(), [](THtmlContent* N) { return !N->FullyVisible(); }))
      ATexte += u" coupe";
  }
  // What the control shows as its text: a page tab's label, a rich text's
  // words.
  String texte = LegendeDecrite(AControle);
  if (const auto* onglet = dynamic_cast<const TGraphicTab*>(AControle)) texte = onglet->Libelle();
  if (auto* html = dynamic_cast<TQLCustomHTMLViewer*>(const_cast<TControl*>(AControle)))
    texte = html->GetTexteBrut();
  // A list box's lines, one after the other.
  if (const auto* liste = dynamic_cast<const TCustomListBox*>(AControle); liste && texte.empty())
    for (const String& ligne : liste->Items()) texte += (texte.empty() ? u"" : u" | ") + ligne;
  // One line per control: a caption broken on several lines reads with
  // blanks in place of its breaks.
  texte = StringReplaceTout(StringReplaceTout(texte, u"\r", u""), u"\n", u" ");
  if (!texte.empty()) ATexte += u" \"" + texte + u"\"";
  ATexte += u"\n";
  if (auto* grille = dynamic_cast<TQuorlinListe*>(const_cast<TControl*>(AControle)))
    DecrireCellules(grille, AProfondeur + 1, ATexte);
  // A page control's tabs, drawn by the control itself: each shown one with
  // its page's name and caption.
  if (const auto* pages = dynamic_cast<const TPageControl*>(AControle))
    for (int32_t i = 0; i < pages->PageCount(); ++i) {
      const TRect r = pages->TabRect(i);
      if (!pages->Pages(i)->TabVisible() || r.IsEmpty()) continue;
      const TPoint p = pages->ClientToScreen({r.Left, r.Top});
      ATexte += String(size_t(2 * (AProfondeur + 1)), u' ') + u"onglet " + pages->Pages(i)->Name() + u" " +
                Rectangle(Bounds(p.X, p.Y, r.Width(), r.Height())) + u" \"" + pages->Pages(i)->Caption() + u"\"\n";
    }
  if (auto* html = dynamic_cast<TQLCustomHTMLViewer*>(const_cast<TControl*>(AControle)))
    DecrireChampsHtml(html, AProfondeur + 1, ATexte);
  if (fenetre)
    for (int32_t i = 0; i < fenetre->ControlCount(); ++i) DecrireEcran(fenetre->Controls(i), AProfondeur + 1, ATexte);
}

// What the screen shows of the console, as its user sees it: the forms
// shown, the top one first, their controls, then the menus open with
// their lines.
String Ecran() {
  String texte;
  for (TCustomForm* f : Screen->OrdreEmpilement()) {
    if (!f->Visible()) continue;
    texte += u"fiche ";
    DecrireEcran(f, 0, texte);
  }
  for (const TFenetreHaute& f : FenetresHautesVisibles()) {
    texte += (f.Menu ? u"menu " : u"fenetre " + f.NomClasse + u" ") + Rectangle(f.Bornes);
    if (!f.Titre.empty()) texte += u" \"" + f.Titre + u"\"";
    texte += u"\n";
    for (const TElementFenetreHaute& e : f.Elements) {
      if (e.Separateur) continue;
      texte += u"  element " + Rectangle(e.Bornes) + (e.Actif ? u"" : u" inactif") + u" \"" + e.Texte + u"\"\n";
    }
  }
  // The hint shown, with the words it shows: an HTML hint's as laid out,
  // not its markup.
  if (THintWindow* bulle = TGestionBulles::FenetreAffichee()) {
    const TPoint o = bulle->ClientToScreen({0, 0});
    String mots = bulle->Caption();
    if (auto* commune = dynamic_cast<TQLHintCommun*>(bulle); commune && !commune->Document().HTMLString().empty())
      mots = TexteBrutDocument(commune->Document());
    mots = Trim(StringReplaceTout(StringReplaceTout(mots, u"\r", u""), u"\n", u" "));
    texte += u"bulle " + String(bulle->ClassName()) + u" " + Rectangle(Bounds(o.X, o.Y, bulle->Width(), bulle->Height())) +
             u" \"" + mots + u"\"\n";
  }
  if (TWinControl* c = Screen->ActiveControl())
    texte += u"focus " + String(c->ClassName()) + (c->Name().empty() ? String() : u" " + c->Name()) + u"\n";
  return texte;
}

void Repondre(const std::string& AReponse) {
  const std::string ligne = AReponse + "\n";
  if (::write(STDOUT_FILENO, ligne.data(), ligne.size()) < 0) return;
}

// A command's text written to its file: "ok", or why not.
void RepondreEcrit(const std::string& AFichier, const String& ATexte) {
  Repondre(Ecrire(AFichier, ATexte) ? "ok" : "erreur écriture " + AFichier);
}

void Executer(const std::string& ALigne) {
  const size_t espace = ALigne.find(' ');
  const std::string commande = ALigne.substr(0, espace);
  const std::string fichier = espace == std::string::npos ? std::string() : ALigne.substr(espace + 1);
  TCustomForm* principale = Application->MainForm();
  if (GLectureSeule && (commande == "quitter" || commande == "saisir" || commande == "cliquer" || commande == "menu" ||
                        commande == "onglet" || commande == "reseau"))
    return Repondre("erreur lecture seule : " + commande);
  if (commande == "ecran") return RepondreEcrit(fichier, Ecran());
  if (commande == "quitter") {
    Repondre("ok");
    if (principale) principale->Close();
    else Application->Terminate();
    return;
  }
  if (commande == "saisir" || commande == "cliquer") {
    const size_t espaceTexte = fichier.find(' ');
    TControl* controle = ControleDe(fichier.substr(0, espaceTexte));
    if (!controle) return Repondre("erreur pas de contrôle " + fichier.substr(0, espaceTexte));
    if (commande == "saisir") {
      controle->SetText(Utf8VersChaine(espaceTexte == std::string::npos ? std::string() : fichier.substr(espaceTexte + 1)));
      return Repondre("ok");
    }
    // Answered first: the click may open a window whose loop runs the
    // next commands.
    Repondre("ok");
    controle->Click();
    return;
  }
  if (commande == "menu") {
    // "menu <caption>/<caption>/...": an item of the main window's menu,
    // updated as before its showing, clicked when shown and enabled.
    auto* fenetre = dynamic_cast<TFormePrincipaleAdminServeur*>(principale);
    TMenuItem* item = fenetre && fenetre->MainMenu() ? fenetre->MainMenu()->Items() : nullptr;
    for (size_t debut = 0; item && debut <= fichier.size();) {
      const size_t fin = std::min(fichier.find('/', debut), fichier.size());
      item = item->Find(Utf8VersChaine(fichier.substr(debut, fin - debut)));
      if (item) item->InitiateAction();
      debut = fin + 1;
    }
    if (!item) return Repondre("erreur pas d'entrée " + fichier);
    if (!item->Visible() || !item->Enabled()) return Repondre("erreur entrée inactive " + fichier);
    Repondre("ok");
    item->Click();
    return;
  }
  if (commande == "reseau") {
    // "reseau <text>": a lost connection's message, given to the console's
    // display of network events and shown.
    TRef<IGestionMessagesEvenementsReseau> messages;
    if (!TSingletonDictionnaireExtensions::TryGetExtension(messages))
      return Repondre("erreur pas d'affichage des messages réseau");
    messages->AjouterMessage(TypeGenreMessageReseau::GM_Deconnexion, u"127.0.0.1", 0, Utf8VersChaine(fichier),
                             u"Réseau", {});
    // Answered first: the box's loop runs the next commands.
    Repondre("ok");
    messages->AfficherMessageEnAttente(TypeGenreMessageReseau::GM_Deconnexion, false);
    return;
  }
  if (commande == "onglet") {
    // "onglet <caption>": the main window's tab of that caption, clicked.
    TGraphicTab* onglet = nullptr;
    std::function<void(TControl*)> chercher = [&](TControl* AControle) {
      if (auto* t = dynamic_cast<TGraphicTab*>(AControle); t && t->Libelle() == Utf8VersChaine(fichier)) onglet = t;
      if (auto* w = dynamic_cast<TWinControl*>(AControle))
        for (int32_t i = 0; i < w->ControlCount() && !onglet; ++i) chercher(w->Controls(i));
    };
    if (principale) chercher(principale);
    if (!onglet || !onglet->Visible() || !onglet->Enabled()) return Repondre("erreur pas d'onglet " + fichier);
    Repondre("ok");
    onglet->Click();
    return;
  }
  if (commande == "arbrefiche") {
    // "arbrefiche <form> <file>": a shown form's control tree.
    const size_t espaceFichier = fichier.find(' ');
    TControl* fiche = ControleDe(fichier.substr(0, espaceFichier) + "/");
    if (!fiche || espaceFichier == std::string::npos) return Repondre("erreur pas de fenêtre " + fichier);
    return RepondreEcrit(fichier.substr(espaceFichier + 1), ArbreControles(fiche));
  }
  if (commande == "crochets") {
    // "crochets <file>": the program's hooks of the pages, one a line,
    // "<name> oui" when set, "<name> non" when left empty.
    String texte;
    for (const auto& [nom, defini] : CrochetsConsole()) texte += Utf8VersChaine(nom) + (defini ? u" oui\n" : u" non\n");
    return RepondreEcrit(fichier, texte);
  }
  if (commande == "crochetsobjets") {
    // "crochetsobjets <file>": the hooks of the pages and windows alive
    // now, one a line, "<class> <hook> oui" when set, "… non" when empty.
    String texte;
    for (const TEtatCrochetObjet& c : CrochetsObjetsVivants())
      texte += Utf8VersChaine(c.Classe + " " + c.Nom) + (c.Defini ? u" oui\n" : u" non\n");
    return RepondreEcrit(fichier, texte);
  }
  if (commande == "etat") return RepondreEcrit(fichier, EtatFenetres());
  if (commande == "boites") return RepondreEcrit(fichier, VuesBoites());
  if (!principale) return Repondre("erreur pas de fenêtre principale");
  if (commande == "arbre") return RepondreEcrit(fichier, ArbreControles(principale));
  if (commande != "capture") return Repondre("erreur commande inconnue " + commande);
  Repondre(CapturerControle(principale)->SaveToFile(Utf8VersChaine(fichier)) ? "ok" : "erreur " + fichier);
}

void LireCommandes(uint32_t) {
  char tampon[4096];
  const ssize_t n = ::read(STDIN_FILENO, tampon, sizeof tampon);
  if (n <= 0) {
    // The harness went: nobody drives the console any more.
    TBoucle::DuThread().CesserSurveillance(GSurveillance);
    return;
  }
  GLigne.append(tampon, size_t(n));
  for (size_t fin; (fin = GLigne.find('\n')) != std::string::npos;) {
    const std::string ligne = GLigne.substr(0, fin);
    GLigne.erase(0, fin + 1);
    // Run from the loop, never inside the read.
    TBoucle::DuThread().Poster([ligne] { Executer(ligne); });
  }
}

// A program the driven console started: what its screen shows, written
// whole to AFichier each time it changes (Ecrire: its owner's alone).
void EcrireEcranAChaqueChangement(const std::string& AFichier) {
  TApplication::AjouterProcedureInitialisation([AFichier] {
    auto dernier = std::make_shared<String>();
    TBoucle::DuThread().AjouterMinuterie(100, [AFichier, dernier] {
      const String ecran = Ecran();
      // Tried again at the next turn when it could not be written.
      if (ecran == *dernier || !Ecrire(AFichier, ecran)) return;
      *dernier = ecran;
    });
  });
}

} // namespace

void InstallerPiloteConsole() {
  const char* pilote = std::getenv("QUORLIN_PILOTE_CONSOLE");
  if (!pilote) {
    // Left in the environment by the driven console for the programs it
    // starts; read once, so that their own children do not write there.
    if (const char* ecran = std::getenv("QUORLIN_ECRAN_PROGRAMMES_LANCES"); ecran && *ecran) {
      const std::string fichier = ecran;
      ::unsetenv("QUORLIN_ECRAN_PROGRAMMES_LANCES");
      EcrireEcranAChaqueChangement(fichier);
    }
    return;
  }
  GLectureSeule = std::string(pilote) == "lecture";
  // The programs the console starts (its host configuration, run as root)
  // are not driven by its input.
  ::unsetenv("QUORLIN_PILOTE_CONSOLE");
  TApplication::AjouterProcedureInitialisation([] {
    // Made at the first turn of a loop: after the console's services took
    // the idle hook, which the answerer then passes on to.  Reading only,
    // the boxes wait for their user.
    if (!GLectureSeule)
      TBoucle::DuThread().Poster([] { GRepondeur = std::make_unique<TRepondeurBoites>(ReponsesScriptees()); });
    GSurveillance = TBoucle::DuThread().Surveiller(STDIN_FILENO, EPOLLIN, LireCommandes);
  });
}

} // namespace Quorlin
