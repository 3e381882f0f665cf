#include "console/settings/GestionASParametresAffichage.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "console/core/EntiteAdministrable.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Exception.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/list/SerialisationColonnes.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/TableUTI_FamilleBU.h"

#include <array>
#include <vector>

namespace Quorlin {

namespace {

constexpr const char16_t* ElementListeUtilisateurs = u"ParamsAffListeUtilisateurs";
// Spelled so in the files already written.
constexpr const char16_t* ElementListeSauvegardes = u"ParamsAffListeSauvergardes";
constexpr const char16_t* PrefixeColonneFamille = u"ColUtilisateurFamille";
constexpr int32_t ColonneFamille = 16;
// With no sort column stored, the list sorts on the login.
constexpr int32_t ColonneTriParDefaut = 1;

struct TColonneStandard {
  const char16_t* Nom;
  int32_t Largeur;  // at 96 dpi
};

// The user list's columns by number: their names are the elements of the
// stored format.
constexpr std::array<TColonneStandard, 25> KColonnesUtilisateurs = {{
    {u"ColUtilisateurDesactive", 25},
    {u"ColUtilisateurIdentifiantConnexion", 102},
    {u"ColUtilisateurNom", 100},
    {u"ColUtilisateurPrenom", 80},
    {u"ColUtilisateurCivilite", 30},
    {u"ColUtilisateurStatut", 35},
    {u"ColUtilisateurMotDePasse", 85},
    {u"ColUtilisateurEmail", 100},
    {u"ColUtilisateurIndicatifTelFixe", 30},
    {u"ColUtilisateurTelFixe", 80},
    {u"ColUtilisateurIndicatifTelPortable", 30},
    {u"ColUtilisateurTelPortable", 80},
    {u"ColUtilisateurIdentLDAP", 90},
    {u"ColUtilisateurIdentCAS", 90},
    {u"ColUtilisateurIdentWsFed", 90},
    {u"ColUtilisateurIdentSaml", 90},
    {u"ColUtilisateurFamille", 175},
    {u"ColUtilisateurAdresse1", 250},
    {u"ColUtilisateurAdresse2", 250},
    {u"ColUtilisateurAdresse3", 250},
    {u"ColUtilisateurAdresse4", 250},
    {u"ColUtilisateurCodePostal", 40},
    {u"ColUtilisateurVilleAdresse", 175},
    {u"ColUtilisateurRegion", 175},
    {u"ColUtilisateurPays", 175},
}};

// The saves-and-archives list's columns, named by their kind.
constexpr std::array<const char16_t*, 37> KColonnesSauvegardes = {
    u"ColSA_Type",          u"ColSA_Date",
    u"ColSA_Matiere",       u"ColSA_Modules",
    u"ColSA_Cursus",        u"ColSA_Profs",
    u"ColSA_Classes",       u"ColSA_TDS",
    u"ColSA_Options",       u"ColSA_Groupes",
    u"ColSA_Salles",        u"ColSA_Sites",
    u"ColSA_Eleves",        u"ColSA_Responsables",
    u"ColSA_Appariteurs",   u"ColSA_Cours",
    u"ColSA_Demandes",      u"ColSA_Oraux",
    u"ColSA_Calendriers",   u"ColSA_Familles",
    u"ColSA_ServicesEnseignement", u"ColSA_Programmes",
    u"ColSA_QCM",           u"ColSA_Evaluations",
    u"ColSA_Devoirs",       u"ColSA_Notes",
    u"ColSA_Appreciations", u"ColSA_CalendriersNotation",
    u"ColSA_Absences",      u"ColSA_Retards",
    u"ColSA_Dispenses",     u"ColSA_Stages",
    u"ColSA_Entreprises",   u"ColSA_Contacts",
    u"ColSA_ModelesDocuments", u"ColSA_SMSTypes",
    u"ColSA_PanneauxLumineux",
};

int32_t LargeurSauvegardeParDefaut(size_t AColonne) {
  if (AColonne == 0) return 80;
  if (AColonne == 1) return 120;
  return 70;
}

// One column as stored: its element, its key in the layout, its width at
// 96 dpi, and whether the stored sort names it.
struct TColonneStockee {
  String Element;
  String Cle;
  int32_t LargeurParDefaut;
  bool Triee;
};

// A stored sort column's name read back: a standard column's number, or the
// family column with the family's identifier ("ColUtilisateurFamille12" or
// "ColUtilisateurFamille/12"); anything else keeps AColonne.
void ColonneDepuisNom(const String& ANom, int32_t& AColonne, uint32_t& AFamille) {
  AFamille = 0;
  for (size_t i = 0; i < KColonnesUtilisateurs.size(); ++i)
    if (ANom == KColonnesUtilisateurs[i].Nom) {
      AColonne = static_cast<int32_t>(i);
      return;
    }
  if (ANom == u"ColUtilisateurVille") {
    AColonne = 22;
    return;
  }
  const String prefixe = PrefixeColonneFamille;
  if (ANom.rfind(prefixe, 0) != 0) return;
  AColonne = ColonneFamille;
  String reste = ANom.substr(prefixe.size());
  if (!reste.empty() && reste[0] == u'/') reste.erase(0, 1);
  int64_t famille = 0;
  if (TryStrToInt64(reste, famille) && famille > 0 && famille <= UINT32_MAX) AFamille = static_cast<uint32_t>(famille);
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
  for (size_t i = 0; i < KColonnesUtilisateurs.size(); ++i)
    colonnes.push_back({KColonnesUtilisateurs[i].Nom, KColonnesUtilisateurs[i].Nom, KColonnesUtilisateurs[i].Largeur,
                        AColonneTri == static_cast<int32_t>(i) && AFamilleTri == 0});
  if (TBaseXiUTI* base = BaseOuverte(ABase)) {
    TXiFamilleBU* familles = base->FamilleBU();
    for (uint32_t numero : familles->GetFamillesDeGenre(TypeGenreFamilleBU::GFBU_Utilisateur)) {
      const uint32_t ident = familles->Get(numero).Ident;
      const String texte = UIntToStr(ident);
      colonnes.push_back({String(PrefixeColonneFamille) + texte, String(PrefixeColonneFamille) + u"/" + texte,
                          KColonnesUtilisateurs[ColonneFamille].Largeur,
                          AColonneTri == ColonneFamille && AFamilleTri != 0 && ident == AFamilleTri});
    }
  }
  return colonnes;
}

std::vector<TColonneStockee> ColonnesSauvegardes() {
  std::vector<TColonneStockee> colonnes;
  for (size_t i = 0; i < KColonnesSauvegardes.size(); ++i)
    colonnes.push_back({KColonnesSauvegardes[i], KColonnesSauvegardes[i], LargeurSauvegardeParDefaut(i), false});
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
