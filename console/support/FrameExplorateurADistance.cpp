#include "console/support/FrameExplorateurADistance.h"

#include "application/MessageSimple.h"
#include "common/foundation/DateFormat.h"
#include "foundation/Path.h"
#include "foundation/GestionIcu.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/Panneaux.h"
#include "platform/ihm/TypesFichiers.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLInputBox.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/listframework/QLTreeTabAffList.h"
#include "ui/listframework/QLTreeviewListe.h"

#include <unicode/ucol.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Quorlin {

// --- Paths ------------------------------------------------------------------------------------

bool NomFichierValide(const String& ANom) {
  return ANom.find_first_of(CaracteresInterditsNomFichier) == String::npos && ANom.find(u'\0') == String::npos;
}

String DossierDuChemin(const String& AChemin) {
  const size_t p = AChemin.find_last_of(u'/');
  return p == String::npos ? String() : AChemin.substr(0, p + 1);
}

String NomDuChemin(const String& AChemin) {
  const size_t p = AChemin.find_last_of(u'/');
  return p == String::npos ? AChemin : AChemin.substr(p + 1);
}

String ExtensionDuNom(const String& ANom) {
  const String nom = NomDuChemin(ANom);
  const size_t p = nom.find_last_of(u'.');
  return p == String::npos || p == 0 ? String() : nom.substr(p);
}

String AvecSeparateurFinal(const String& AChemin) {
  if (!AChemin.empty() && AChemin.back() == u'/') return AChemin;
  return AChemin + u"/";
}

bool EstCheminPartage(const String& AChemin) {
  return AChemin.size() > 2 && AChemin.compare(0, 2, u"//") == 0 && AChemin[2] != u'/';
}

String PartageDuChemin(const String& AChemin) {
  if (!EstCheminPartage(AChemin)) return {};
  const size_t serveur = AChemin.find(u'/', 2);
  if (serveur == String::npos || serveur + 1 >= AChemin.size()) return {};
  const size_t partage = AChemin.find(u'/', serveur + 1);
  return partage == String::npos ? AChemin : AChemin.substr(0, partage);
}

String TailleEnTexte(int64_t ATaille) {
  if (ATaille < 1024) return IntToStr(ATaille) + u" octets";
  const char16_t* unites[] = {u"Ko", u"Mo", u"Go", u"To"};
  int64_t valeur = (ATaille + 1023) / 1024;
  int unite = 0;
  while (valeur >= 1024 * 1024 && unite < 3) {
    valeur = (valeur + 1023) / 1024;
    ++unite;
  }
  return IntToStr(valeur) + u" " + unites[unite];
}

std::vector<TypeLecteurReseau> LecteursReseau(const std::string& AMountinfo) {
  // "36 35 98:0 /racine /point options... - type source options-super"
  std::vector<TypeLecteurReseau> lecteurs;
  std::istringstream lignes(AMountinfo);
  std::string ligne;
  // Mountinfo escapes blanks and backslashes in octal.
  auto deschapper = [](const std::string& A) {
    std::string r;
    for (size_t i = 0; i < A.size(); ++i)
      if (A[i] == '\\' && i + 3 < A.size() + 0 && std::isdigit(uint8_t(A[i + 1]))) {
        r += char(std::stoi(A.substr(i + 1, 3), nullptr, 8));
        i += 3;
      } else {
        r += A[i];
      }
    return r;
  };
  while (std::getline(lignes, ligne)) {
    std::istringstream champs(ligne);
    std::vector<std::string> mots;
    std::string mot;
    while (champs >> mot) mots.push_back(mot);
    const auto tiret = std::find(mots.begin(), mots.end(), "-");
    if (mots.size() < 5 || tiret == mots.end() || mots.end() - tiret < 3) continue;
    const std::string& type = *(tiret + 1);
    if (type != "cifs" && type != "smb3" && type != "nfs" && type != "nfs4") continue;
    lecteurs.push_back({Utf8VersChaine(deschapper(*(tiret + 2))), Utf8VersChaine(deschapper(mots[4]))});
  }
  return lecteurs;
}

// --- The order of names ----------------------------------------------------------------------

namespace {

// Names in their natural order: French, case aside, digits read as numbers
// ("rapport 2" before "rapport 10").  Opened once for the process; the
// collator is only read.  Nil when ICU refuses the numeric setting.
const UCollator* CollationneurNoms() {
  static const UCollator* const collationneur =
      OuvrirCollationneurNaturel(ForceCollationSecondaire, LocaleUtilisateurEpinglee);
  return collationneur;
}

// Appends the natural key of a name, ended by its 0; False (ACle as it was)
// without one.
bool AjouterCleNom(const String& ANom, std::vector<uint8_t>& ACle) {
  const UCollator* c = CollationneurNoms();
  if (!c) return false;
  const size_t debut = ACle.size();
  const auto* texte = reinterpret_cast<const UChar*>(ANom.data());
  const auto longueur = static_cast<int32_t>(ANom.size());
  size_t place = 4 * ANom.size() + 16;
  for (int essai = 0; essai < 2; ++essai) {
    ACle.resize(debut + place);
    const int32_t n = ucol_getSortKey(c, texte, longueur, ACle.data() + debut, static_cast<int32_t>(place));
    if (n <= 0) break;
    if (static_cast<size_t>(n) <= place) {
      ACle.resize(debut + static_cast<size_t>(n));
      return true;
    }
    place = static_cast<size_t>(n);
  }
  ACle.resize(debut);
  return false;
}

} // namespace

int32_t ComparerNomsFichiers(const String& A, const String& B) {
  if (const UCollator* c = CollationneurNoms()) {
    const UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(A.data()), static_cast<int32_t>(A.size()),
                                            reinterpret_cast<const UChar*>(B.data()), static_cast<int32_t>(B.size()));
    if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
  }
  return ComparerChainesUtilisateur(A, B, NORM_IGNORECASE);
}

// --- The file pane ------------------------------------------------------------------------

TListeFichiersExplorateur::TListeFichiersExplorateur(TComponent* AOwner, TFrameExplorateurADistance* AFrame)
    : TQLListBox(AOwner), FFrame(AFrame) {
  SetStyle(lbOwnerDrawFixed);
}

void TListeFichiersExplorateur::DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
  TCanvas& c = *Canvas();
  const bool choisie = AEtat.Contient(odSelected);
  c.Brush()->SetColor(choisie ? clHighlight : Color());
  c.FillRect(ARect);
  if (AIndex < 0 || size_t(AIndex) >= FFrame->FLignes.size()) return;
  const TLigneFichierExplorateur& l = FFrame->FLignes[size_t(AIndex)];
  c.Font()->SetColor(choisie ? clHighlightText : Font()->Color());
  int32_t x = ARect.Left + 2;
  const String textes[4] = {l.Caption, l.SousItems[0], l.SousItems[1], l.SousItems[2]};
  for (int i = 0; i < 4; ++i) {
    const int32_t largeur = ValeurAuDPI(LargeursColonnes[i]);
    TRect r{x, ARect.Top, x + largeur - 4, ARect.Bottom};
    if (i == 0 && (l.AvecIcone || l.Data->FEstRepertoire)) {
      // The kind's glyph before the name.
      const String glyphe(1, char16_t(l.Data->FEstRepertoire ? C_icon_folder_close : C_icon_file_alt));
      TFont ancienne;
      ancienne.Assign(*c.Font());
      c.Font()->SetName(NomPoliceQuorFont);
      c.TextRect(TRect{r.Left, r.Top, r.Left + r.Height(), r.Bottom}, r.Left, r.Top, glyphe);
      c.Font()->Assign(ancienne);
      r.Left += r.Height() + 2;
    }
    c.TextRect(r, r.Left, r.Top + (r.Height() - c.TextHeight(u"Ag")) / 2, textes[i]);
    x += largeur;
  }
}

// --- The frame ----------------------------------------------------------------------------

TFrameExplorateurADistance::TFrameExplorateurADistance(TComponent* AOwner) : TQLFrame(AOwner) {
  SaisirValeur = [](const String& ATitre, const String& AInvite, String& AValeur) {
    const String avant = AValeur;
    // The box gives its default back when cancelled: an unchanged value
    // counts as cancelled.
    const String texte = InputBox(ATitre, AInvite, AValeur);
    if (texte == avant) return false;
    AValeur = texte;
    return true;
  };
  AfficherAvertissement = [](const String& ATexte) {
    AfficherMessageSimple(true, ATexte, {}, KGenreMessageErreur, KBoutonOk, nullptr, true, true, 0, 0);
  };
  CreerComposants();
}

TFrameExplorateurADistance::~TFrameExplorateurADistance() {
  // The controls outlive this object's fields (they go with the base): what
  // they would still tell, the focus leaving the name or a node change,
  // reaches nothing.
  FOnChange = nullptr;
  FEditNomFichier->OnExit = nullptr;
  FEditNomFichier->OnKeyDown = nullptr;
  FTVExplorateur->OnNodeChange = nullptr;
  FTVExplorateur->OnNodeExpanding = nullptr;
  FTVExplorateur->OnMouseUp = nullptr;
  FCBFiltres->OnChange = nullptr;
  FListView->OnClick = nullptr;
  FListView->OnDblClick = nullptr;
  FLignes.clear();
  FListeItemData.clear();
}

void TFrameExplorateurADistance::CreerComposants() {
  SetWidth(ValeurAuDPI(734));
  SetHeight(ValeurAuDPI(325));
  FPanelHaut = Nouveau<TQLSkinPanel>(this);
  FPanelHaut->SetParent(this);
  FPanelHaut->SetAlign(alClient);
  FPanelHaut->SetBevelOuter(bvNone);

  FTVExplorateur = Nouveau<TQLTreeviewListe>(this);
  FTVExplorateur->SetName(u"FTVExplorateur");
  FTVExplorateur->SetParent(FPanelHaut);
  FTVExplorateur->SetAlign(alLeft);
  FTVExplorateur->SetWidth(ValeurAuDPI(245));
  FTVExplorateur->SetActiverEdition(false);
  FTVExplorateur->SetActiverCreation(false);
  FTVExplorateur->SetActiverSuppression(false);
  FTVExplorateur->SetAvecBouton(TypeBoutonInterne::bExport, false);
  FTVExplorateur->SetVariableIconSpacing(true);
  FTVExplorateur->SetDefaultRowHeight(int32_t(1.2 * FTVExplorateur->DefaultRowHeight()));
  // The six images, by node kind: server disk, console mount, folder, root,
  // other shares, declared share.
  auto glyphe = [](TypeCodeChar ACode) {
    return TypeInfoChar::CreateBasic(ACode, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rGrand);
  };
  FTVExplorateur->Glyphes() = {glyphe(C_icon_hdd),    glyphe(C_icon_share),   glyphe(C_icon_folder_close),
                               glyphe(C_icon_sitemap), glyphe(C_icon_globe), glyphe(C_icon_share)};
  FTVExplorateur->OnNodeChange = [this](TObjet*, uint32_t ANumero, const TypeTreeNode&) {
    FTVExplorateurNodeChange(ANumero);
  };
  FTVExplorateur->OnNodeExpanding = [this](TObjet*, uint32_t ANumero, const TypeTreeNode&, bool& AAccept) {
    AAccept = FTVExplorateurNodeExpanding(ANumero);
  };
  FTVExplorateur->OnMouseUp = [this](TObjet*, TMouseButton AButton, TShiftState, int32_t X, int32_t Y) {
    if (AButton == mbRight) PopupArbre({X, Y});
  };

  auto* splitter = Nouveau<TSplitter>(this);
  splitter->SetParent(FPanelHaut);
  splitter->SetAlign(alLeft);
  splitter->SetWidth(2);
  splitter->SetLeft(FTVExplorateur->Left() + FTVExplorateur->Width());
  FSplitter = splitter;

  FPanelVueFichiers = Nouveau<TQLSkinPanel>(this);
  FPanelVueFichiers->SetParent(FPanelHaut);
  FPanelVueFichiers->SetAlign(alClient);
  FPanelVueFichiers->SetBevelOuter(bvNone);
  FPanelEntetes = Nouveau<TQLSkinPanel>(this);
  FPanelEntetes->SetParent(FPanelVueFichiers);
  FPanelEntetes->SetAlign(alTop);
  FPanelEntetes->SetHeight(ValeurAuDPI(20));
  FPanelEntetes->SetBevelOuter(bvNone);
  FListView = Nouveau<TListeFichiersExplorateur>(this, this);
  FListView->SetName(u"FListView");
  FListView->SetParent(FPanelVueFichiers);
  FListView->SetAlign(alClient);
  FListView->SetItemHeight(ValeurAuDPI(18));
  FListView->OnClick = [this](TObjet*) { FListViewSelectItem(FListView->ItemIndex()); };
  FListView->OnDblClick = [this](TObjet*) { FListViewDblClick(FListView->ItemIndex()); };

  FPanelBas = Nouveau<TQLSkinPanel>(this);
  FPanelBas->SetParent(this);
  FPanelBas->SetAlign(alBottom);
  FPanelBas->SetHeight(ValeurAuDPI(32));
  FPanelBas->SetBevelOuter(bvNone);
  FLabelNomFichier = Nouveau<TQLLabel>(this);
  FLabelNomFichier->SetName(u"LabelNomFichier");
  FLabelNomFichier->SetParent(FPanelBas);
  FLabelNomFichier->SetCaption(Res(Frame_ExplorateurADistance_RS_NomDuFichier));
  FLabelNomFichier->SetBounds(ValeurAuDPI(8), ValeurAuDPI(9), ValeurAuDPI(90), ValeurAuDPI(16));
  FEditNomFichier = Nouveau<TQLEdit>(this);
  FEditNomFichier->SetName(u"EditNomFichier");
  FEditNomFichier->SetParent(FPanelBas);
  FEditNomFichier->SetBounds(ValeurAuDPI(100), ValeurAuDPI(5), ValeurAuDPI(300), ValeurAuDPI(22));
  FEditNomFichier->SetReadOnly(true);
  FEditNomFichier->OnExit = [this](TObjet*) { EditNomFichierExit(); };
  FEditNomFichier->OnKeyDown = [this](TObjet*, uint16_t& AKey, TShiftState) { EditNomFichierKeyDown(AKey); };
  FPanelBasDroit = Nouveau<TQLSkinPanel>(this);
  FPanelBasDroit->SetParent(FPanelBas);
  FPanelBasDroit->SetAlign(alRight);
  FPanelBasDroit->SetWidth(ValeurAuDPI(204));
  FPanelBasDroit->SetBevelOuter(bvNone);
  FCBFiltres = Nouveau<TQLComboBox>(this);
  FCBFiltres->SetName(u"CBFiltres");
  FCBFiltres->SetParent(FPanelBasDroit);
  FCBFiltres->SetBounds(ValeurAuDPI(2), ValeurAuDPI(5), ValeurAuDPI(196), ValeurAuDPI(22));
  FCBFiltres->OnChange = [this](TObjet*) { CBFiltresChange(); };
  // The file's name takes what the filters leave.
  FPanelBas->OnResize = [this](TObjet*) {
    FEditNomFichier->SetWidth(
        std::max(ValeurAuDPI(60), FPanelBas->ClientWidth() - FPanelBasDroit->Width() - FEditNomFichier->Left() - 20));
  };

  FMenuContextuel = Nouveau<TPopupMenu>(this);
}

void TFrameExplorateurADistance::SetParent(TWinControl* AParent) {
  TQLFrame::SetParent(AParent);
  if (auto* fiche = dynamic_cast<TCustomForm*>(AParent)) FTVExplorateur->SetWidth(fiche->ClientWidth() / 3);
}

void TFrameExplorateurADistance::DefinirService(IServiceSystemeFichiersADistance* AService, const String& ACible) {
  FAppels = TAppelsSystemeFichiersADistance(AService, ACible, FAppels.Attente(), FAppels.Delai());
}

int32_t TFrameExplorateurADistance::LigneSelectionnee() const { return FListView->ItemIndex(); }

void TFrameExplorateurADistance::Init(const String& AChemin, uint8_t AOptions, const TypeDefinitionsFiltre& AFiltres,
                                      TOnCheminChange AOnChange, IAttente* AAttente) {
  FOnChange = std::move(AOnChange);
  FAppels.SetAttente(AAttente);
  FFiltres.clear();
  FCBFiltres->ClearItems();
  FCBFiltres->SetItemIndex(-1);

  std::vector<String> entrees;
  int32_t choisie = -1;
  int32_t decalage = 0;
  TypeDefinitionFiltre tous;
  if (AFiltres.TryContruireFiltreTous(tous)) {
    entrees.push_back(tous.Titre);
    FFiltres.emplace(tous.Extension, std::make_unique<TInfosFiltre>(0, true));
    decalage = 1;
  }
  for (int32_t i = 0; i < AFiltres.NombreFiltres(); ++i) {
    const TypeDefinitionFiltre d = AFiltres.Get(i);
    entrees.push_back(Format(u"%s (*%s)", {d.Titre, d.Extension}));
    if (choisie < 0 && NomCorrespondAuxFiltres(NomDuChemin(AChemin), {d.Extension})) choisie = i + decalage;
    if (!FFiltres.emplace(d.Extension, std::make_unique<TInfosFiltre>(i + decalage, false)).second)
      throw Exception(u"Duplicates not allowed");
  }
  FCBFiltres->SetItems(entrees);
  FCBFiltres->SetItemIndex(choisie < 0 ? (entrees.empty() ? -1 : 0) : choisie);

  try {
    FOptions = AOptions;
    const bool fichiers = FOptions & oeAvecFichiers;
    FPanelVueFichiers->SetVisible(fichiers);
    FPanelBas->SetVisible(fichiers);
    FSplitter->SetVisible(fichiers);
    if (fichiers) {
      FTVExplorateur->SetAlign(alLeft);
      FEditNomFichier->SetReadOnly(!(FOptions & oeEnregistrement));
      // The column titles, clickable to sort.
      while (FPanelEntetes->ControlCount() > 0) FPanelEntetes->Controls(0)->Free();
      const String titres[4] = {Res(Frame_ExplorateurADistance_RS_ColonneNom), Res(RS_ColonneDate), Res(RS_ColonneType), Res(RS_ColonneTaille)};
      int32_t x = 0;
      for (int32_t i = 0; i < 4; ++i) {
        auto* titre = Nouveau<TQLLabel>(FPanelEntetes);
        titre->SetParent(FPanelEntetes);
        titre->SetCaption(titres[i]);
        titre->SetBounds(x + 2, ValeurAuDPI(2), ValeurAuDPI(TListeFichiersExplorateur::LargeursColonnes[i]) - 4,
                         ValeurAuDPI(16));
        titre->OnClick = [this, i](TObjet*) { FListViewColumnClick(i); };
        x += ValeurAuDPI(TListeFichiersExplorateur::LargeursColonnes[i]);
      }
    } else {
      FTVExplorateur->SetAlign(alClient);
    }
    const TypeInfosServeur infos = FAppels.InfosServeur();

    FNumNoeudDisquesLocaux = FNumNoeudPartagesPoste = FNumNoeudAutresPartages = 0;
    FTVExplorateur->Vider();
    FLignes.clear();
    FListeItemData.clear();
    FListView->SetItems({});
    FEnInitialisation = true;
    struct TFin {
      TFrameExplorateurADistance* F;
      ~TFin() { F->FEnInitialisation = false; }
    } fin{this};
    {
      // The roots are added in one update of the tree; the selection comes
      // after it, since the tree gives its rows back only at its end.
      const bool ouverte = FTVExplorateur->DebutMiseAJour();
      struct TFinMiseAJour {
        TQLTreeviewListe* A;
        bool O;
        ~TFinMiseAJour() {
          if (O) A->FinMiseAJour();
        }
      } finMiseAJour{FTVExplorateur, ouverte};
      AjouterDisquesLocaux(infos.NomMachineServeur, infos.DisquesLocaux);
      AjouterPartagesDuPoste();
      AjouterPartagesMemorises(infos.PartagesMemorises, 0);
    }

    bool trouve = FAppels.TestAccesChemin(AChemin, fichiers, false);
    if (trouve) {
      if (fichiers) FEditNomFichier->SetText(NomDuChemin(AChemin));
      SelectionnerChemin(AChemin);
      FRepertoireCourant = AvecSeparateurFinal(DossierDuChemin(AChemin));
    } else if (fichiers && FAppels.TestAccesChemin(DossierDuChemin(AChemin), false, false)) {
      trouve = true;
      FEditNomFichier->SetText(NomDuChemin(AChemin));
      SelectionnerChemin(DossierDuChemin(AChemin));
      FRepertoireCourant = AvecSeparateurFinal(DossierDuChemin(AChemin));
    }
    // A folder of the path gone or out of reach: the nearest one that is
    // there, the name kept (the server's whole disk says nothing of where
    // the command meant).
    for (String dossier = fichiers ? DossierDuChemin(AChemin) : AvecSeparateurFinal(AChemin);
         !trouve && dossier.size() > 1 && dossier.front() == u'/';) {
      dossier.pop_back();
      dossier = DossierDuChemin(dossier);
      if (dossier.size() <= 1) break;
      if (FAppels.TestAccesChemin(dossier, false, false)) {
        trouve = true;
        if (fichiers) FEditNomFichier->SetText(NomDuChemin(AChemin));
        SelectionnerChemin(dossier);
        FRepertoireCourant = dossier;
      }
    }
    if (!trouve) {
      if (!infos.DisquesLocaux.empty()) {
        SelectionnerChemin(AvecSeparateurFinal(infos.DisquesLocaux[0].Chemin));
        FRepertoireCourant = AvecSeparateurFinal(infos.DisquesLocaux[0].Chemin);
      }
      for (uint32_t racine : {FNumNoeudDisquesLocaux, FNumNoeudPartagesPoste, FNumNoeudAutresPartages})
        if (racine) FTVExplorateur->DeployerNoeud(racine, false);
    }
  } catch (const std::exception&) {
    // What was added stays; the dialog remains usable.
  }
}

void TFrameExplorateurADistance::AjusterColonneArbre() {
  FTVExplorateur->SetColWidths(0, std::max(0, FTVExplorateur->Width() - FTVExplorateur->GetLargeurHorsColonnes()));
}

int32_t TFrameExplorateurADistance::AjusterLargeurs() {
  const bool fichiers = FOptions & oeAvecFichiers;
  // Each root's name as the tree draws it, in the tree's font: after its
  // button and the pictures the tree keeps room for, each a row high.
  TQuorlinListe* grille = FTVExplorateur->Liste();
  grille->AppliquerPoliceDessin();
  TCanvas& canvas = *grille->GetCanvasDessin();
  const int32_t m = grille->Marge4();
  const int32_t debut = 3 * (grille->DefaultRowHeight() - 2 + m / 2) + m + m / 2;
  int32_t colonne = 0;
  for (int32_t ligne = grille->FixedRows(); ligne < grille->RowCount(); ++ligne) {
    TypeNodeInfo info;
    if (!FTVExplorateur->GetInfoNoeudLigne(ligne, info) ||
        (info.Node.CustomSortIndex != neRacine && info.Node.CustomSortIndex != neRacineAutresPartages))
      continue;
    colonne = std::max(colonne, debut + canvas.TextWidth(info.Node.Caption) + 2 * m);
  }
  int32_t ajoutee = 0;
  // The room the tree shows, beside its own bars and borders.
  const int32_t manque = colonne - grille->ClientWidth();
  if (manque > 0) {
    ajoutee += manque;
    if (fichiers) FTVExplorateur->SetWidth(FTVExplorateur->Width() + manque);
  }
  if (fichiers) {
    // The longest entry with room for the box's arrow (the ideal width of
    // its list holds a scroll bar's).
    const int32_t voulue = std::max(ValeurAuDPI(196), FCBFiltres->GetLargeurIdeale() + ValeurAuDPI(4));
    if (voulue > FCBFiltres->Width()) {
      ajoutee += voulue - FCBFiltres->Width();
      FPanelBasDroit->SetWidth(FPanelBasDroit->Width() + voulue - FCBFiltres->Width());
      FCBFiltres->SetWidth(voulue);
    }
    FPanelBas->OnResize(FPanelBas);
  }
  return ajoutee;
}

uint32_t TFrameExplorateurADistance::AjouterNoeud(uint32_t APere, const String& ACaption, const String& AChemin,
                                                  TypeNoeudExplorateur AGenre, bool AAvecFils, bool ACharge) {
  TypeTreeNode noeud = DefaultTreeNode(ACaption, nullptr);
  noeud.IdString = AChemin;
  noeud.CustomSortIndex = AGenre;
  noeud.LeftImageIndex.Ajouter(AGenre);
  noeud.HasChildren = AAvecFils;
  noeud.Tag = ACharge ? 1 : 0;
  return FTVExplorateur->AjouterNoeudFin(APere, noeud);
}

void TFrameExplorateurADistance::AjouterDisquesLocaux(const String& ANomMachine, const TDisqueOuPartageDynArray& ADisques) {
  FNumNoeudDisquesLocaux = AjouterNoeud(0, Format(Res(RS_RacineDisquesServeur_S), {ANomMachine}), {}, neRacine, true, true);
  for (const TypeDisqueOuPartage& d : ADisques)
    AjouterNoeud(FNumNoeudDisquesLocaux, d.Nom, d.Chemin, neDisqueServeur, true, false);
}

void TFrameExplorateurADistance::AjouterPartagesDuPoste() {
  std::string texte;
  if (FILE* f = std::fopen(FichierMontages.c_str(), "re")) {
    char tampon[4096];
    size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) texte.append(tampon, n);
    std::fclose(f);
  }
  for (const TypeLecteurReseau& l : LecteursReseau(texte)) {
    if (!FNumNoeudPartagesPoste) {
      char nom[256] = {};
      ::gethostname(nom, sizeof nom - 1);
      FNumNoeudPartagesPoste =
          AjouterNoeud(0, Format(Res(RS_RacinePartagesPoste_S), {Utf8VersChaine(nom)}), {}, neRacine, true, true);
    }
    AjouterNoeud(FNumNoeudPartagesPoste, Format(u"%s (%s)", {l.Source, l.PointMontage}), l.PointMontage, neLecteurPoste,
                 true, false);
  }
}

void TFrameExplorateurADistance::AjouterPartagesMemorises(const TDisqueOuPartageDynArray& APartages, uint32_t ARacine) {
  if (!ARacine) {
    FNumNoeudAutresPartages =
        AjouterNoeud(0, Res(RS_RacineAutresPartages), {}, neRacineAutresPartages, true, !APartages.empty());
    ARacine = FNumNoeudAutresPartages;
  }
  for (const TypeDisqueOuPartage& p : APartages)
    AjouterNoeud(ARacine, Format(u"%s", {p.Chemin}), p.Chemin, nePartageDeclare, true, false);
}

bool TFrameExplorateurADistance::FTVExplorateurNodeExpanding(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!FTVExplorateur->GetNoeud(ANumero, noeud) || noeud.Tag == 1) return true;
  if (noeud.CustomSortIndex == neRacineAutresPartages) {
    if (noeud.NumerosFils.EstVide() && !FEnInitialisation) AjouterPartageClick();
  } else {
    AjouterNoeudsFilsRepertoire(ANumero);
  }
  return true;
}

void TFrameExplorateurADistance::AjouterNoeudsFilsRepertoire(uint32_t ANumero) {
  try {
    TypeTreeNode noeud = FTVExplorateur->LireNoeud(ANumero);
    const std::vector<String> fils = FAppels.RepertoiresFils(noeud.IdString, FOptions & oeFichiersCaches);
    const size_t prefixe = AvecSeparateurFinal(noeud.IdString).size();
    // The controller gives them in its disk's order: shown by name.
    std::vector<std::pair<String, const String*>> noms;
    noms.reserve(fils.size());
    for (const String& s : fils) noms.emplace_back(s.size() > prefixe ? s.substr(prefixe) : s, &s);
    std::stable_sort(noms.begin(), noms.end(),
                     [](const auto& A, const auto& B) { return ComparerNomsFichiers(A.first, B.first) < 0; });
    for (const auto& n : noms) AjouterNoeud(ANumero, n.first, *n.second, neDossier, true, false);
    noeud = FTVExplorateur->LireNoeud(ANumero);
    noeud.Tag = 1;
    noeud.HasChildren = false;
    FTVExplorateur->ModifierNoeud(ANumero, noeud);
  } catch (const Exception& e) {
    AfficherAvertissement(e.Message());
    if (FTVExplorateur->CanFocus()) FTVExplorateur->SetFocus();
  }
}

void TFrameExplorateurADistance::SignalerChangement(const String& AChemin, bool AValider) {
  if (FOnChange) FOnChange(AChemin, AValider);
}

void TFrameExplorateurADistance::FTVExplorateurNodeChange(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!FTVExplorateur->GetNoeud(ANumero, noeud)) return;
  if (FOptions & oeAvecFichiers) {
    FRepertoireCourant = noeud.IdString.empty() ? String() : AvecSeparateurFinal(noeud.IdString);
    VisualiserFichiers(noeud.IdString);
    SignalerChangement(TPath::Make(FRepertoireCourant, NomDuChemin(FEditNomFichier->Text())), false);
  } else {
    SignalerChangement(noeud.IdString, false);
  }
}

const std::pair<const String, std::unique_ptr<TInfosFiltre>>* TFrameExplorateurADistance::FiltreSelectionne() const {
  for (const auto& f : FFiltres)
    if (f.second->FCBItemIndex >= 0 && f.second->FCBItemIndex == FCBFiltres->ItemIndex()) return &f;
  return nullptr;
}

void TFrameExplorateurADistance::VisualiserFichiers(const String& ADirectory) {
  FLignes.clear();
  FListeItemData.clear();
  FListView->SetItems({});
  if (ADirectory.empty()) return;
  try {
    std::vector<String> filtres;
    if (const auto* f = FiltreSelectionne()) {
      size_t debut = 0;
      for (;;) {
        const size_t p = f->first.find(u';', debut);
        filtres.push_back(f->first.substr(debut, p == String::npos ? String::npos : p - debut));
        if (p == String::npos) break;
        debut = p + 1;
      }
    }
    const TFichierOuRepertoireDynArray entrees = FAppels.RepertoiresEtFichiers(ADirectory, filtres, FOptions & oeFichiersCaches);
    FLignes.reserve(entrees.size());
    FListeItemData.reserve(entrees.size());
    // Entries of one second share their date's text.
    int64_t secondeTexte = -1;
    String texteDate;
    for (const TypeFichierOuRepertoire& e : entrees) {
      // The entry's path as the controller will read it back.
      FListeItemData.push_back(
          std::make_unique<TItemData>(TPath::Make(ADirectory, e.Nom), !e.EstUnFichier, e.DateModification));
      TLigneFichierExplorateur& ligne = FLignes.emplace_back();
      ligne.Data = FListeItemData.back().get();
      ligne.Caption = e.Nom;
      if (const int64_t seconde = int64_t(e.DateModification * 86400.0); seconde != secondeTexte) {
        secondeTexte = seconde;
        texteDate = FormaterDateSelon(u"dd/mm/yyyy", e.DateModification, FormatsLocaux()) + u" " +
                    HeureEnTexte(e.DateModification, fdAvecSecondes);
      }
      ligne.SousItems[0] = texteDate;
      if (e.EstUnFichier) {
        const String extension = ExtensionDuNom(e.Nom);
        auto it = FFiltres.find(extension);
        if (it == FFiltres.end() || !it->second->FTypeConnu) {
          TypeInfosTypeFichier type;
          const bool connu = !extension.empty() && InfosTypeFichier(extension, type);
          if (it == FFiltres.end()) it = FFiltres.emplace(extension, std::make_unique<TInfosFiltre>(-1, false)).first;
          it->second->InitInfos(connu ? type.NomIcone : String(),
                                connu ? type.Description : TypeFichierSansDescription(extension));
        }
        ligne.SousItems[1] = it->second->FNomType;
        ligne.AvecIcone = !it->second->FIcon.empty();
        ligne.SousItems[2] = TailleEnTexte(e.Taille);
      } else {
        ligne.SousItems[1] = Res(RS_DossierDeFichiers);
      }
    }
  } catch (const std::exception&) {
    // The lines already received stay.
  }
  TrierLignes();
}

int32_t TFrameExplorateurADistance::ComparerLignes(const TLigneFichierExplorateur& A,
                                                   const TLigneFichierExplorateur& B) const {
  int32_t r;
  if (A.Data->FEstRepertoire != B.Data->FEstRepertoire) {
    r = A.Data->FEstRepertoire ? -1 : 1;
  } else if (FColonneTri == 1) {
    r = A.Data->FDateModification < B.Data->FDateModification   ? -1
        : A.Data->FDateModification > B.Data->FDateModification ? 1
                                                                 : 0;
  } else if (FColonneTri == 0) {
    r = ComparerNomsFichiers(A.Caption, B.Caption);
  } else {
    r = ComparerChainesUtilisateur(TexteTri(A), TexteTri(B), NORM_IGNORECASE);
  }
  return FTriCroissant ? r : -r;
}

const String& TFrameExplorateurADistance::TexteTri(const TLigneFichierExplorateur& A) const {
  return FColonneTri == 2 || FColonneTri == 3 ? A.SousItems[FColonneTri - 1] : A.Caption;
}

void TFrameExplorateurADistance::TrierLignes() {
  const TItemData* choisie = LigneSelectionnee() >= 0 && size_t(LigneSelectionnee()) < FLignes.size()
                                 ? FLignes[size_t(LigneSelectionnee())].Data
                                 : nullptr;
  // The texts' sort keys, made once each, give the comparisons of the
  // user's locale at the cost of byte comparisons; they are laid end to
  // end in one buffer, each line's starting where the previous one's ends.
  // Names take their natural order's keys.
  std::vector<uint8_t> cles;
  std::vector<size_t> debuts;
  if (FColonneTri != 1 && (FColonneTri == 0 ? CollationneurNoms() != nullptr : CleTriUtilisateurDisponible(NORM_IGNORECASE))) {
    debuts.reserve(FLignes.size() + 1);
    for (const TLigneFichierExplorateur& l : FLignes) {
      debuts.push_back(cles.size());
      if (!(FColonneTri == 0 ? AjouterCleNom(l.Caption, cles) : AjouterCleTriUtilisateur(TexteTri(l), NORM_IGNORECASE, cles))) {
        debuts.clear();
        break;
      }
    }
    if (!debuts.empty()) debuts.push_back(cles.size());
  }
  std::vector<size_t> ordre(FLignes.size());
  for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
  if (debuts.empty()) {
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](size_t A, size_t B) { return ComparerLignes(FLignes[A], FLignes[B]) < 0; });
  } else {
    // Folders first (last when descending), then by key.
    struct TCle {
      const uint8_t* Octets;
      size_t Taille;
      size_t Indice;
      bool Dossier;
    };
    std::vector<TCle> tri(FLignes.size());
    for (size_t i = 0; i < tri.size(); ++i)
      tri[i] = {cles.data() + debuts[i], debuts[i + 1] - debuts[i], i, FLignes[i].Data->FEstRepertoire};
    const bool croissant = FTriCroissant;
    std::stable_sort(tri.begin(), tri.end(), [croissant](const TCle& A, const TCle& B) {
      int r;
      if (A.Dossier != B.Dossier) {
        r = A.Dossier ? -1 : 1;
      } else {
        r = std::memcmp(A.Octets, B.Octets, std::min(A.Taille, B.Taille));
        if (r == 0) r = A.Taille < B.Taille ? -1 : A.Taille > B.Taille ? 1 : 0;
      }
      return croissant ? r < 0 : r > 0;
    });
    for (size_t i = 0; i < tri.size(); ++i) ordre[i] = tri[i].Indice;
  }
  std::vector<TLigneFichierExplorateur> triees;
  triees.reserve(FLignes.size());
  for (size_t i : ordre) triees.push_back(std::move(FLignes[i]));
  FLignes = std::move(triees);
  std::vector<String> textes;
  textes.reserve(FLignes.size());
  int32_t index = -1;
  for (const TLigneFichierExplorateur& l : FLignes) {
    if (l.Data == choisie) index = int32_t(textes.size());
    textes.push_back(l.Caption);
  }
  FListView->SetItems(std::move(textes));
  FListView->SetItemIndex(index);
}

void TFrameExplorateurADistance::FListViewColumnClick(int32_t AColonne) {
  if (AColonne == FColonneTri) FTriCroissant = !FTriCroissant;
  else FColonneTri = AColonne;
  TrierLignes();
}

void TFrameExplorateurADistance::FListViewSelectItem(int32_t ALigne) {
  if (FListView->ItemIndex() != ALigne) FListView->SetItemIndex(ALigne);
  String chemin;
  if (ALigne >= 0 && size_t(ALigne) < FLignes.size() && !FLignes[size_t(ALigne)].Data->FEstRepertoire) {
    const TItemData* d = FLignes[size_t(ALigne)].Data;
    FRepertoireCourant = AvecSeparateurFinal(DossierDuChemin(d->FChemin));
    FEditNomFichier->SetText(NomDuChemin(d->FChemin));
    chemin = d->FChemin;
  }
  SignalerChangement(chemin, false);
}

void TFrameExplorateurADistance::FListViewDblClick(int32_t ALigne) {
  if (ALigne < 0 || ALigne != FListView->ItemIndex() || size_t(ALigne) >= FLignes.size()) return;
  const TItemData* d = FLignes[size_t(ALigne)].Data;
  const String chemin = d->FChemin;
  if (d->FEstRepertoire) {
    SelectionnerChemin(AvecSeparateurFinal(chemin));
  } else {
    FEditNomFichier->SetText(NomDuChemin(chemin));
    FRepertoireCourant = AvecSeparateurFinal(DossierDuChemin(chemin));
    SignalerChangement(chemin, true);
  }
}

void TFrameExplorateurADistance::SignalerNomSaisi() {
  const String texte = FEditNomFichier->Text();
  if (!DossierDuChemin(texte).empty()) SignalerChangement(texte, false);
  else SignalerChangement(TPath::Make(FRepertoireCourant, texte), false);
}

void TFrameExplorateurADistance::EditNomFichierExit() {
  String texte = FEditNomFichier->Text();
  if (texte.empty() || DossierDuChemin(texte).empty() ||
      CompareText(AvecSeparateurFinal(DossierDuChemin(texte)), AvecSeparateurFinal(FRepertoireCourant)) == 0) {
    // The folder shown already: nothing to ask the controller.
    if (!texte.empty()) FEditNomFichier->SetText(NomDuChemin(texte));
    SignalerNomSaisi();
    return;
  }
  // Another folder typed: the path is the choice at once, and the tree goes
  // to its folder from the loop, once the click that took the focus away
  // (on "Annuler", say) has reached its button: the tree's calls to the
  // controller, made here, would let the button's release be handled before
  // its press, and the click be lost.
  FEditNomFichier->SetText(NomDuChemin(texte));
  SignalerChangement(texte, false);
  TPointeurFaible<TFrameExplorateurADistance> vivant(this);
  TBoucle::DuThread().Poster([vivant, texte] {
    TCustomForm* fiche = vivant ? vivant->FormeParente() : nullptr;
    if (!vivant || (fiche && fiche->ModalResult() != mrNone)) return;
    vivant->SelectionnerChemin(texte);
    vivant->SignalerChangement(texte, false);
  });
}

void TFrameExplorateurADistance::EditNomFichierKeyDown(uint16_t AKey) {
  if (AKey == VK_RETURN) SignalerNomSaisi();
}

void TFrameExplorateurADistance::CBFiltresChange() {
  const uint32_t noeud = FTVExplorateur->GetDernierNoeudSelectionne();
  TypeTreeNode n;
  VisualiserFichiers(noeud && FTVExplorateur->GetNoeud(noeud, n) ? n.IdString : String());
  const auto* f = FiltreSelectionne();
  if (f && !f->second->FFiltreTous && !FEditNomFichier->Text().empty()) {
    const String nom = FEditNomFichier->Text();
    const String extension = ExtensionDuNom(nom);
    FEditNomFichier->SetText(nom.substr(0, nom.size() - extension.size()) + f->first);
  }
}

uint32_t TFrameExplorateurADistance::TrouverNoeud(const String& AChemin, uint32_t ANoeud) {
  if (ANoeud) {
    TypeTreeNode noeud;
    if (!FTVExplorateur->GetNoeud(ANoeud, noeud)) return 0;
    if (!noeud.IdString.empty()) {
      const String chemin = AvecSeparateurFinal(noeud.IdString);
      const String cherche = AvecSeparateurFinal(AChemin);
      if (cherche.size() >= chemin.size() && CompareText(cherche.substr(0, chemin.size()), chemin) == 0) {
        if (cherche.size() == chemin.size()) return ANoeud;
        FTVExplorateur->DeployerNoeud(ANoeud, false);
      } else {
        return 0;
      }
    }
  }
  for (uint32_t fils : FTVExplorateur->GetNumerosFils(ANoeud))
    if (const uint32_t n = TrouverNoeud(AChemin, fils)) return n;
  return 0;
}

void TFrameExplorateurADistance::SelectionnerChemin(const String& AChemin) {
  const bool fichiers = FOptions & oeAvecFichiers;
  const String dossier = fichiers ? DossierDuChemin(AChemin) : AvecSeparateurFinal(AChemin);
  for (int essai = 0; essai < 2; ++essai) {
    if (const uint32_t n = TrouverNoeud(dossier, 0)) {
      FTVExplorateur->ChangerNoeudSelectionne(n);
      if (fichiers) {
        const String nom = NomDuChemin(AChemin);
        for (size_t i = 0; i < FLignes.size(); ++i)
          if (CompareText(FLignes[i].Caption, nom) == 0) {
            FListView->SetItemIndex(int32_t(i));
            break;
          }
      }
      return;
    }
    // A share not declared yet: declared once, then looked for again.
    if (essai > 0 || !EstCheminPartage(AChemin)) return;
    const String partage = PartageDuChemin(AChemin);
    if (partage.empty()) return;
    FAppels.EditerPartage(partage, true);
    RafraichirNoeud(FNumNoeudAutresPartages, partage);
  }
}

void TFrameExplorateurADistance::RafraichirNoeud(uint32_t ANumero, const String& ANomASelectionner) {
  TypeTreeNode noeud;
  if (!ANumero || !FTVExplorateur->GetNoeud(ANumero, noeud) || noeud.CustomSortIndex == neRacine) return;
  {
    const bool ouverte = FTVExplorateur->DebutMiseAJour();
    struct TFin {
      TQLTreeviewListe* A;
      bool O;
      ~TFin() {
        if (O) A->FinMiseAJour();
      }
    } fin{FTVExplorateur, ouverte};
    FTVExplorateur->SupprimerNoeuds(FTVExplorateur->GetNumerosFils(ANumero));
    if (noeud.CustomSortIndex == neRacineAutresPartages) {
      AjouterPartagesMemorises(FAppels.PartagesMemorises(), ANumero);
    } else {
      noeud = FTVExplorateur->LireNoeud(ANumero);
      noeud.Tag = 0;
      noeud.HasChildren = true;
      FTVExplorateur->ModifierNoeud(ANumero, noeud);
      AjouterNoeudsFilsRepertoire(ANumero);
    }
    FTVExplorateur->DeployerNoeud(ANumero, false);
  }
  if (!ANomASelectionner.empty())
    for (uint32_t fils : FTVExplorateur->GetNumerosFils(ANumero)) {
      TypeTreeNode f;
      if (FTVExplorateur->GetNoeud(fils, f) && CompareText(f.Caption, ANomASelectionner) == 0) {
        FTVExplorateur->ChangerNoeudSelectionne(fils);
        break;
      }
    }
}

bool TFrameExplorateurADistance::DemanderNom(const String& ATitre, const String& AInvite, String& AValeur,
                                             const std::function<bool(const String&)>& AValider) {
  for (;;) {
    if (!SaisirValeur(ATitre, AInvite, AValeur)) return false;
    if (AValider(AValeur)) return true;
  }
}

static bool VerifierNomDossier(TFrameExplorateurADistance& AFrame, const String& ANom) {
  if (!ANom.empty() && NomFichierValide(ANom)) return true;
  AFrame.AfficherAvertissement(Format(Res(RS_NomDossierInvalide_S), {String(CaracteresInterditsNomFichier)}));
  return false;
}

static bool VerifierNomPartage(TFrameExplorateurADistance& AFrame, const String& ANom) {
  if (!PartageDuChemin(ANom).empty() && ANom.find(u'\0') == String::npos) return true;
  AFrame.AfficherAvertissement(Res(RS_NomPartageInvalide));
  return false;
}

std::vector<std::pair<String, std::function<void()>>>
TFrameExplorateurADistance::ElementsMenuContextuel(uint32_t ANumero) {
  TypeTreeNode noeud;
  std::vector<std::pair<String, std::function<void()>>> elements;
  if (!FTVExplorateur->GetNoeud(ANumero, noeud)) return elements;
  const int32_t genre = noeud.CustomSortIndex;
  if (genre == neRacineAutresPartages) {
    elements.emplace_back(Res(RS_DeclarerPartage), [this] { AjouterPartageClick(); });
  } else if (genre != neRacine) {
    elements.emplace_back(Res(RS_CreerDossierMenu), [this, ANumero] { CreerDossierClick(ANumero); });
    if (genre == nePartageDeclare)
      elements.emplace_back(Res(RS_SupprimerPartage), [this, ANumero] { SupprimerPartageClick(ANumero); });
    if (genre == neDossier)
      elements.emplace_back(Res(RS_Renommer), [this, ANumero] { RenommerDossierClick(ANumero); });
    elements.emplace_back(Res(Frame_ExplorateurADistance_RS_Rafraichir), [this, ANumero] { RafraichirClick(ANumero); });
  }
  return elements;
}

void TFrameExplorateurADistance::PopupArbre(TPoint APoint) {
  TypeTreeNode noeud;
  const uint32_t n = FTVExplorateur->GetNoeudA(APoint.X, APoint.Y, noeud);
  if (!n || n != FTVExplorateur->GetDernierNoeudSelectionne()) return;
  const auto elements = ElementsMenuContextuel(n);
  if (elements.empty()) return;
  // A new menu each time: the items of the last node go with the old one.
  FMenuContextuel->Free();
  FMenuContextuel = Nouveau<TPopupMenu>(this);
  for (const auto& e : elements) {
    auto* item = Nouveau<TMenuItem>(FMenuContextuel);
    item->SetCaption(e.first);
    item->SetTag(int32_t(n));
    item->OnClick = [action = e.second](TObjet*) { action(); };
    FMenuContextuel->Items()->Add(item);
  }
  const TPoint ecran = FTVExplorateur->ClientToScreen(APoint);
  FMenuContextuel->Popup(ecran.X, ecran.Y);
}

void TFrameExplorateurADistance::CreerDossierClick(uint32_t ANumero) {
  try {
    const TypeTreeNode noeud = FTVExplorateur->LireNoeud(ANumero);
    String nom;
    if (!DemanderNom(Res(RS_TitreCreerDossier), Res(RS_SaisirNomDossier), nom,
                     [this](const String& A) { return VerifierNomDossier(*this, A); }))
      return;
    FAppels.CreerDossier(noeud.IdString, nom);
    RafraichirNoeud(ANumero, nom);
  } catch (const Exception& e) {
    AfficherAvertissement(e.Message());
  }
}

void TFrameExplorateurADistance::RenommerDossierClick(uint32_t ANumero) {
  try {
    const TypeTreeNode noeud = FTVExplorateur->LireNoeud(ANumero);
    String nom = noeud.Caption;
    if (!DemanderNom(Res(RS_TitreRenommerDossier), Res(RS_SaisirNomDossier), nom,
                     [this](const String& A) { return VerifierNomDossier(*this, A); }))
      return;
    // The same name, exactly: nothing to ask the controller.
    if (nom == noeud.Caption) return;
    FAppels.RenommerDossier(DossierDuChemin(noeud.IdString), noeud.Caption, nom);
    RafraichirNoeud(noeud.NumeroPere, nom);
  } catch (const Exception& e) {
    AfficherAvertissement(e.Message());
  }
}

void TFrameExplorateurADistance::AjouterPartageClick() {
  try {
    String partage;
    if (!DemanderNom(Res(RS_TitreAjouterPartage), Res(RS_SaisirPartage), partage,
                     [this](const String& A) { return VerifierNomPartage(*this, A); }))
      return;
    FAppels.EditerPartage(partage, true);
    RafraichirNoeud(FNumNoeudAutresPartages, partage);
  } catch (const Exception& e) {
    AfficherAvertissement(e.Message());
  }
}

void TFrameExplorateurADistance::SupprimerPartageClick(uint32_t ANumero) {
  try {
    const TypeTreeNode noeud = FTVExplorateur->LireNoeud(ANumero);
    FAppels.EditerPartage(noeud.IdString, false);
    RafraichirNoeud(noeud.NumeroPere, {});
  } catch (const Exception& e) {
    AfficherAvertissement(e.Message());
  }
}

void TFrameExplorateurADistance::RafraichirClick(uint32_t ANumero) {
  try {
    RafraichirNoeud(ANumero, {});
  } catch (const Exception& e) {
    AfficherAvertissement(e.Message());
  }
}

} // namespace Quorlin
