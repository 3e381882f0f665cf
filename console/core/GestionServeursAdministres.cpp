#include "console/core/GestionServeursAdministres.h"

#include "console/core/ModesCourtsConsole.h"

#include "platform/systeme/DossierSur.h"

#include "application/MessageSimple.h"
#include "application/TraitementDiffere.h"
#include "common/foundation/DossierSpecial.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/ServiceControlManager.h"
#include "communication/UtilitairesWinsock.h"
#include "console/core/GestionSignalementServeursAdministrables.h"
#include "foundation/EntitesSgml.h"
#include "foundation/I_Attente.h"
#include "foundation/Path.h"
#include "foundation/QLFactoryGUID.h"
#include "foundation/RefJsonObject.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "publication/servers/PersistanceInfosServeursAdministres.h"
#include "ui/controls/QLMerePatience.h"

#include <algorithm>
#include <sys/stat.h>

namespace Quorlin {

namespace detail_gestion_serveurs {

// The remote list's news, passed on to its manager.
class TAbonneListeServeursAdministresADistance
    : public TImplemente<TObjetInterfacable, IAbonneListeServeursAdministresADistance> {
  QL_CLASSE(TAbonneListeServeursAdministresADistance, TObjetInterfacable)
public:
  explicit TAbonneListeServeursAdministresADistance(TGestionServeursAdministres* AGestion) : FGestion(AGestion) {}
  void SurAjoutServeurAdministreADistance(const String& AIdentifiant) override {
    if (FGestion) FGestion->AjouterServeurListe(AIdentifiant, true);
  }
  void SurModificationServeurAdministreADistance(const String& AIdentifiant) override {
    if (FGestion) FGestion->ModifierServeurListe(AIdentifiant);
  }
  void SurSuppressionServeurAdministreADistance(const String& AIdentifiant) override {
    if (FGestion) FGestion->RetirerServeurListe(AIdentifiant);
  }
  void Detacher() { FGestion = nullptr; }

private:
  TGestionServeursAdministres* FGestion;  // unsubscribes before it goes
};

class TTraitementDiffereAjoutServeurADistance : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereAjoutServeurADistance, TTraitementDiffere)
public:
  TTraitementDiffereAjoutServeurADistance(TGestionServeursAdministres* AGestion, const String& AIdentifiant)
      : FGestion(AGestion), FIdentifiant(AIdentifiant) {}
  bool Executer() override {
    FGestion->AjouterServeurListe(FIdentifiant, false);
    return true;
  }

private:
  TRef<TGestionServeursAdministres> FGestion;
  String FIdentifiant;
};

// The connector of a remote controller: the host resolved now, the first
// IPv4 address kept; a host that does not resolve gives an all-zero
// address and the error's text.
TRef<IFabriqueConnecteursServicesCommunication> CreerFabriqueConnecteursSockets(const String& AAdresse, uint16_t APort,
                                                                               IEpinglageCertificatServeur* AEpinglage,
                                                                               String& AErreur) {
  TypeAdresseSocket adresse;
  AErreur.clear();
  try {
    adresse = PremiereAdresseIPv4(
        ResoudreNomDns(AAdresse, IntToStr(int32_t(APort)), 0, FamilleNonSpecifiee, SocketFlux, ProtocoleTcp));
  } catch (const Exception& e) {
    AErreur = e.Message();
    adresse = TypeAdresseSocket();
  }
  return TRef<IFabriqueConnecteursServicesCommunication>(
      Nouveau<TFabriqueConnecteursClientsSockets>(adresse, AAdresse, AEpinglage));
}

// How many leading folders two paths share, in characters.
size_t LongueurDossierCommun(const String& A, const String& B) {
  size_t commun = 0;
  for (size_t i = 0; i < A.size() && i < B.size() && A[i] == B[i]; ++i)
    if (A[i] == u'/') commun = i + 1;
  return commun;
}

bool FichierExiste(const String& AChemin) {
  struct stat etat {};
  return !AChemin.empty() && ::stat(U8(AChemin).c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

// Frees the sessions taken out during a wait, once the loop is back at its
// top.
class TTraitementDiffereLibererSessions : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereLibererSessions, TTraitementDiffere)
public:
  explicit TTraitementDiffereLibererSessions(TGestionServeursAdministres* AGestion)
      : FGestion(static_cast<IGestionServeursAdministres*>(AGestion)), FGestionServeurs(AGestion) {}
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    if (ATerminaison) return TypeEtatTraitementDiffere::etdAbandonner;
    return Application && Application->ProfondeurAttente() > 0 ? TypeEtatTraitementDiffere::etdAttendre
                                                               : TypeEtatTraitementDiffere::etdExecuter;
  }
  bool Executer() override {
    FGestionServeurs->LibererSessionsRelachees();
    return true;
  }

private:
  TRef<IGestionServeursAdministres> FGestion;  // keeps the manager alive
  TGestionServeursAdministres* FGestionServeurs;
};

} // namespace detail_gestion_serveurs

using namespace detail_gestion_serveurs;

void TTraitementDiffereSupprimerServeur::TraiterEntite() {
  FGestionServeurs->SupprimerServeur(static_cast<TGestionServeurAdministreSignale*>(Entite()), FConfirmer);
}

TGestionServeursAdministres::TGestionServeursAdministres(
    IInstanciateurGestionServeurAdministre* AInstanciateur, const String& APrefixeTube, int32_t ANombreMaximumServeurs,
    const String& ATitreMenuAjoutServeur, const String& AMessageAjout, const String& AMessageSuppressionSansSWin,
    const String& AMessageSuppressionAvecSWin, const TypeInfosAdministrationADistance& AInfosAdministrationADistance,
    IListeServeursAdministresADistance* AListeADistance, IGestionTraitementDiffere* AGestionTraitementDiffere,
    IInformationApplication* AInformationApplication, IAttente* AAttente, IDossierSpecial* ADossierSpecial,
    IRefJsonObject* AInfoProtection, TypeHorlogeTicks AHorloge)
    : FInformationApplication(AInformationApplication), FAttente(AAttente), FDossierSpecial(ADossierSpecial),
      FInstanciateur(AInstanciateur), FListeADistance(AListeADistance),
      FGestionTraitementDiffere(AGestionTraitementDiffere), FInfosAdministrationADistance(AInfosAdministrationADistance),
      FNombreMaximumServeurs(ANombreMaximumServeurs), FTitreMenuAjoutServeur(ATitreMenuAjoutServeur),
      FMessageConfirmationAjoutServeur(AMessageAjout),
      FMessageConfirmationSuppressionServeurSansSWin(AMessageSuppressionSansSWin),
      FMessageConfirmationSuppressionServeurAvecSWin(AMessageSuppressionAvecSWin),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneGestionServeursAdministres>(
          TypeGestionExceptionInvocationMultiple::geiAbandonner)),
      FInfoProtection(AInfoProtection), FPrefixeTube(APrefixeTube), FHorloge(AHorloge ? AHorloge : &TickCountMs) {
  FDossierInstallation = U(DossierInstallationDe(U8(TPath::FichierProgramme())));
}

void TGestionServeursAdministres::AfterConstruction() {
  TImplemente::AfterConstruction();
  if (!FInfosAdministrationADistance.Active_MonoServeur && !ListeADistanceActive()) {
    if (FDossierSpecial && FInformationApplication)
      FPersistanceServeurs = std::make_unique<TPersistanceInfosServeursAdministres>(
          FInformationApplication.Get(),
          TPersistanceInfosServeursAdministres::NomFichier(FDossierSpecial.Get(), FInformationApplication->GetCodeGenre()));
    FGestionsSignalement.push_back(TRef<TGestionSignalementServeursAdministrables>(
        Nouveau<TGestionSignalementServeursAdministrables>([this] { ChargerServeursSignales(false); },
                                                           FGestionTraitementDiffere.Get(), FPrefixeTube,
                                                           FAttente.Get(), FInfoProtection.Get(), FHorloge)));
  }
  if (FListeADistance) {
    FAbonneListeADistance =
        TRef<IAbonneListeServeursAdministresADistance>(Nouveau<TAbonneListeServeursAdministresADistance>(this));
    FListeADistance->GetAbonnes()->Abonner(FAbonneListeADistance.Get(), false);
  }
}

TGestionServeursAdministres::~TGestionServeursAdministres() {
  Terminer();
  FPersistanceServeurs.reset();
}

TGestionSignalementServeursAdministrables* TGestionServeursAdministres::GestionSignalement() const {
  return FGestionsSignalement.empty() ? nullptr : FGestionsSignalement.front().Get();
}

bool TGestionServeursAdministres::ListeADistanceActive() { return FListeADistance && FListeADistance->GetActif(); }

IAbonneGestionServeursAdministres* TGestionServeursAdministres::Abonnes() { return FAbonnes->Invocateur().Get(); }

std::vector<TGestionServeurAdministreSignale*> TGestionServeursAdministres::GetServeurs() {
  std::vector<TGestionServeurAdministreSignale*> r;
  for (const auto& [identifiant, session] : FServeurs) r.push_back(session.get());
  return r;
}

TGestionServeurAdministreSignale* TGestionServeursAdministres::GetServeur(const String& AIdentifiant) {
  for (const auto& [identifiant, session] : FServeurs)
    if (identifiant == AIdentifiant) return session.get();
  return nullptr;
}

void TGestionServeursAdministres::AjouterSession(const String& AIdentifiant, TGestionServeurAdministreSignale* AGestion) {
  TSession session(AGestion);
  if (GetServeur(AIdentifiant)) throw EListError(u"Doublons non autorisés");
  FServeurs.emplace_back(AIdentifiant, std::move(session));
}

void TGestionServeursAdministres::Relacher(TSession ASession) {
  if (!ASession) return;
  if (Application && Application->ProfondeurAttente() > 0) {
    FSessionsRelachees.push_back(std::move(ASession));
    // Freed by the next pass of the main loop.
    if (FGestionTraitementDiffere)
      FGestionTraitementDiffere->Ajouter(TRef<ITraitementDiffere>(Nouveau<TTraitementDiffereLibererSessions>(this)).Get(),
                                         true);
    return;
  }
  LibererSessionsRelachees();
}

void TGestionServeursAdministres::LibererSessionsRelachees() {
  if (Application && Application->ProfondeurAttente() > 0) return;
  FSessionsRelachees.clear();
}

TGestionServeursAdministres::TSession TGestionServeursAdministres::RetirerSession(const String& AIdentifiant) {
  auto it = std::find_if(FServeurs.begin(), FServeurs.end(), [&](const auto& E) { return E.first == AIdentifiant; });
  if (it == FServeurs.end()) return nullptr;
  TSession session = std::move(it->second);
  FServeurs.erase(it);
  return session;
}

TypeEtatServeurAdministre TGestionServeursAdministres::GetEtatServeur(const String& AIdentifiant) {
  TGestionServeurAdministreSignale* session = GetServeur(AIdentifiant);
  return session ? session->GetEtat() : ESA_NonConnecte;
}

bool TGestionServeursAdministres::AjouterServeurADistance(const String& AAdresse, uint16_t APort,
                                                         const String& AIdentifiant, const String& ANom,
                                                         const String& ADescription, bool AAfficherErreur) {
  // The command line's controller has no entry to keep a certificate in.
  TRef<IEpinglageCertificatServeur> epinglage;
  if (FListeADistance && AIdentifiant != IdentifiantServeurLigneDeCommande)
    epinglage = TRef<IEpinglageCertificatServeur>(
        Nouveau<TEpinglageCertificatServeurADistance>(FListeADistance.Get(), AIdentifiant));
  String erreur;
  TRef<IFabriqueConnecteursServicesCommunication> fabrique =
      CreerFabriqueConnecteursSockets(AAdresse, APort, epinglage.Get(), erreur);
  if (AAfficherErreur && !erreur.empty()) {
    AfficherMessageErreur(erreur);
    return false;
  }
  TGestionServeurAdministreSignale* session = FInstanciateur->CreerGestionServeurAdministre(fabrique.Get(), String());
  AjouterSession(AIdentifiant, session);
  session->SetAdresseServeur(AAdresse);
  session->SetIdentifiantUnique(AIdentifiant);
  // The reason a host is unreachable, for the unreachable page.
  if (!erreur.empty()) session->SetDerniereErreur(erreur);
  session->SurChangementsLibelles(ANom, ADescription);
  Abonnes()->SurAjoutServeur(session);
  return true;
}

void TGestionServeursAdministres::DefinirEntiteInstanciateurServeurs(TEntiteAdministrable* AEntite) {
  FEntiteInstanciateurServeurs.reset(AEntite);
  if (FInfosAdministrationADistance.Active_MonoServeur) {
    if (!AjouterServeurADistance(FInfosAdministrationADistance.AdresseServeur, FInfosAdministrationADistance.PortServeur,
                                 IdentifiantServeurLigneDeCommande, String(), String(), true))
      if (Application) Application->Terminate();
    return;
  }
  if (ListeADistanceActive()) {
    for (const TypeServeurAdministreADistance& s : FListeADistance->GetServeurs())
      AjouterServeurADistance(s.AdresseServeur, s.PortServeur, s.Identifiant, s.Nom, s.Description, false);
    return;
  }
  ChargerServeursSignales(true);
}

void TGestionServeursAdministres::ChargerServeursSignales(bool ASansNotification) {
  LibererSessionsRelachees();
  if (!FPersistanceServeurs || FTermine) return;
  const TypeVersion version = FInformationApplication->GetVersion();
  for (const TypeInfosServeurAdministre& infos : FPersistanceServeurs->GetInfosServeursAdministres().InfosServeursSignales) {
    const String& cle = infos.IdentifiantServiceWindows;
    if (FServeursRetires.count(cle)) continue;
    TGestionServeurAdministreSignale* session = GetServeur(cle);
    const bool memeVersion = infos.Version == version;
    if (session && memeVersion) {
      session->SetLibelles(infos.Nom, infos.Descriptif);
      session->SetCheminCompletExe(infos.CheminCompletExe);
      session->MettreAJourInformationApplication(infos.Version, infos.Plateforme,
                                                 FInformationApplication->GetPaysDistribution());
      if (!ASansNotification) session->GetAbonnesGestionServeurAdministre()->Invocateur()->SurSignalement(session);
      session->Reconnecter();
    } else if (session) {
      if (!ASansNotification) Abonnes()->SurSuppressionServeur(session);
      Relacher(RetirerSession(cle));
    } else if (memeVersion) {
      TRef<IFabriqueConnecteursServicesCommunication> fabrique(
          Nouveau<TFabriqueConnecteursClientsTubesNommes>(infos.NomTubeNomme));
      TGestionServeurAdministreSignale* nouvelle = FInstanciateur->CreerGestionServeurAdministre(fabrique.Get(), infos.GUID);
      AjouterSession(cle, nouvelle);
      nouvelle->SetIdentifiantUnique(cle);
      nouvelle->SetIdentifiantServiceWindows(cle);
      nouvelle->SetLibelles(infos.Nom, infos.Descriptif);
      nouvelle->SetCheminCompletExe(infos.CheminCompletExe);
      nouvelle->MettreAJourInformationApplication(infos.Version, infos.Plateforme,
                                                  FInformationApplication->GetPaysDistribution());
      if (!ASansNotification) Abonnes()->SurAjoutServeur(nouvelle);
    }
  }
}

void TGestionServeursAdministres::SupprimerServeur(TGestionServeurAdministreSignale* AGestion, bool AConfirmer) {
  if (!AGestion) return;
  if (ListeADistanceActive()) {
    if (AConfirmer && PoserQuestionNonParDefaut(Res(RS_ConfirmationSuppressionServeurADistance)) != mrYes) return;
    FListeADistance->SupprimerServeur(AGestion->IdentifiantUnique());
    return;
  }
  // The command line's controller is in no list: its session only goes.
  if (FInfosAdministrationADistance.Active_MonoServeur) {
    if (TSession session = RetirerSession(AGestion->IdentifiantUnique())) {
      Abonnes()->SurSuppressionServeur(session.get());
      Relacher(std::move(session));
    }
    return;
  }
  SuppressionLocale(AGestion, AConfirmer);
}

void TGestionServeursAdministres::SuppressionLocale(TGestionServeurAdministreSignale* AGestion, bool AConfirmer) {
  const String identifiant = AGestion->IdentifiantServiceWindows();
  const bool installe = !identifiant.empty() && TServiceControlManager::ServiceNTEstInstalle(identifiant);
  if (AConfirmer) {
    const String& question =
        installe ? FMessageConfirmationSuppressionServeurAvecSWin : FMessageConfirmationSuppressionServeurSansSWin;
    if (PoserQuestionNonParDefaut(question) != mrYes) return;
  }
  if (installe) {
    TypeParamConfigAdminWindows param;
    param.ModeSilencieux = true;
    param.SansMessageReussite = true;
    param.ServiceWindows = AGestion->CreerParametresServiceWindows();
    param.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_Suppression;
    LancerConfigAdminWindowsEleve(param, FAttente.Get());
  }
  FServeursRetires.insert(AGestion->IdentifiantUnique());
  Abonnes()->SurSuppressionServeur(AGestion);
  Relacher(RetirerSession(AGestion->IdentifiantUnique()));
}

bool TGestionServeursAdministres::PeutAjouterServeur() {
  if (FInfosAdministrationADistance.Active_MonoServeur || ListeADistanceActive() || FNombreMaximumServeurs == 0)
    return false;
  return int32_t(FServeurs.size()) < FNombreMaximumServeurs;
}

String TGestionServeursAdministres::GetCheminExecutableCompatible() {
  const TypeVersion version = FInformationApplication->GetVersion();
  const TypePlateforme plateforme = FInformationApplication->GetPlateforme();
  const std::string installation = U8(FDossierInstallation);
  std::vector<String> candidats;
  auto proposer = [&](const String& AChemin, const TypeVersion& AVersion, TypePlateforme APlateforme) {
    if (AVersion == version && APlateforme == plateforme && FichierExiste(AChemin) &&
        CauseExecutableNonSur(U8(AChemin), installation).empty())
      candidats.push_back(AChemin);
  };
  for (const auto& [identifiant, session] : FServeurs)
    if (IInformationApplication* info = session->InformationApplication())
      proposer(session->CheminCompletExe(), info->GetVersion(), info->GetPlateforme());
  if (FPersistanceServeurs)
    for (const TypeInfosExecutable& e : FPersistanceServeurs->GetInfosServeursAdministres().InfosExecutables)
      proposer(e.CheminCompletExe, e.Version, e.Plateforme);
  const String programme = TPath::FichierProgramme();
  String meilleur;
  size_t longueur = 0;
  for (const String& c : candidats) {
    const size_t l = LongueurDossierCommun(c, programme);
    if (meilleur.empty() || l > longueur) {
      meilleur = c;
      longueur = l;
    }
  }
  return meilleur;
}

void TGestionServeursAdministres::AjouterServeurLocal(const String& AGuid) {
  if (!FMessageConfirmationAjoutServeur.empty() && PoserQuestionOuiNon(FMessageConfirmationAjoutServeur) != mrYes)
    return;
  const String executable = GetCheminExecutableCompatible();
  if (executable.empty()) {
    AfficherMessageErreur(Res(RS_ExecutableCompatibleIntrouvable));
    return;
  }
  TRef<IProgression> patience = CreerFenetrePatience(TQLPatienceOptions(), Res(RS_PatienceDemarrageApplication));
  if (patience) patience->Demarrer();
  const String guid = AGuid.empty() ? TQLFactoryGUID::CreateGUID() : AGuid;
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(Nouveau<TFabriqueConnecteursClientsTubesNommes>(String()));
  TSession temporaire(FInstanciateur->CreerGestionServeurAdministre(fabrique.Get(), guid));
  try {
    temporaire->SetCheminCompletExe(executable);
    temporaire->InstallerServiceWindows(true);
    const int64_t echeance = FHorloge() + DelaiDeclarationServeurLocalMs;
    for (;;) {
      AttendreDelai(FAttente.Get(), PasAttenteDeclarationServeurLocalMs);
      TGestionServeurAdministreSignale* trouve = nullptr;
      for (const auto& [identifiant, session] : FServeurs)
        if (SameText(session->GUIDDeclaration(), guid) && !session->EstInaccessible()) trouve = session.get();
      if (trouve) {
        if (patience) patience->Arreter();
        patience = nullptr;
        trouve->SaisirLibelles();
        break;
      }
      if (FHorloge() > echeance) break;
    }
  } catch (...) {
    if (patience) patience->Arreter();
    throw;
  }
  if (patience) patience->Arreter();
}

void TGestionServeursAdministres::AjouterServeurListe(const String& AIdentifiant, bool ADiffere) {
  // Kept for the remote administration, not administered by this run.
  if (FTermine || !ListeADistanceActive()) return;
  if (ADiffere) {
    if (FGestionTraitementDiffere) {
      TRef<ITraitementDiffere> t(Nouveau<TTraitementDiffereAjoutServeurADistance>(this, AIdentifiant));
      FGestionTraitementDiffere->Ajouter(t.Get(), true);
      return;
    }
  }
  const TypeServeurAdministreADistance s = FListeADistance->GetServeur(AIdentifiant);
  AjouterServeurADistance(s.AdresseServeur, s.PortServeur, s.Identifiant, s.Nom, s.Description, false);
}

void TGestionServeursAdministres::ModifierServeurListe(const String& AIdentifiant) {
  TGestionServeurAdministreSignale* session = GetServeur(AIdentifiant);
  if (!session) return;
  const TypeServeurAdministreADistance s = FListeADistance->GetServeur(AIdentifiant);
  session->SurChangementsLibelles(s.Nom, s.Description);
}

void TGestionServeursAdministres::RetirerServeurListe(const String& AIdentifiant) {
  TGestionServeurAdministreSignale* session = GetServeur(AIdentifiant);
  if (!session) return;
  Abonnes()->SurSuppressionServeur(session);
  Relacher(RetirerSession(AIdentifiant));
}

void TGestionServeursAdministres::Terminer() {
  if (FTermine) return;
  FTermine = true;
  FEntiteInstanciateurServeurs.reset();
  while (!FServeurs.empty()) {
    TSession session = std::move(FServeurs.back().second);
    FServeurs.pop_back();
  }
  FSessionsRelachees.clear();
  if (FAbonneListeADistance) {
    static_cast<TAbonneListeServeursAdministresADistance*>(FAbonneListeADistance.Get())->Detacher();
    if (FListeADistance) FListeADistance->GetAbonnes()->Desabonner(FAbonneListeADistance.Get());
    FAbonneListeADistance = nullptr;
  }
  for (auto& s : FGestionsSignalement) s->Fermer();
  FGestionsSignalement.clear();
}

} // namespace Quorlin
