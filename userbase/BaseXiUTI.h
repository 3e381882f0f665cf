// The user base in memory: every table of the user base in its fixed order,
// the genre associations by-genre references need, the queries the services
// and the display use, and the typed look-ups of its services.  Also the
// devices and applications each user has logged in from, and the
// declaration base of the user base's notifiers.
//
// The base has no lock: one thread at a time uses it.
#pragma once

#include "database/bases/BaseXiAvecSession.h"
#include "userbase/RequetesVisu_Utilisateur.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_Expediteur.h"
#include "userbase/TableUTI_FamilleBU.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_Modeles.h"
#include "userbase/TableUTI_NotificationApplicative.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

namespace Quorlin {

struct TypeSourceConnexionConnue {
  uint32_t Ident = 0;
  uint32_t NumeroUtilisateur = 0;
  TypeGenreSourceConnexion Genre = TypeGenreSourceConnexion::GSC_ClientLourd;
  TypeChaineChiffree IdentifiantSysteme;
  TypeChaineChiffree LibelleSysteme;
  TypeChaineChiffree LibelleSaisi;
  TDateTime DatePremiereConnexion = 0;
  TDateTime DateDerniereConnexion = 0;
};
QL_CHAMPS(TypeSourceConnexionConnue, Ident, NumeroUtilisateur, Genre, IdentifiantSysteme, LibelleSysteme, LibelleSaisi,
          DatePremiereConnexion, DateDerniereConnexion)

class TXiSourceConnexionConnue_Base : public TXiBaseUti<TypeSourceConnexionConnue> {
  QL_CLASSE(TXiSourceConnexionConnue_Base, TXiBaseUti<TypeSourceConnexionConnue>)
public:
  explicit TXiSourceConnexionConnue_Base(TXiUtilisateur* AUtilisateurs) : FTableUtilisateurs(AUtilisateurs) {}
  void DeclarerReferencements() override;

  // 0 when none.
  uint32_t NumeroParIdentifiantSysteme(uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenre,
                                       const TypeChaineChiffree& AIdentifiantSysteme) const;
  uint32_t NumeroParLibelles(uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenre,
                             const TypeChaineChiffree& ALibelleSysteme, const TypeChaineChiffree& ALibelleSaisi) const;
  // In genre, then labels order.
  std::vector<uint32_t> NumerosParUtilisateur(uint32_t ANumeroUtilisateur) const;

protected:
  TXiUtilisateur* FTableUtilisateurs;
  TIndexType<TypeSourceConnexionConnue> FIndexIdentifiant =
      CreerIndex({u"NumeroUtilisateur", u"Genre", u"IdentifiantSysteme"}, true);
  TIndexType<TypeSourceConnexionConnue> FIndexLibelles =
      CreerIndex({u"NumeroUtilisateur", u"Genre", u"LibelleSysteme", u"LibelleSaisi"}, true);
};

class TXiSourceConnexionConnue : public TXiSourceConnexionConnue_Base {
  QL_CLASSE(TXiSourceConnexionConnue, TXiSourceConnexionConnue_Base)
public:
  using TXiSourceConnexionConnue_Base::TXiSourceConnexionConnue_Base;
};

// Bit 0: the base keeps one administrators' group; bit 1: only potential
// administrators may join an administrators' group.
inline constexpr uint8_t OptionBaseUTI_GroupeAdministrateur = 1;
inline constexpr uint8_t OptionBaseUTI_AdminPotentielSeulement = 2;
// What the controller creates its base with.
inline constexpr uint8_t OptionsBaseUTIControleur = OptionBaseUTI_AdminPotentielSeulement;

inline constexpr TGUID GuidServiceAffectationUtilisateur = TGUID::De("{C6BA8A4C-97B3-4F82-9057-4BC9C5B9449B}");

class TBaseXiUTI : public TBaseXiAvecSession {
  QL_CLASSE(TBaseXiUTI, TBaseXiAvecSession)
public:
  TBaseXiUTI(int32_t AGenreBase, IAccesseurLectureSessionCourante* AAccesSession,
             INotifieurEventImpactantSession* ANotifieurSessions, uint8_t AOptionsBaseUTI);

  void CreerTables() override;
  void AssocierGenres() override;
  void CreerRequetes() override;
  void CreerRequetesVisualisation() override;

  uint8_t OptionsBaseUTI() const { return FOptionsBaseUTI; }

  TXiCompteExpediteur* CompteExpediteur() const { return FCompteExpediteur; }
  TXiFamilleBU* FamilleBU() const { return FFamilleBU; }
  TXiGroupeUtilisateurs* GroupeUtilisateurs() const { return FGroupeUtilisateurs; }
  TXiModeleServeurDonnees* ModeleServeurDonnees() const { return FModeleServeurDonnees; }
  TXiNotificationApplicative* NotificationApplicative() const { return FNotificationApplicative; }
  TXiPaysBU* PaysBU() const { return FPaysBU; }
  TXiPolitiqueSecurite* PolitiqueSecurite() const { return FPolitiqueSecurite; }
  TXiRegionBU* RegionBU() const { return FRegionBU; }
  TXiServeurDonnees* ServeurDonnees() const { return FServeurDonnees; }
  TXiServeurSecondaire* ServeurSecondaire() const { return FServeurSecondaire; }
  TXiSousFamilleBU* SousFamilleBU() const { return FSousFamilleBU; }
  TXiUtilisateurServeurDonnees* UtilisateurServeurDonnees() const { return FUtilisateurServeurDonnees; }
  TXiVilleBU* VilleBU() const { return FVilleBU; }
  TXiUtilisateur* Utilisateur() const { return FUtilisateur; }
  TXiAffectationUtilisateur* AffectationUtilisateur() const { return FAffectationUtilisateur; }
  TXiCibleNotificationApplicative* CibleNotificationApplicative() const { return FCibleNotificationApplicative; }
  TXiContexteNotificationApplicative* ContexteNotificationApplicative() const {
    return FContexteNotificationApplicative;
  }
  TXiIdSourceIdentifiant* IdSourceIdentifiant() const { return FIdSourceIdentifiant; }
  TXiInformationsExpediteur* InformationsExpediteur() const { return FInformationsExpediteur; }
  TXiModeleAffectationUtilisateur* ModeleAffectationUtilisateur() const { return FModeleAffectationUtilisateur; }
  TXiRelationFamilleBU* RelationFamilleBU() const { return FRelationFamilleBU; }
  TXiSourceConnexionConnue* SourceConnexionConnue() const { return FSourceConnexionConnue; }

  TRequetesUtilisateur* RequetesUtilisateur() const { return FRequetesUtilisateur; }
  TRequetesVisuFamilleBU* RequetesVisuFamilleBU() const { return FRequetesVisuFamilleBU; }
  TRequetesVisuServeurDonnees* RequetesVisuServeurDonnees() const { return FRequetesVisuServeurDonnees; }
  TRequetesVisuServeurSecondaire* RequetesVisuServeurSecondaire() const { return FRequetesVisuServeurSecondaire; }
  TRequetesVisuUtilisateur* RequetesVisuUtilisateur() const { return FRequetesVisuUtilisateur; }

  // A random password for a kind of individual: 8 characters without a
  // required class, or the kind's policy when ABase has a policy table
  // (EExceptionArticleInexistant when the kind has none).
  static TypeMotDePasseOffusque GenererMotDePasseSelonPolitique(const TBaseXiUTI* ABase,
                                                               TypeGenreIndividuAuthentifiable AGenre);

  // The services registered on the base; raise when one is not.
  TRef<IServiceServeurDonnees> GetServiceServeurDonnees() const;
  TRef<IServiceServeurSecondaire> GetServiceServeurSecondaire() const;
  TRef<IServiceUtilisateur> GetServiceUtilisateur() const;
  TRef<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs() const;
  TRef<IServicePolitiqueSecurite> GetServicePolitiqueSecurite() const;
  // The assignment service is declared with its implementation: reached by
  // its GUID.
  TRef<IInterface> GetServiceAffectationUtilisateur() const;

  bool ModifierGroupeUtilisateurs(uint32_t ANumero, const TypeGroupeUtilisateurs& AGroupe) {
    return FGroupeUtilisateurs->ModifierArticle(ANumero, &AGroupe);
  }

private:
  template <class T> T* Enregistrer(T* ATable) {
    AjouterTable(ATable);
    return ATable;
  }

  uint8_t FOptionsBaseUTI;
  TXiCompteExpediteur* FCompteExpediteur = nullptr;
  TXiFamilleBU* FFamilleBU = nullptr;
  TXiGroupeUtilisateurs* FGroupeUtilisateurs = nullptr;
  TXiModeleServeurDonnees* FModeleServeurDonnees = nullptr;
  TXiNotificationApplicative* FNotificationApplicative = nullptr;
  TXiPaysBU* FPaysBU = nullptr;
  TXiPolitiqueSecurite* FPolitiqueSecurite = nullptr;
  TXiRegionBU* FRegionBU = nullptr;
  TXiServeurDonnees* FServeurDonnees = nullptr;
  TXiServeurSecondaire* FServeurSecondaire = nullptr;
  TXiSousFamilleBU* FSousFamilleBU = nullptr;
  TXiUtilisateurServeurDonnees* FUtilisateurServeurDonnees = nullptr;
  TXiVilleBU* FVilleBU = nullptr;
  TXiUtilisateur* FUtilisateur = nullptr;
  TXiAffectationUtilisateur* FAffectationUtilisateur = nullptr;
  TXiCibleNotificationApplicative* FCibleNotificationApplicative = nullptr;
  TXiContexteNotificationApplicative* FContexteNotificationApplicative = nullptr;
  TXiIdSourceIdentifiant* FIdSourceIdentifiant = nullptr;
  TXiInformationsExpediteur* FInformationsExpediteur = nullptr;
  TXiModeleAffectationUtilisateur* FModeleAffectationUtilisateur = nullptr;
  TXiRelationFamilleBU* FRelationFamilleBU = nullptr;
  TXiSourceConnexionConnue* FSourceConnexionConnue = nullptr;

  TRequetesUtilisateur* FRequetesUtilisateur = nullptr;
  TRequetesVisuFamilleBU* FRequetesVisuFamilleBU = nullptr;
  TRequetesVisuServeurDonnees* FRequetesVisuServeurDonnees = nullptr;
  TRequetesVisuServeurSecondaire* FRequetesVisuServeurSecondaire = nullptr;
  TRequetesVisuUtilisateur* FRequetesVisuUtilisateur = nullptr;
};

// The declarations of the user base's notifiers reach its tables.
class TDeclProxyNotifBaseXiUTI : public TDeclProxyNotifBaseXi {
  QL_CLASSE(TDeclProxyNotifBaseXiUTI, TDeclProxyNotifBaseXi)
public:
  TDeclProxyNotifBaseXiUTI(TBaseXiUTI* ABaseXiUTI, IInvocateurService* AInvocateurService)
      : TDeclProxyNotifBaseXi(ABaseXiUTI, AInvocateurService), FBaseXiUTI(ABaseXiUTI) {}

protected:
  TBaseXiUTI* FBaseXiUTI;
};

} // namespace Quorlin
