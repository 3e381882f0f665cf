#include "userbase/BaseXiUTI.h"

#include "sessions/userbase/UtilitaireMotDePasse.h"

namespace Quorlin {

// --- known login sources -------------------------------------------------------------------------

void TXiSourceConnexionConnue_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroUtilisateur", FTableUtilisateurs, false);
}

uint32_t TXiSourceConnexionConnue_Base::NumeroParIdentifiantSysteme(
    uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenre, const TypeChaineChiffree& AIdentifiantSysteme) const {
  TypeSourceConnexionConnue cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  cle.Genre = AGenre;
  cle.IdentifiantSysteme = AIdentifiantSysteme;
  return FIndexIdentifiant.ChercherNumero(cle);
}

uint32_t TXiSourceConnexionConnue_Base::NumeroParLibelles(uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenre,
                                                          const TypeChaineChiffree& ALibelleSysteme,
                                                          const TypeChaineChiffree& ALibelleSaisi) const {
  TypeSourceConnexionConnue cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  cle.Genre = AGenre;
  cle.LibelleSysteme = ALibelleSysteme;
  cle.LibelleSaisi = ALibelleSaisi;
  return FIndexLibelles.ChercherNumero(cle);
}

std::vector<uint32_t> TXiSourceConnexionConnue_Base::NumerosParUtilisateur(uint32_t ANumeroUtilisateur) const {
  TypeSourceConnexionConnue cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  return FIndexLibelles.ChercherNumeros(cle, 1);
}

// --- the base ------------------------------------------------------------------------------------

TBaseXiUTI::TBaseXiUTI(int32_t AGenreBase, IAccesseurLectureSessionCourante* AAccesSession,
                       INotifieurEventImpactantSession* ANotifieurSessions, uint8_t AOptionsBaseUTI)
    : TBaseXiAvecSession(AGenreBase, AAccesSession, ANotifieurSessions), FOptionsBaseUTI(AOptionsBaseUTI) {}

void TBaseXiUTI::CreerTables() {
  // Each table is given the tables created before it that it refers to.
  FCompteExpediteur = Enregistrer(Nouveau<TXiCompteExpediteur>());
  FFamilleBU = Enregistrer(Nouveau<TXiFamilleBU>());
  FGroupeUtilisateurs = Enregistrer(Nouveau<TXiGroupeUtilisateurs>(FOptionsBaseUTI));
  FModeleServeurDonnees = Enregistrer(Nouveau<TXiModeleServeurDonnees>());
  FNotificationApplicative = Enregistrer(Nouveau<TXiNotificationApplicative>());
  FPaysBU = Enregistrer(Nouveau<TXiPaysBU>());
  FPolitiqueSecurite = Enregistrer(Nouveau<TXiPolitiqueSecurite>());
  FRegionBU = Enregistrer(Nouveau<TXiRegionBU>());
  FServeurDonnees = Enregistrer(Nouveau<TXiServeurDonnees>(false));
  FServeurSecondaire = Enregistrer(Nouveau<TXiServeurSecondaire>(FServeurDonnees));
  FSousFamilleBU = Enregistrer(Nouveau<TXiSousFamilleBU>(FFamilleBU));
  FUtilisateurServeurDonnees = Enregistrer(Nouveau<TXiUtilisateurServeurDonnees>(FServeurDonnees));
  FVilleBU = Enregistrer(Nouveau<TXiVilleBU>());
  FUtilisateur = Enregistrer(Nouveau<TXiUtilisateur>(FPaysBU, FRegionBU, FVilleBU));
  FAffectationUtilisateur =
      Enregistrer(Nouveau<TXiAffectationUtilisateur>(FGroupeUtilisateurs, FServeurDonnees, FUtilisateur));
  FCibleNotificationApplicative =
      Enregistrer(Nouveau<TXiCibleNotificationApplicative>(FNotificationApplicative, FUtilisateur));
  FContexteNotificationApplicative =
      Enregistrer(Nouveau<TXiContexteNotificationApplicative>(FNotificationApplicative, FUtilisateur));
  FIdSourceIdentifiant = Enregistrer(Nouveau<TXiIdSourceIdentifiant>(FUtilisateur));
  FInformationsExpediteur = Enregistrer(Nouveau<TXiInformationsExpediteur>(FCompteExpediteur, FServeurDonnees,
                                                                          FUtilisateur, FUtilisateurServeurDonnees));
  FModeleAffectationUtilisateur = Enregistrer(
      Nouveau<TXiModeleAffectationUtilisateur>(FGroupeUtilisateurs, FModeleServeurDonnees, FUtilisateur));
  FRelationFamilleBU = Enregistrer(
      Nouveau<TXiRelationFamilleBU>(FFamilleBU, FGroupeUtilisateurs, FSousFamilleBU, FUtilisateur));
  FSourceConnexionConnue = Enregistrer(Nouveau<TXiSourceConnexionConnue>(FUtilisateur));
}

void TBaseXiUTI::AssocierGenres() {
  TBaseXiAvecSession::AssocierGenres();
  TAssocParGenreValeurEtTable* assoc = AssocGenres();
  assoc->Associer(TypeGenreContexteNotifApp::GContexteNotif_Utilisateur, FUtilisateur);
  assoc->Associer(TypeGenreFamilleBU::GFBU_GroupeUtilisateurs, FGroupeUtilisateurs);
  assoc->Associer(TypeGenreFamilleBU::GFBU_Utilisateur, FUtilisateur);
  assoc->Associer(TypeGenreUtilisateur::GU_ServeurDonnees, FUtilisateurServeurDonnees);
  assoc->Associer(TypeGenreUtilisateur::GU_BaseUti, FUtilisateur);
}

void TBaseXiUTI::CreerRequetes() {
  FRequetesUtilisateur =
      Nouveau<TRequetesUtilisateur>(FUtilisateur, FGroupeUtilisateurs, FAffectationUtilisateur, FServeurDonnees);
  AjouterRequetes(FRequetesUtilisateur);
}

void TBaseXiUTI::CreerRequetesVisualisation() {
  FRequetesVisuFamilleBU = Nouveau<TRequetesVisuFamilleBU>(FFamilleBU, FSousFamilleBU, FRelationFamilleBU);
  AjouterRequetes(FRequetesVisuFamilleBU);
  FRequetesVisuServeurDonnees = Nouveau<TRequetesVisuServeurDonnees>(FServeurDonnees);
  AjouterRequetes(FRequetesVisuServeurDonnees);
  FRequetesVisuServeurSecondaire = Nouveau<TRequetesVisuServeurSecondaire>(FServeurDonnees, FServeurSecondaire);
  AjouterRequetes(FRequetesVisuServeurSecondaire);
  FRequetesVisuUtilisateur =
      Nouveau<TRequetesVisuUtilisateur>(FUtilisateur, FVilleBU, FRegionBU, FPaysBU, FIdSourceIdentifiant);
  AjouterRequetes(FRequetesVisuUtilisateur);
}

TypeMotDePasseOffusque TBaseXiUTI::GenererMotDePasseSelonPolitique(const TBaseXiUTI* ABase,
                                                                   TypeGenreIndividuAuthentifiable AGenre) {
  TypeParametresSaisieMotsDePasse parametres;
  parametres.TailleMin = 8;
  if (ABase && ABase->PolitiqueSecurite()) {
    const TypePolitiqueSecurite politique = ABase->PolitiqueSecurite()->GetPolitique(AGenre);
    parametres.TailleMin = politique.TailleMinMotDePasse;
    parametres.CaracteresObligatoires = politique.OptionsGenerationMotDePasse;
  }
  return TUtilitaireMotDePasse::GenererMotDePasseAleatoire(parametres);
}

namespace {

template <class I> TRef<I> ServiceTypeBaseUTI(const TBaseXiUTI* ABase) {
  return Supports<I>(ABase->GetService(I::IID));
}

} // namespace

TRef<IServiceServeurDonnees> TBaseXiUTI::GetServiceServeurDonnees() const {
  return ServiceTypeBaseUTI<IServiceServeurDonnees>(this);
}
TRef<IServiceServeurSecondaire> TBaseXiUTI::GetServiceServeurSecondaire() const {
  return ServiceTypeBaseUTI<IServiceServeurSecondaire>(this);
}
TRef<IServiceUtilisateur> TBaseXiUTI::GetServiceUtilisateur() const {
  return ServiceTypeBaseUTI<IServiceUtilisateur>(this);
}
TRef<IServiceGroupeUtilisateurs> TBaseXiUTI::GetServiceGroupeUtilisateurs() const {
  return ServiceTypeBaseUTI<IServiceGroupeUtilisateurs>(this);
}
TRef<IServicePolitiqueSecurite> TBaseXiUTI::GetServicePolitiqueSecurite() const {
  return ServiceTypeBaseUTI<IServicePolitiqueSecurite>(this);
}
TRef<IInterface> TBaseXiUTI::GetServiceAffectationUtilisateur() const {
  return GetService(GuidServiceAffectationUtilisateur);
}

} // namespace Quorlin
