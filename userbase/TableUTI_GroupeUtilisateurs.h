// User groups (user profiles): what a user assigned to one may do on a data
// server.  Groups created for a predefined role are recognised by their
// origin, at most one per role; one group may be named the administrators'
// group of the base.
#pragma once

#include "userbase/Types_BaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(TableUTI_GroupeUtilisateurs, RS_AppelInterditDansCeContexte,
             u"Appel de cette fonction interdite dans ce contexte")

QL_ENUMERATION(TypeGenreClientMetier, GCM_ORVIK, GCM_DODOZEZAVOD)
using TypeConnexionAutoriseeGenreClientMetier = TTableauIndexe<TypeGenreClientMetier, bool>;
// The rights of a group as files before 9.0.0 kept them: one set per client.
using TypeDroitsGenreClientMetierAvant_9_0_0 = TTableauIndexe<TypeGenreClientMetier, TBytes>;

QL_ENUMERATION(TypeOrigineCreationGroupeUtilisateur, OCGU_Utilisateur, OCGU_Admin, OCGU_CPE, OCGU_Surveillant,
               OCGU_Conseiller, OCGU_Encadrement, OCGU_Infirmerie, OCGU_Medecin, OCGU_ConseildeClasse, OCGU_Mairie)

// Bit 0: the base keeps a single administrators' group, named by its manager
// of initial groups.
inline constexpr uint32_t OptionBaseUTIGroupeAdministrateurUnique = 1;

struct TypeGroupeUtilisateurs {
  uint32_t Ident = 0;
  String Nom;
  TypeGenreAutorisation Autorisations = TypeGenreAutorisation::GA_Admin;
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee{};
  TBytes Droits;  // the bytes of a rights set
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;  // seconds
  bool Synchronise = false;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = TypeOrigineCreationGroupeUtilisateur::OCGU_Utilisateur;
};
QL_CHAMPS(TypeGroupeUtilisateurs, Ident, Nom, Autorisations, ConnexionAutorisee, Droits, DeconnexionAuto,
          DelaiDeconnexion, Synchronise, OrigineCreation)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeGroupeUtilisateurs& ANouveau,
                  const TypeGroupeUtilisateurs* AActuel);

class TXiGroupeUtilisateurs_Base : public TXiBaseUti<TypeGroupeUtilisateurs> {
  QL_CLASSE(TXiGroupeUtilisateurs_Base, TXiBaseUti<TypeGroupeUtilisateurs>)
public:
  // Groups of a predefined role are indexed uniquely, others not at all.
  virtual TypeModeIndexation DeclIndexOrigineCreation(const TypeGroupeUtilisateurs& AGroupe) = 0;

protected:
  TIndexType<TypeGroupeUtilisateurs> FIndexNom = CreerIndex({u"Nom"}, true);
  TIndexType<TypeGroupeUtilisateurs> FIndexAutorisation = CreerIndex({u"Autorisations", u"Nom"}, false);
  TIndexType<TypeGroupeUtilisateurs> FIndexOrigine = CreerIndexRegle(
      {u"OrigineCreation"}, [this](const TypeGroupeUtilisateurs& g) { return DeclIndexOrigineCreation(g); });
};

class TXiGroupeUtilisateurs : public TXiGroupeUtilisateurs_Base {
  QL_CLASSE(TXiGroupeUtilisateurs, TXiGroupeUtilisateurs_Base)
public:
  explicit TXiGroupeUtilisateurs(uint32_t AOptionsBaseUTI);

  bool ModificationAutorisee(uint32_t ANumero) override;
  bool SuppressionAutorisee(uint32_t ANumero) override;
  // Keeps the protected numbers.
  void Vider() override;
  void InitialiserArticle(void* AContenu) override;
  TypeModeIndexation DeclIndexOrigineCreation(const TypeGroupeUtilisateurs& AGroupe) override;

  bool PeutModifier(uint32_t ANumero) { return ModificationAutorisee(ANumero); }
  bool PeutSupprimer(uint32_t ANumero) { return SuppressionAutorisee(ANumero); }
  void ProtegerGroupe(uint32_t ANumero);
  // Only for a base that keeps a single administrators' group; the group is
  // protected.
  void DefinirGroupeAdministrateur(uint32_t ANumero);
  // The named group, or else the administrators' group first by name; 0
  // when none.
  uint32_t GetNumeroGroupeAdministrateur() const;
  // EExceptionArticleInexistant for a missing group.
  bool EstGroupeAdministrateur(uint32_t ANumero) const;
  uint32_t NumeroParNom(const String& ANom) const;
  // Every group, by name.
  std::vector<uint32_t> NumerosParNom() const { return FIndexNom->TrierNumeros(GetNumeros(), true); }
  // By name.
  std::vector<uint32_t> NumerosParAutorisation(TypeGenreAutorisation AAutorisation) const;
  // 0 for OCGU_Utilisateur.
  uint32_t NumeroParOrigineCreation(TypeOrigineCreationGroupeUtilisateur AOrigine) const;
  uint32_t OptionsBaseUTI() const { return FOptionsBaseUTI; }

private:
  // Protections outlive a rolled-back transaction and Vider; the named
  // administrators' group follows both.
  TypeEnsembleNumeros FNumerosProteges;
  uint32_t FNumeroGroupeAdministrateur = 0;
  uint32_t FOptionsBaseUTI;
};

} // namespace Quorlin
