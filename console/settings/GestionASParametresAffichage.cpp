#include "console/settings/GestionASParametresAffichage.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "console/core/EntiteAdministrable.h"
#include "console/users/affichage/Type_ColonneUtilisateurs.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Exception.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/list/SerialisationColonnes.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/TableUTI_FamilleBU.h"

#include <vector>

namespace Quorlin {

namespace {

constexpr const char16_t* ElementListeUtilisateurs = u"ParamsAffListeUtilisateurs";
// Spelled so in the files already written.
constexpr const char16_t* ElementListeSauvegardes = u"ParamsAffListeSauvergardes";
constexpr const char16_t* PrefixeColonneFamille = u"ColUtilisateurFamille";
// With no sort column stored, the list sorts on the login.
constexpr int32_t ColonneTriParDefaut = 1;

// One column as stored: its element, its key in the layout, its width at
// 96 dpi, and whether the stored sort names it.
struct TColonneStockee {
  String Element;
  String Cle;
  int32_t LargeurParDefaut;
  bool Triee;
};

// A stored sort column's name read back (the user list's vocabulary);
// anything else keeps AColonne.
void ColonneDepuisNom(const String& ANom, int32_t& AColonne, uint32_t& AFamille) {
  uint8_t colonne = AColonne >= 0 && AColonne <= DerniereColonneUtilisateur ? uint8_t(AColonne) : ColonneTriParDefaut;
  AFamille = 0;
  TUtilitaireColonneUtilisateur::ColonneDepuisNom(ANom, colonne, AFamille);
  AColonne = colonne;
}

// The stored Booleans: -1 or 0 written, any number and "true"/"false" read.
bool EssayerTexteVersBooleen(const String& ATexte, bool& AValeur) {
  int32_t nombre = 0;
  if (TryStrToInt(ATexte, nombre)) AValeur = nombre != 0;
  else if (SameText(ATexte, u"true")) AValeur = true;
  else if (SameText(ATexte, u"false")) AValeur = false;
  else return false;
  return true;
}

bool TexteVersBooleen(const String& ATexte) {
  bool valeur = false;
  if (!EssayerTexteVersBooleen(ATexte, valeur)) throw EConvertError(u"'" + ATexte + u"' is not a valid boolean value");
  return valeur;
}

String BooleenVersTexte(bool A) { return A ? u"-1" : u"0"; }

// The text of the element a path names, nothing when absent.
bool LireTexte(const TNoeudXml& ANoeud, StringView AChemin, String& ATexte) {
  const TNoeudXml texte = ANoeud ? ANoeud.SelectionnerNoeud(String(AChemin) + u"/text()") : TNoeudXml();
  if (!texte) return false;
  ATexte = texte.Valeur();
  return true;
}

TBaseXiUTI* BaseOuverte(IAccesseurBaseUTI* ABase) { return ABase ? ABase->GetBaseUTI() : nullptr; }

// The user list's columns: the standard ones, then one per family of users
// of the copy when it is open.
std::vector<TColonneStockee> ColonnesUtilisateurs(IAccesseurBaseUTI* ABase, int32_t AColonneTri,
                                                  uint32_t AFamilleTri) {
  std::vector<TColonneStockee> colonnes;
  for (uint8_t i = 0; i <= DerniereColonneUtilisateur; ++i) {
    const String nom = TUtilitaireColonneUtilisateur::NomColonne(i);
    colonnes.push_back({nom, nom, TUtilitaireColonneUtilisateur::LargeurParDefaut(i),
                        AColonneTri == static_cast<int32_t>(i) && AFamilleTri == 0});
  }
  if (TBaseXiUTI* base = BaseOuverte(ABase)) {
    TXiFamilleBU* familles = base->FamilleBU();
    for (uint32_t numero : familles->GetFamillesDeGenre(TypeGenreFamilleBU::GFBU_Utilisateur)) {
      const uint32_t ident = familles->Get(numero).Ident;
      const String texte = UIntToStr(ident);
      colonnes.push_back({String(PrefixeColonneFamille) + texte, String(PrefixeColonneFamille) + u"/" + texte,
                          TUtilitaireColonneUtilisateur::LargeurParDefaut(ColonneUtilisateurFamille),
                          AColonneTri == ColonneUtilisateurFamille && AFamilleTri != 0 && ident == AFamilleTri});
    }
  }
  return colonnes;
}

std::vector<TColonneStockee> ColonnesSauvegardes() {
  std::vector<TColonneStockee> colonnes;
  for (uint8_t i = 0; i < 37; ++i) {
    const auto colonne = static_cast<TypeColonneSauvegardesEtArchives>(i);
    const String nom = TUtilitaireColonneSauvegardesEtArchives::NomColonne(colonne);
    colonnes.push_back({nom, nom, TUtilitaireColonneSauvegardesEtArchives::LargeurParDefaut(colonne), false});
  }
  return colonnes;
}

// A list's stored density, the current one when none is stored.  The
// layout's widths are kept at the current density once read.
bool LireDPI(const TNoeudXml& AListe, IPersistanceColonnes* AColonnes, int32_t& ADPI) {
  String texte;
  const bool present = LireTexte(AListe, u"DPI", texte);
  ADPI = present ? StrToInt(texte) : GetDPICourant();
  AColonnes->SetDPIMemorise(GetDPICourant());
  return present;
}

// One column read from "ListeColonnes"; an absent one is left as it is.
void LireColonne(const TNoeudXml& AListeColonnes, const TColonneStockee& AColonne, IPersistanceColonnes* AColonnes,
                 bool AAvecDPI, int32_t ADPIStocke) {
  const TNoeudXml element = AListeColonnes.SelectionnerNoeud(AColonne.Element);
  if (!element) return;
  String texte;
  AColonnes->SetRang(AColonne.Cle, LireTexte(element, u"Rang", texte) ? StrToIntDef(texte, 0) : 0);
  AColonnes->SetVisible(AColonne.Cle, LireTexte(element, u"Visibilite", texte) ? TexteVersBooleen(texte) : true);
  int32_t largeur = 0;
  if (LireTexte(element, u"Largeur", texte) && AAvecDPI && ADPIStocke > 0)
    largeur = AColonnes->ConvertirTaille(StrToInt(texte), GetDPICourant(), ADPIStocke);
  else
    largeur = ValeurAuDPI(AColonne.LargeurParDefaut);
  AColonnes->SetTailleEnPX(AColonne.Cle, largeur);
  AColonnes->SetTri(AColonne.Cle, AColonne.Triee, 1, false, 0);
}

void LireListe(const TNoeudXml& AListe, IPersistanceColonnes* AColonnes, const std::vector<TColonneStockee>& AListeCols) {
  int32_t dpi = 0;
  const bool avecDPI = LireDPI(AListe, AColonnes, dpi);
  const TNoeudXml colonnes = AListe.SelectionnerNoeud(u"ListeColonnes");
  if (!colonnes) return;
  for (const TColonneStockee& colonne : AListeCols) LireColonne(colonnes, colonne, AColonnes, avecDPI, dpi);
}

void EcrireColonnes(const TNoeudXml& AListe, IPersistanceColonnes* AColonnes,
                    const std::vector<TColonneStockee>& AListeCols) {
  const TNoeudXml liste = TXMLUtils::AjouterNoeudFils(AListe, u"ListeColonnes");
  for (const TColonneStockee& colonne : AListeCols) {
    const TNoeudXml element = TXMLUtils::AjouterNoeudFils(liste, colonne.Element);
    int32_t rang = 0;
    if (AColonnes->GetRang(colonne.Cle, rang)) TXMLUtils::AjouterNoeudTexte(element, u"Rang", IntToStr(rang));
    bool visible = true;
    if (AColonnes->GetVisible(colonne.Cle, visible))
      TXMLUtils::AjouterNoeudTexte(element, u"Visibilite", BooleenVersTexte(visible));
    int32_t largeur = 0;
    if (AColonnes->GetTailleEnPX(colonne.Cle, largeur, GetDPICourant()))
      TXMLUtils::AjouterNoeudTexte(element, u"Largeur", IntToStr(largeur));
  }
}

} // namespace

// --- TParametresListeUtilisateurs ---

TParametresListeUtilisateurs::TParametresListeUtilisateurs(IAccesseurBaseUTI* ABase) : FBase(ABase) {}

uint32_t TParametresListeUtilisateurs::NumeroDeFamille(uint32_t AIdent) {
  TBaseXiUTI* base = BaseOuverte(FBase);
  if (!base || AIdent == 0) return 0;
  TXiFamilleBU* familles = base->FamilleBU();
  for (TypeGenreFamilleBU genre : {TypeGenreFamilleBU::GFBU_Utilisateur, TypeGenreFamilleBU::GFBU_GroupeUtilisateurs})
    for (uint32_t numero : familles->GetFamillesDeGenre(genre))
      if (familles->Get(numero).Ident == AIdent) return numero;
  return 0;
}

uint32_t TParametresListeUtilisateurs::IdentDeFamille(uint32_t ANumero) {
  TBaseXiUTI* base = BaseOuverte(FBase);
  TypeFamilleBU famille;
  if (!base || ANumero == 0 || !base->FamilleBU()->TryGetArticle(ANumero, famille)) return 0;
  return famille.Ident;
}

uint32_t TParametresListeUtilisateurs::GetNumeroFamilleUtiCumul() { return NumeroDeFamille(IdentFamilleUtiCumul); }
void TParametresListeUtilisateurs::SetNumeroFamilleUtiCumul(uint32_t ANumero) {
  IdentFamilleUtiCumul = IdentDeFamille(ANumero);
}
uint32_t TParametresListeUtilisateurs::GetNumeroFamilleUtiCourante() { return NumeroDeFamille(IdentFamilleUtiCourante); }
void TParametresListeUtilisateurs::SetNumeroFamilleUtiCourante(uint32_t ANumero) {
  IdentFamilleUtiCourante = IdentDeFamille(ANumero);
}

// --- TPersonnalisationsUtilisateurASVN ---

void TPersonnalisationsUtilisateurASVN::DeclarerPersonnalisations() {
  DeclarerPUMultiple(TPUSerialisationColonnes::Classe(), {},
                     TRef<IInstanciateurPU>(Nouveau<TInstanciateurPUSerialisationColonnes>()).Get());
}

// --- TGestionASParametresAffichage ---

TGestionASParametresAffichage::TGestionASParametresAffichage(TEntiteAdministrable* AEntite, IAccesseurBaseUTI* ABase,
                                                             IPersistanceParametresApplicatif* APersistance)
    : TObjetInterfacable(false), FPersistance(APersistance), FBase(ABase),
      FPersonnalisations(Nouveau<TPersonnalisationsUtilisateurASVN>()),
      FParametresListeUtilisateurs(Nouveau<TParametresListeUtilisateurs>(ABase)) {
  if (AEntite) AEntite->EnregistrerObjet(TGestionASParametresAffichage::Classe(), this, false, false, true);
}

TGestionASParametresAffichage::~TGestionASParametresAffichage() = default;

IPersistanceColonnes* TGestionASParametresAffichage::GetPersonnalisationColonnes(const String& AListe) {
  auto* pu = static_cast<TPUSerialisationColonnes*>(
      FPersonnalisations->GetPUMultiple(TPUSerialisationColonnes::Classe(), {AListe}, false, true));
  return pu->Persistance().Get();
}

void TGestionASParametresAffichage::Charger() {
  if (FCharge) return;
  FCharge = true;
  if (!FPersistance) return;
  const TNoeudXml racine = FPersistance->GetNodeRoot();
  if (!racine) return;
  if (const TNoeudXml liste = racine.SelectionnerNoeud(ElementListeUtilisateurs)) {
    int32_t colonneTri = ColonneTriParDefaut;
    uint32_t familleTri = 0;
    String texte;
    if (LireTexte(liste, u"ColonneTri", texte)) ColonneDepuisNom(texte, colonneTri, familleTri);
    LireListe(liste, GetPersonnalisationColonnes(CleListeUtilisateurs),
              ColonnesUtilisateurs(FBase, colonneTri, familleTri));
    TParametresListeUtilisateurs& filtre = *FParametresListeUtilisateurs;
    int64_t ident = 0;
    filtre.IdentFamilleUtiCumul =
        LireTexte(liste, u"IdentFamilleUtiCumul", texte) && TryStrToInt64(texte, ident) ? uint32_t(ident) : 0;
    ident = 0;
    filtre.IdentFamilleUtiCourante =
        LireTexte(liste, u"IdentFamilleUtiCourante", texte) && TryStrToInt64(texte, ident) ? uint32_t(ident) : 0;
    bool cumul = false;
    filtre.FamilleAvecCumul = LireTexte(liste, u"FamilleAvecCumul", texte) && EssayerTexteVersBooleen(texte, cumul) && cumul;
  }
  if (const TNoeudXml liste = racine.SelectionnerNoeud(ElementListeSauvegardes))
    LireListe(liste, GetPersonnalisationColonnes(CleListeSauvegardesEtArchives), ColonnesSauvegardes());
}

void TGestionASParametresAffichage::Sauver() {
  if (!FPersistance) return;
  const String dpi = IntToStr(GetDPICourant());
  {
    IPersistanceColonnes* colonnes = GetPersonnalisationColonnes(CleListeUtilisateurs);
    const std::vector<TColonneStockee> liste = ColonnesUtilisateurs(FBase, -1, 0);
    const TNoeudXml noeud = FPersistance->AjouterNoeud(ElementListeUtilisateurs, 1, true);
    TXMLUtils::AjouterNoeudTexte(noeud, u"DPI", dpi);
    for (const TColonneStockee& colonne : liste) {
      int32_t niveau = 0;
      bool avecSens = false;
      int8_t sens = 0;
      if (colonnes->GetTri(colonne.Cle, niveau, avecSens, sens))
        TXMLUtils::AjouterNoeudTexte(noeud, u"ColonneTri", colonne.Element);
    }
    EcrireColonnes(noeud, colonnes, liste);
    const TParametresListeUtilisateurs& filtre = *FParametresListeUtilisateurs;
    TXMLUtils::AjouterNoeudTexte(noeud, u"IdentFamilleUtiCumul", UIntToStr(filtre.IdentFamilleUtiCumul));
    TXMLUtils::AjouterNoeudTexte(noeud, u"IdentFamilleUtiCourante", UIntToStr(filtre.IdentFamilleUtiCourante));
    TXMLUtils::AjouterNoeudTexte(noeud, u"FamilleAvecCumul", BooleenVersTexte(filtre.FamilleAvecCumul));
  }
  {
    const TNoeudXml noeud = FPersistance->AjouterNoeud(ElementListeSauvegardes, 1, true);
    TXMLUtils::AjouterNoeudTexte(noeud, u"DPI", dpi);
    EcrireColonnes(noeud, GetPersonnalisationColonnes(CleListeSauvegardesEtArchives), ColonnesSauvegardes());
  }
  FPersistance->EcrireFichier();
}

} // namespace Quorlin
