#include "console/users/affichage/TableAffVN_Utilisateurs.h"

#include "console/users/affichage/I_GestionParamsAffListeUtilisateurs.h"
#include "foundation/GestionIcu.h"
#include "platform/rtl/Chaine.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <array>

namespace Quorlin {

namespace {

// The display name's form the list shows (name, then first name).
constexpr uint8_t FormatNomPrenomListe = 5;

String IdentifiantSource(TXiIdSourceIdentifiant* AIdSources, uint32_t AUtilisateur, TypeSrcIdentifiant ASource) {
  if (!AIdSources) return String();
  const uint32_t n = AIdSources->NumeroParUtilisateurEtSource(AUtilisateur, ASource);
  return n ? AIdSources->Donnees(n).Identifiant.GetEnClair() : String();
}

int32_t ComparerTextes(const String& A, const String& B) { return ComparerTextesListeUtilisateurs(A, B); }

template <class N> int32_t ComparerNombres(N A, N B) { return A < B ? -1 : A > B ? 1 : 0; }

// The natural order's collator: French, accents and case aside, digits
// read as numbers.  Opened once for the process; ucol_strcoll only reads
// it.  Nil when ICU refuses the numeric setting.
const UCollator* CollationneurNaturel() {
  static const UCollator* const collationneur = OuvrirCollationneurNaturel(UCOL_PRIMARY, LocaleUtilisateurEpinglee);
  return collationneur;
}

String TexteRubriques(const TypeAffUtilisateur& ALigne, uint32_t AFamille) {
  const auto it = ALigne.Rubriques.find(AFamille);
  return it == ALigne.Rubriques.end() ? String() : it->second;
}

// The columns of ciphered fields: mail, telephones, postal address.
bool EstColonneChiffree(int32_t AColonne) { return (AColonne >= 7 && AColonne <= 11) || (AColonne >= 17 && AColonne <= 21); }

// The clear text of the ciphered columns; False for another column.
bool TexteChiffre(TBaseXiUTI* ABase, const TypeUtilisateur& AUtilisateur, int32_t AColonne, String& ATexte) {
  const auto telephone = [ABase](const TypeTelephoneChiffre& ATel, bool AIndicatif) {
    TRef<IFournisseurChiffreurs> f = ABase->GetFournisseurChiffreurs();
    return AIndicatif ? ATel.GetIndicatif(f.Get()) : ATel.GetNumero(f.Get());
  };
  const TypeChaineChiffree* adresses[] = {&AUtilisateur.Adresse1, &AUtilisateur.Adresse2, &AUtilisateur.Adresse3,
                                          &AUtilisateur.Adresse4, &AUtilisateur.CodePostal};
  if (!EstColonneChiffree(AColonne)) return false;
  ATexte.clear();
  if (!ABase) return true;
  switch (AColonne) {
  case 7: ATexte = ABase->DechiffrerSensible(AUtilisateur.Email); break;
  case 8: ATexte = telephone(AUtilisateur.TelephoneFixe, true); break;
  case 9: ATexte = telephone(AUtilisateur.TelephoneFixe, false); break;
  case 10: ATexte = telephone(AUtilisateur.TelephonePortable, true); break;
  case 11: ATexte = telephone(AUtilisateur.TelephonePortable, false); break;
  default: ATexte = ABase->Dechiffrer(*adresses[AColonne - 17]); break;
  }
  return true;
}

template <class V> bool Affecter(V& AChamp, V AValeur) {
  if (AChamp == AValeur) return false;
  AChamp = std::move(AValeur);
  return true;
}

// A user's identifiers at the outside sources, in the order CAS, LDAP,
// WS-Federation, SAML.
using TIdentifiantsSources = std::array<String, 4>;

int32_t IndiceSource(TypeSrcIdentifiant ASource) {
  switch (ASource) {
  case TypeSrcIdentifiant::SI_Cas: return 0;
  case TypeSrcIdentifiant::SI_LDap: return 1;
  case TypeSrcIdentifiant::SI_WsFed: return 2;
  case TypeSrcIdentifiant::SI_Saml: return 3;
  default: return -1;
  }
}

void AffecterUtilisateur(TypeAffUtilisateur& ALigne, TXiUtilisateur* AUtilisateurs,
                         const TIdentifiantsSources& AIdentifiants) {
  const TypeUtilisateur* u = AUtilisateurs->DonneesSiExiste(ALigne.NumeroUtilisateur);
  if (!u) throw EExceptionArticleInexistant(AUtilisateurs, ALigne.NumeroUtilisateur);
  ALigne.Utilisateur.Relacher();
  ALigne.LoginUtilisateur = u->SecretAuthentification.Login.GetEnClair();
  ALigne.EstSuperviseur = AUtilisateurs->EstUtilisateurInitial(ALigne.NumeroUtilisateur);
  ALigne.IdentifiantCas = AIdentifiants[0];
  ALigne.IdentifiantLdap = AIdentifiants[1];
  ALigne.IdentifiantWsFed = AIdentifiants[2];
  ALigne.IdentifiantSaml = AIdentifiants[3];
}

} // namespace

int32_t ComparerTextesListeUtilisateurs(StringView A, StringView B) {
  // An empty text first, as the system comparison puts it.
  if (A.empty() || B.empty()) return A.empty() == B.empty() ? 0 : A.empty() ? -1 : 1;
  if (const UCollator* naturel = CollationneurNaturel()) {
    const UCollationResult r =
        ucol_strcoll(naturel, reinterpret_cast<const UChar*>(A.data()), static_cast<int32_t>(A.size()),
                     reinterpret_cast<const UChar*>(B.data()), static_cast<int32_t>(B.size()));
    if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
  }
  // Texts alike but for accents, case or leading zeros: the accents
  // decide, then the case is left aside as before.
  return ComparerChainesUtilisateur(A, B, NORM_IGNORECASE);
}

void TypeAffUtilisateur::MAJUtilisateur(TXiUtilisateur* AUtilisateurs, TXiIdSourceIdentifiant* AIdSources) {
  TIdentifiantsSources identifiants;
  for (TypeSrcIdentifiant source : {TypeSrcIdentifiant::SI_Cas, TypeSrcIdentifiant::SI_LDap,
                                    TypeSrcIdentifiant::SI_WsFed, TypeSrcIdentifiant::SI_Saml})
    identifiants[size_t(IndiceSource(source))] = IdentifiantSource(AIdSources, NumeroUtilisateur, source);
  AffecterUtilisateur(*this, AUtilisateurs, identifiants);
}

void TypeAffUtilisateur::InitLigneCumul(TRequetesVisuFamilleBU* ARequetes, const TypeEnsemble<uint32_t>& ADeployees,
                                        uint32_t ANumeroRubrique) {
  FNiveauAff = TypeNiveauAffUtilisateur::NA_Rubrique;
  NumeroRubrique = ANumeroRubrique;
  FDeployee = ADeployees.Contient(ANumeroRubrique);
  if (ANumeroRubrique == 0)
    StrCumul = Res(RS_SansRubrique);
  else
    StrCumul = ARequetes ? ARequetes->NomSousFamille(ANumeroRubrique) : String();
}

std::vector<uint32_t> SousFamillesUtilisateur(TBaseXiUTI* ABase, uint32_t ANumeroUtilisateur, uint32_t AFamille) {
  std::vector<uint32_t> sousFamilles;
  if (!ABase || AFamille == 0) return sousFamilles;
  TXiRelationFamilleBU* relations = ABase->RelationFamilleBU();
  for (uint32_t r : relations->NumerosParElement(ANumeroUtilisateur, TypeGenreFamilleBU::GFBU_Utilisateur)) {
    const TypeRelationFamilleBU& relation = relations->Donnees(r);
    if (relation.NumeroFamille == AFamille && relation.NumeroSousFamille != 0)
      sousFamilles.push_back(relation.NumeroSousFamille);
  }
  std::sort(sousFamilles.begin(), sousFamilles.end());
  sousFamilles.erase(std::unique(sousFamilles.begin(), sousFamilles.end()), sousFamilles.end());
  return sousFamilles;
}

TTableAffUtilisateur::TTableAffUtilisateur(IGestionBaseUtilisateurs* AGestionBase,
                                           IGestionParamsAffListeUtilisateurs* AParams, int32_t AColonneTri)
    : TTableAff(u"FValeurTri", u"FVisible", u"FChampParente", u"", u"FDeployee",
                {u"NumeroUtilisateur", u"NumeroRubrique"}),
      FGestionBase(AGestionBase), FParamsAffListe(AParams) {
  if (AColonneTri != -1) FColonnesTri = {AColonneTri};
  FIndexRubriques = TIndexComparaison_::CreerDepuisNoms(FTable, {u"FNiveauAff", u"NumeroRubrique"}, false);
  FTable->SetHierarchique(true);
}

TTableAffUtilisateur::~TTableAffUtilisateur() = default;

TBaseXiUTI* TTableAffUtilisateur::Base() const { return FGestionBase ? FGestionBase->BaseXiUTI() : nullptr; }

const TypeUtilisateur& TTableAffUtilisateur::UtilisateurDe(const TypeAffUtilisateur& ALigne) const {
  if (const TypeUtilisateur* propre = ALigne.Utilisateur.Propre()) return *propre;
  if (ALigne.NumeroUtilisateur != 0)
    if (TBaseXiUTI* base = Base())
      if (const TypeUtilisateur* u = base->Utilisateur()->DonneesSiExiste(ALigne.NumeroUtilisateur)) return *u;
  static const TypeUtilisateur vide;
  return vide;
}

bool TTableAffUtilisateur::EstVisible(uint32_t ANumero) {
  const TypeAffUtilisateur* ligne = FTable->DonneesSiExiste(ANumero);
  if (!ligne) return false;
  if (ligne->FChampParente == 0) return true;
  const TypeAffUtilisateur* rubrique = FTable->DonneesSiExiste(ligne->FChampParente);
  return rubrique && rubrique->FDeployee && rubrique->FVisible;
}

void TTableAffUtilisateur::SetRef(TypeAffUtilisateur& ALigne, uint32_t ANumeroUtilisateur) {
  ALigne.NumeroUtilisateur = ANumeroUtilisateur;
  ALigne.NumeroRubrique = 0;
  if (!AvecRubriques) return;
  // The first of the user's rows as shown.
  const TypeAffUtilisateur* premiere = nullptr;
  for (uint32_t n : LignesUtilisateur(ANumeroUtilisateur)) {
    const TypeAffUtilisateur& ligne = FTable->Donnees(n);
    if (!premiere || ligne.FValeurTri < premiere->FValeurTri) premiere = &ligne;
  }
  if (premiere) ALigne.NumeroRubrique = premiere->NumeroRubrique;
}

uint32_t TTableAffUtilisateur::FamilleDeColonne(int32_t AColonne) const {
  if (AColonne == ColonneUtilisateurFamille) return FamilleCourante;
  const auto it = FamillesColonnes.find(AColonne);
  return it == FamillesColonnes.end() ? 0 : it->second;
}

int32_t TTableAffUtilisateur::ComparerUtilisateurs(const TypeAffUtilisateur& A, const TypeAffUtilisateur& B,
                                                   int32_t AColonne) {
  // The records are looked up only for the columns that read them.
  if (EstColonneChiffree(AColonne)) {
    // Ciphered fields compare in clear.
    String clairA, clairB;
    TexteChiffre(Base(), UtilisateurDe(A), AColonne, clairA);
    TexteChiffre(Base(), UtilisateurDe(B), AColonne, clairB);
    return ComparerTextes(clairA, clairB);
  }
  switch (AColonne) {
  case -1: return ComparerTextes(TexteRubriques(A, FamilleCourante), TexteRubriques(B, FamilleCourante));
  case 0: return ComparerNombres(A.EstDesactive, B.EstDesactive);
  case 1:
  case 6: return ComparerTextes(A.LoginUtilisateur, B.LoginUtilisateur);
  case 2: return ComparerTextes(UtilisateurDe(A).Nom, UtilisateurDe(B).Nom);
  case 3: return ComparerTextes(UtilisateurDe(A).Prenom, UtilisateurDe(B).Prenom);
  case 4: return ComparerTextes(UtilisateurDe(A).Civilite, UtilisateurDe(B).Civilite);
  case 5: return ComparerNombres(A.OrdreFctUtilisateur, B.OrdreFctUtilisateur);
  case 12: return ComparerTextes(A.IdentifiantLdap, B.IdentifiantLdap);
  case 13: return ComparerTextes(A.IdentifiantCas, B.IdentifiantCas);
  case 14: return ComparerTextes(A.IdentifiantWsFed, B.IdentifiantWsFed);
  case 15: return ComparerTextes(A.IdentifiantSaml, B.IdentifiantSaml);
  case 22: return ComparerTextes(A.StrVille, B.StrVille);
  case 23: return ComparerTextes(A.StrRegion, B.StrRegion);
  case 24: return ComparerTextes(A.StrPays, B.StrPays);
  default:
    if (const uint32_t famille = FamilleDeColonne(AColonne))
      return ComparerTextes(TexteRubriques(A, famille), TexteRubriques(B, famille));
    return 0;
  }
}

int32_t TTableAffUtilisateur::ComparerColonne(const TypeAffUtilisateur& A, const TypeAffUtilisateur& B,
                                              int32_t AColonne) {
  if (A.EstRubrique()) {
    if (AColonne != -1 || A.NumeroRubrique == B.NumeroRubrique) return 0;
    // The users in no sub-family come last.
    if (A.NumeroRubrique == 0) return 1;
    if (B.NumeroRubrique == 0) return -1;
    return ComparerTextes(A.StrCumul, B.StrCumul);
  }
  if (const int32_t r = ComparerUtilisateurs(A, B, AColonne)) return r;
  return ComparerTextes(A.LoginUtilisateur, B.LoginUtilisateur);
}

void TTableAffUtilisateur::GetTexteCellule(String& ATexte, uint32_t, const TypeAffUtilisateur& ALigne,
                                           int32_t AColonne) {
  ATexte.clear();
  if (ALigne.EstRubrique()) {
    ATexte = ALigne.StrCumul;
    return;
  }
  if (EstColonneChiffree(AColonne)) {
    TexteChiffre(Base(), UtilisateurDe(ALigne), AColonne, ATexte);
    return;
  }
  switch (AColonne) {
  case 1: ATexte = ALigne.LoginUtilisateur; break;
  case 2: ATexte = UtilisateurDe(ALigne).Nom; break;
  case 3: ATexte = UtilisateurDe(ALigne).Prenom; break;
  case 4: ATexte = UtilisateurDe(ALigne).Civilite; break;
  case 6: ATexte = ALigne.StrMotDePasseVisu; break;
  case 12: ATexte = ALigne.IdentifiantLdap; break;
  case 13: ATexte = ALigne.IdentifiantCas; break;
  case 14: ATexte = ALigne.IdentifiantWsFed; break;
  case 15: ATexte = ALigne.IdentifiantSaml; break;
  case 22: ATexte = ALigne.StrVille; break;
  case 23: ATexte = ALigne.StrRegion; break;
  case 24: ATexte = ALigne.StrPays; break;
  default:
    // 0 and 5 draw their glyphs.
    if (const uint32_t famille = FamilleDeColonne(AColonne)) ATexte = TexteRubriques(ALigne, famille);
    break;
  }
}

String TTableAffUtilisateur::LibelleRubrique(uint32_t ANumeroRubrique) const {
  if (ANumeroRubrique == 0) return Res(RS_SansRubrique);
  TBaseXiUTI* base = Base();
  return base ? base->RequetesVisuFamilleBU()->NomSousFamille(ANumeroRubrique) : String();
}

bool TTableAffUtilisateur::CalculerValeurTri(TypeAffUtilisateur& ALigne, int32_t AColonne) {
  if (ALigne.EstRubrique()) {
    // Shown, never kept: the count follows the rows.
    const uint32_t rubrique = NumeroLigneRubrique(ALigne.NumeroRubrique);
    const size_t nombre = rubrique ? GetListeFils(rubrique, true).size() : 0;
    ALigne.StrCumul = LibelleRubrique(ALigne.NumeroRubrique) + u" (" + IntToStr(int64_t(nombre)) + u")";
    return false;
  }
  TBaseXiUTI* base = Base();
  if (!base || AColonne < 0) return false;
  TXiUtilisateur* utilisateurs = base->Utilisateur();
  const uint32_t n = ALigne.NumeroUtilisateur;
  switch (AColonne) {
  case 0: return Affecter(ALigne.EstDesactive, utilisateurs->ConnexionInterditeParNumero(n));
  case 2:
  case 3:
  case 4:
    if (!ALigne.StrNomPrenom.empty()) return false;
    ALigne.StrNomPrenom = utilisateurs->GetLibelleUtilisateur(n, FormatNomPrenomListe);
    return true;
  case 5: {
    if (ALigne.OrdreFctUtilisateur != 0) return false;
    const TypeFonctionsUtilisateur& f = UtilisateurDe(ALigne).FonctionsUtilisateur;
    ALigne.OrdreFctUtilisateur = f.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur)   ? 1
                                 : f.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel) ? 2
                                                                                               : 3;
    return true;
  }
  case 6:
    if (!ALigne.StrMotDePasseVisu.empty()) return false;
    ALigne.StrMotDePasseVisu = UtilisateurDe(ALigne).SecretAuthentification.StrMotDePasseVisu(false);
    return !ALigne.StrMotDePasseVisu.empty();
  case 22: return Affecter(ALigne.StrVille, base->RequetesVisuUtilisateur()->GetVille(n));
  case 23: return Affecter(ALigne.StrRegion, base->RequetesVisuUtilisateur()->GetRegion(n));
  case 24: return Affecter(ALigne.StrPays, base->RequetesVisuUtilisateur()->GetPays(n));
  default: {
    const uint32_t famille = FamilleDeColonne(AColonne);
    if (famille == 0) return false;
    String texte = base->RequetesVisuFamilleBU()->NomsSousFamilles(SousFamillesUtilisateur(base, n, famille));
    const auto it = ALigne.Rubriques.find(famille);
    if (it != ALigne.Rubriques.end() && it->second == texte) return false;
    ALigne.Rubriques[famille] = std::move(texte);
    return true;
  }
  }
}

void TTableAffUtilisateur::SurDeploiementArticle(uint32_t, const TypeAffUtilisateur& ALigne, bool ADeploye) {
  if (!ALigne.EstRubrique()) return;
  if (ADeploye)
    RubriquesDeployees.Ajouter(ALigne.NumeroRubrique);
  else
    RubriquesDeployees.Retirer(ALigne.NumeroRubrique);
}

void TTableAffUtilisateur::ActualiserFamilles() {
  TBaseXiUTI* base = Base();
  TXiFamilleBU* familles = base ? base->FamilleBU() : nullptr;
  const auto existe = [familles](uint32_t AFamille) { return familles && AFamille && familles->ArticleExiste(AFamille); };
  if (FParamsAffListe) {
    if (const uint32_t f = FParamsAffListe->GetNumeroFamilleUtiCourante(); existe(f)) FamilleCourante = f;
    if (const uint32_t f = FParamsAffListe->GetNumeroFamilleUtiCumul(); existe(f)) FamilleRubriques = f;
    AvecRubriques = FParamsAffListe->GetFamilleAvecCumul();
  }
  const std::vector<uint32_t> familleUtilisateurs =
      familles ? familles->GetFamillesDeGenre(TypeGenreFamilleBU::GFBU_Utilisateur) : std::vector<uint32_t>();
  if (!existe(FamilleCourante) && !familleUtilisateurs.empty()) {
    FamilleCourante = familleUtilisateurs.front();
    if (FParamsAffListe) FParamsAffListe->SetNumeroFamilleUtiCourante(FamilleCourante);
  }
  if (!existe(FamilleRubriques) && !familleUtilisateurs.empty()) FamilleRubriques = familleUtilisateurs.front();
  if (AvecRubriques && familleUtilisateurs.empty()) {
    AvecRubriques = false;
    FamilleRubriques = 0;
    if (FParamsAffListe) {
      FParamsAffListe->SetFamilleAvecCumul(false);
      FParamsAffListe->SetNumeroFamilleUtiCumul(0);
    }
  }
}

// Read in one pass over the relations and the identifiers rather than
// looked up user by user.
struct TTableAffUtilisateur::TLectureReconstruction {
  std::unordered_map<uint32_t, std::vector<uint32_t>> SousFamilles;  // by user, ascending
  std::unordered_map<uint32_t, TIdentifiantsSources> Identifiants;
  std::unordered_map<uint32_t, uint32_t> LignesRubriques;          // sub-family to its rubric's article
  const TIdentifiantsSources Aucun{};

  TLectureReconstruction(TBaseXiUTI* ABase, uint32_t AFamille) {
    TXiRelationFamilleBU* relations = ABase->RelationFamilleBU();
    if (AFamille)
      for (uint32_t r : relations->NumerosParFamilleEtGenre(AFamille, TypeGenreFamilleBU::GFBU_Utilisateur)) {
        const TypeRelationFamilleBU& relation = relations->Donnees(r);
        if (relation.NumeroSousFamille) SousFamilles[relation.NumeroElement].push_back(relation.NumeroSousFamille);
      }
    for (auto& [utilisateur, sousFamilles] : SousFamilles) {
      std::sort(sousFamilles.begin(), sousFamilles.end());
      sousFamilles.erase(std::unique(sousFamilles.begin(), sousFamilles.end()), sousFamilles.end());
    }
    TXiIdSourceIdentifiant* sources = ABase->IdSourceIdentifiant();
    for (uint32_t n : sources->GetNumeros()) {
      const TypeIdSourceIdentifiant& id = sources->Donnees(n);
      if (const int32_t i = IndiceSource(id.SourceIdentifiant); i >= 0)
        Identifiants[id.NumeroUtilisateur][size_t(i)] = id.Identifiant.GetEnClair();
    }
  }
  const TIdentifiantsSources& IdentifiantsDe(uint32_t AUtilisateur) const {
    const auto it = Identifiants.find(AUtilisateur);
    return it == Identifiants.end() ? Aucun : it->second;
  }
};

void TTableAffUtilisateur::Reconstruire(bool AAvecRubriques, uint32_t AFamilleRubriques, uint32_t AFamilleCourante) {
  const bool avecAvant = AvecRubriques;
  const uint32_t familleAvant = FamilleRubriques;
  AvecRubriques = AAvecRubriques;
  FamilleRubriques = AFamilleRubriques;
  FamilleCourante = AFamilleCourante;
  // The stored choices may change the grouping again: the rows are emptied
  // when the grouping they are built for is not the one they will have.
  ActualiserFamilles();
  if (AvecRubriques != avecAvant || (AvecRubriques && FamilleRubriques != familleAvant)) FTable->Vider();
  TBaseXiUTI* base = Base();
  TXiUtilisateur* utilisateurs = base ? base->Utilisateur() : nullptr;
  // The rows of vanished users go before any row is read again.
  std::vector<uint32_t> disparues;
  for (uint32_t n : FTable->GetNumeros()) {
    const TypeAffUtilisateur& ligne = FTable->Donnees(n);
    if (!ligne.EstRubrique() && !(utilisateurs && utilisateurs->ArticleExiste(ligne.NumeroUtilisateur)))
      disparues.push_back(n);
  }
  for (uint32_t n : disparues) SupprimerLigne(n);
  if (!utilisateurs) return;
  TLectureReconstruction lecture(base, AvecRubriques ? FamilleRubriques : 0);
  const std::vector<uint32_t> sansRubrique{0};
  // A table emptied holds no row to look for.
  const bool chercher = FTable->NbArticles() != 0;
  for (uint32_t u : utilisateurs->GetNumeros()) {
    const auto it = lecture.SousFamilles.find(u);
    const std::vector<uint32_t>& rubriques = it == lecture.SousFamilles.end() ? sansRubrique : it->second;
    if (chercher)
      for (uint32_t n : LignesUtilisateur(u))
        if (!std::binary_search(rubriques.begin(), rubriques.end(), FTable->Donnees(n).NumeroRubrique))
          SupprimerLigne(n);
    for (uint32_t k : rubriques) EcrireUtilisateur(u, k, &lecture, chercher);
  }
}

uint32_t TTableAffUtilisateur::AjouterUtilisateur(uint32_t ANumeroUtilisateur, uint32_t ANumeroRubrique) {
  return EcrireUtilisateur(ANumeroUtilisateur, ANumeroRubrique, nullptr, true);
}

uint32_t TTableAffUtilisateur::EcrireUtilisateur(uint32_t ANumeroUtilisateur, uint32_t ANumeroRubrique,
                                                 TLectureReconstruction* ALecture, bool AChercher) {
  TBaseXiUTI* base = Base();
  TypeAffUtilisateur ligne;
  ligne.NumeroUtilisateur = ANumeroUtilisateur;
  ligne.NumeroRubrique = ANumeroRubrique;
  const auto lireUtilisateur = [&] {
    if (ALecture)
      AffecterUtilisateur(ligne, base->Utilisateur(), ALecture->IdentifiantsDe(ANumeroUtilisateur));
    else
      ligne.MAJUtilisateur(base->Utilisateur(), base->IdSourceIdentifiant());
    for (int32_t c : FColonnesTri) CalculerValeurTri(ligne, c);
  };
  if (const uint32_t n = AChercher ? FIndexRef->ChercherNumero(&ligne, 0) : 0) {
    FTable->Lire(n, ligne);
    lireUtilisateur();
    FTable->Modifier(n, ligne);
    return n;
  }
  uint32_t rubrique = 0;
  if (AvecRubriques) {
    uint32_t* connue = nullptr;
    if (ALecture) {
      connue = &ALecture->LignesRubriques[ANumeroRubrique];
      rubrique = *connue;
    }
    if (rubrique == 0) rubrique = NumeroLigneRubrique(ANumeroRubrique);
    if (rubrique == 0) {
      TypeAffUtilisateur cumul;
      FTable->InitialiserContenu(cumul);
      cumul.InitLigneCumul(base->RequetesVisuFamilleBU(), RubriquesDeployees, ANumeroRubrique);
      rubrique = FTable->Ajouter(cumul);
    }
    if (connue) *connue = rubrique;
  }
  ligne = FLigneVide;
  ligne.FValeurTri = 0;
  ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
  ligne.FChampParente = rubrique;
  ligne.NumeroUtilisateur = ANumeroUtilisateur;
  ligne.NumeroRubrique = ANumeroRubrique;
  ligne.Rubriques.clear();
  lireUtilisateur();
  // The row is not used again: moved into its article.
  return FTable->AjouterEnDeplacant(&ligne);
}

void TTableAffUtilisateur::SupprimerLigne(uint32_t ANumero) {
  const TypeAffUtilisateur* ligne = FTable->DonneesSiExiste(ANumero);
  if (!ligne) return;
  const uint32_t parent = ligne->FChampParente;
  FTable->SupprimerArticle(ANumero);
  const TypeAffUtilisateur* rubrique = FTable->DonneesSiExiste(parent);
  if (rubrique && rubrique->EstRubrique() && GetListeFils(parent, true).empty()) FTable->SupprimerArticle(parent);
}

uint32_t TTableAffUtilisateur::NumeroLigneRubrique(uint32_t ANumeroRubrique) {
  TypeAffUtilisateur cle;
  cle.FNiveauAff = TypeNiveauAffUtilisateur::NA_Rubrique;
  cle.NumeroRubrique = ANumeroRubrique;
  return FIndexRubriques->ChercherNumero(&cle, 0);
}

std::vector<uint32_t> TTableAffUtilisateur::LignesUtilisateur(uint32_t ANumeroUtilisateur) {
  TypeAffUtilisateur cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  return FIndexRef->ChercherNumeros(&cle, 1);
}

} // namespace Quorlin
