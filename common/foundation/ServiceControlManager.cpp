#include "common/foundation/ServiceControlManager.h"

#include "foundation/ExceptionSysteme.h"
#include "foundation/MethodesMathematique.h"
#include "foundation/I_Attente.h"
#include "foundation/Temps.h"
#include "foundation/VersionFichier.h"
#include "platform/rtl/Format.h"
#include "platform/systemd/BusSystemd.h"
#include "platform/systemd/NotificationSystemd.h"
#include "platform/systemd/UniteSystemd.h"

#include <cerrno>
#include <filesystem>
#include <thread>

namespace Quorlin {

namespace {

constexpr char16_t ServiceControlManagerPrefixe[] = u"Quorlin - ";
constexpr const char16_t* ServiceControlManagerSuffixe = u".service";
constexpr int64_t ServiceControlManagerPas = 1000;
constexpr int64_t ServiceControlManagerDelaiParDefaut = 10000;

uint32_t ServiceControlManagerEtatDe(const String& AEtatActif) {
  if (AEtatActif == u"active") return KEtatServiceLance;
  if (AEtatActif == u"activating") return KEtatServiceDemarrage;
  if (AEtatActif == u"deactivating") return KEtatServiceArret;
  if (AEtatActif == u"reloading") return KEtatServiceRechargement;
  if (AEtatActif == u"inactive" || AEtatActif == u"failed") return KEtatServiceArrete;
  return KEtatServiceInconnu;
}

String ServiceControlManagerSansSuffixe(const String& ANom) {
  return EndsStr(ServiceControlManagerSuffixe, ANom)
             ? ANom.substr(0, ANom.size() - String(ServiceControlManagerSuffixe).size())
             : ANom;
}

void ServiceControlManagerAttendre(IAttente* AAttente, int64_t ADelai) {
  if (AAttente)
    AttendreDelai(AAttente, ADelai);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ADelai));
}

[[noreturn]] void ServiceControlManagerErreur(int ACode, const char16_t* AContexte) {
  throw CreerExceptionSystemeRes(RS_ErreurInterne_DSS, static_cast<uint32_t>(-ACode), AContexte);
}

bool ServiceControlManagerEstEnCours(uint32_t AEtat) {
  return AEtat == KEtatServiceDemarrage || AEtat == KEtatServiceArret || AEtat == KEtatServiceRechargement;
}

} // namespace

int32_t StatutSortieRaisonArret(TypeRaisonArretServiceNT ARaison) {
  return ARaison == TypeRaisonArretServiceNT::RA_NonSpecifiee
             ? 0
             : KStatutSortieRaisonArret + static_cast<int32_t>(ARaison) - 1;
}

int32_t CodeSortieRaisonArret(TypeRaisonArretServiceNT ARaison) {
  return ARaison == TypeRaisonArretServiceNT::RA_NonSpecifiee ? 0 : 1000 + static_cast<int32_t>(ARaison) - 1;
}

int32_t SignalerRaisonArretService(TypeRaisonArretServiceNT ARaison) {
  NotifierGestionnaireServices(u"STATUS=" + NomValeur(ARaison));
  return StatutSortieRaisonArret(ARaison);
}

int32_t CodeSortieDeStatut(int32_t AStatutSortie) {
  if (AStatutSortie >= KStatutSortieRaisonArret && AStatutSortie <= KStatutSortieRaisonArret + 3)
    return 1000 + AStatutSortie - KStatutSortieRaisonArret;
  return AStatutSortie;
}

String TypeInfosServiceNT::EtatEnTexte() const {
  switch (Etat) {
  case 1: return Res(RS_EtatArrete);
  case 2: return Res(RS_EtatDemarrageEnCours);
  case 3: return Res(RS_EtatArretEnCours);
  case 4: return Res(RS_EtatDemarre);
  case 5: return Res(RS_EtatRedemarrageEnCours);
  case 6: return Res(RS_EtatVaEtreSuspendu);
  case 7: return Res(RS_EtatSuspendu);
  default: return {};
  }
}

String TypeInfosServiceNT::ModeDemarrageEnTexte() const {
  switch (ModeDemarrage) {
  case 0:
  case 1:
  case 2: return Res(RS_ModeAutomatique);
  case 3: return Res(RS_ModeManuel);
  case 4: return Res(RS_ModeDesactive);
  default: return {};
  }
}

bool TListeServices::Charger() {
  FEntrees.clear();
  TBusSystemd bus;
  std::vector<TypeUniteListee> unites;
  if (bus.ListerUnites(unites) < 0) return false;
  for (const TypeUniteListee& unite : unites)
    if (EndsStr(ServiceControlManagerSuffixe, unite.Nom))
      FEntrees.push_back({ServiceControlManagerSansSuffixe(unite.Nom), unite.Description});
  return true;
}

const TListeServices::TypeEntree* TListeServices::GetService(int32_t AIndice) const {
  if (AIndice < 1 || AIndice > Nombre()) return nullptr;
  return &FEntrees[static_cast<size_t>(AIndice - 1)];
}

String ExecutableDeLigneDeCommande(const String& ALigne) {
  if (StartsStr(u"\"", ALigne)) {
    const size_t fin = ALigne.find(u'"', 1);
    return fin == String::npos ? ALigne.substr(1) : ALigne.substr(1, fin - 1);
  }
  const size_t exe = AnsiLowerCase(ALigne).rfind(u".exe");
  return exe == String::npos ? String() : ALigne.substr(0, exe + 4);
}

bool TServiceControlManager::InstallerServiceNT(const String& AIdentifiant, const String& ATitre,
                                                const String& ADescription, const String& AExecutable,
                                                const String& AParametresLigneDeCommande, const String& ANomCompte,
                                                const String& /*AMotDePasse*/, const std::vector<String>& ADependances,
                                                bool AAjouterPrefixeQuorlin, bool ADebutDiffere) {
  TypeDefinitionUnite definition;
  definition.Nom = AIdentifiant;
  definition.Titre = AAjouterPrefixeQuorlin ? ServiceControlManagerPrefixe + ATitre : ATitre;
  definition.Description = ADescription;
  definition.Executable = AExecutable;
  definition.Parametres = AParametresLigneDeCommande;
  definition.Utilisateur = ANomCompte;
  definition.Dependances = ADependances;
  definition.DebutDiffere = ADebutDiffere;
  return InstallerEtRechargerUnite(definition);
}

bool TServiceControlManager::DesinstallerServiceNT(const String& AIdentService) {
  if (!SupprimerFichierUnite(AIdentService)) return false;
  TBusSystemd bus;
  bus.Recharger();
  return true;
}

void TServiceControlManager::DesinstallerServicesQuorlin(const String& ACritereTitre, String& AMessage) {
  AMessage.clear();
  static const TChaineRessource* const lignes[] = {
      &RS_ServiceSupprime_S,     &RS_ServiceArrete_S,         &RS_ServiceEnDemarrage_S,
      &RS_ServiceEnArret_S,      &RS_ServiceLance_S,          &RS_ServiceEnRedemarrage_S,
      &RS_ServiceVaEtreSuspendu_S, &RS_ServiceSuspendu_S};
  for (const TypeInfosServiceNT& infos : ListerServicesQuorlin(ACritereTitre, u"", true)) {
    DesinstallerServiceNT(infos.Ident);
    std::this_thread::sleep_for(std::chrono::milliseconds(ServiceControlManagerPas));
    const uint32_t etat = EtatDuServiceNT(infos.Ident);
    if (etat < std::size(lignes)) {
      if (!AMessage.empty()) AMessage += u"\r\n";
      AMessage += Format(Res(*lignes[etat]), {infos.Titre});
    }
  }
}

bool TServiceControlManager::GetInfosServiceNT(const String& AIdentifiantServiceNT,
                                               TypeInfosServiceNT& AInfosServiceNT, bool AAvecVersion) {
  AInfosServiceNT = TypeInfosServiceNT();
  TypeDefinitionUnite definition;
  if (!LireFichierUnite(AIdentifiantServiceNT, definition)) return false;
  AInfosServiceNT.Ident = AIdentifiantServiceNT;
  AInfosServiceNT.ModeDemarrage = definition.Active ? 2 : 3;
  AInfosServiceNT.Executable = definition.ExecStart;
  AInfosServiceNT.Titre = definition.Titre;
  AInfosServiceNT.Description = definition.Description;
  if (AAvecVersion) {
    const String fichier = ExecutableDeLigneDeCommande(definition.ExecStart);
    std::error_code erreur;
    if (!fichier.empty() && std::filesystem::is_regular_file(U8(fichier), erreur)) {
      try {
        AInfosServiceNT.Version = VersionDeFichier(fichier);
      } catch (const Exception&) {
      }
    }
  }
  AInfosServiceNT.Etat = EtatDuServiceNT(AIdentifiantServiceNT);
  return true;
}

std::vector<TypeInfosServiceNT> TServiceControlManager::ListerServicesQuorlin(const String& ACritereTitre,
                                                                               const String& AFichierExe,
                                                                               bool AAvecVersionExe) {
  std::vector<TypeInfosServiceNT> resultat;
  TListeServices liste;
  if (!liste.Charger()) return resultat;
  const String fichierExe = AnsiLowerCase(AFichierExe);
  for (int32_t i = 1; i <= liste.Nombre(); ++i) {
    const TListeServices::TypeEntree* entree = liste.GetService(i);
    if (!StartsStr(ServiceControlManagerPrefixe, entree->Titre)) continue;
    if (!ACritereTitre.empty() && entree->Titre.find(ACritereTitre) == String::npos &&
        entree->Nom.find(ACritereTitre) == String::npos)
      continue;
    TypeInfosServiceNT infos;
    if (!GetInfosServiceNT(entree->Nom, infos, AAvecVersionExe)) continue;
    if (!fichierExe.empty() && !StartsStr(fichierExe, AnsiLowerCase(StringReplaceTout(infos.Executable, u"\"", u""))))
      continue;
    // Equal titles put the newest in front.
    auto position = resultat.begin();
    while (position != resultat.end() && CompareText(position->Titre, infos.Titre) < 0) ++position;
    resultat.insert(position, std::move(infos));
  }
  return resultat;
}

bool TServiceControlManager::ServiceNTEstInstalle(const String& AIdentService) {
  return EtatDuServiceNT(AIdentService) != 0;
}

uint32_t TServiceControlManager::EtatDuServiceNT(const String& AIdentService) {
  TBusSystemd bus;
  TypeEtatUnite etat;
  if (bus.LireEtatUnite(NomFichierUnite(AIdentService), etat) < 0) return KEtatServiceInconnu;
  return ServiceControlManagerEtatDe(etat.EtatActif);
}

bool TServiceControlManager::ChangerEtatServiceNT(const String& AIdentService, uint32_t AEtatDemande,
                                                  IAttente* AAttente, uint32_t& AEtatObtenu,
                                                  int32_t& AExitCodeSpecifique) {
  AExitCodeSpecifique = 0;
  TBusSystemd bus;
  if (bus.Ouverture() < 0) ServiceControlManagerErreur(bus.Ouverture(), u"OpenSCManager");
  const String unite = NomFichierUnite(AIdentService);
  TypeEtatUnite etat;
  int r = bus.LireEtatUnite(unite, etat);
  if (r < 0) ServiceControlManagerErreur(r, u"OpenService");
  AEtatObtenu = ServiceControlManagerEtatDe(etat.EtatActif);
  if (AEtatObtenu == AEtatDemande) return true;

  switch (AEtatDemande) {
  case KEtatServiceInconnu:
    if (!SupprimerFichierUnite(AIdentService)) ServiceControlManagerErreur(-ENOENT, u"DeleteService");
    bus.Recharger();
    break;
  case KEtatServiceArrete:
    r = bus.ArreterUnite(unite);
    if (r < 0) ServiceControlManagerErreur(r, u"ControlService");
    break;
  case KEtatServiceLance:
    r = bus.DemarrerUnite(unite);
    if (r < 0) ServiceControlManagerErreur(r, u"StartService");
    break;
  default:
    break;
  }

  auto relire = [&] {
    AEtatObtenu = bus.LireEtatUnite(unite, etat) < 0 ? KEtatServiceInconnu : ServiceControlManagerEtatDe(etat.EtatActif);
  };
  ServiceControlManagerAttendre(AAttente, ServiceControlManagerPas);
  relire();
  // The manager's own time-out stands for the progress hint it does not give.
  const uint64_t delaiUs = AEtatObtenu == KEtatServiceArret ? etat.DelaiArretUs : etat.DelaiDemarrageUs;
  const int64_t delai = delaiUs > 0 && delaiUs < UINT64_MAX ? static_cast<int64_t>(delaiUs / 1000)
                                                            : ServiceControlManagerDelaiParDefaut;
  const int64_t echeance = TickCountMs() + delai;
  while (ServiceControlManagerEstEnCours(AEtatObtenu) && TickCountMs() <= echeance) {
    ServiceControlManagerAttendre(AAttente, ServiceControlManagerPas);
    relire();
  }
  if (AEtatObtenu != AEtatDemande && AEtatDemande == KEtatServiceLance)
    AExitCodeSpecifique = CodeSortieDeStatut(etat.StatutSortie);
  return AEtatObtenu == AEtatDemande;
}

bool TServiceControlManager::ChangerDescriptionServiceNT(const String& AIdentService, const String& ADescription) {
  try {
    return ChangerDescriptionUnite(AIdentService, ADescription);
  } catch (const Exception&) {
    return false;
  }
}

TParametresServiceNT::TParametresServiceNT(IGestionArretApp* AGestionArret, const String& AIdentifiant,
                                           const String& ADescription, const String& AExecutable,
                                           const String& AParametres, const std::vector<String>& ADependances,
                                           const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse)
    : FGestionArret(AGestionArret), FIdentifiant(AIdentifiant), FDescription(ADescription), FExecutable(AExecutable),
      FParametres(AParametres), FDependances(ADependances), FLogin(ALogin), FMotDePasse(AMotDePasse) {}

void TParametresServiceNT::SignalerDemandeArret() {
  if (FGestionArret) FGestionArret->DemanderArret(0);
}

TParametresServiceNTStd::TParametresServiceNTStd(IGestionArretApp* AGestionArret, const String& AIdentifiant,
                                                 const String& ATitre, const String& ADescription,
                                                 const String& AExecutable, const String& AParametres,
                                                 const std::vector<String>& ADependances,
                                                 const TypeLoginOffusque& ALogin,
                                                 const TypeMotDePasseOffusque& AMotDePasse)
    : TParametresServiceNT(AGestionArret, AIdentifiant, ADescription, AExecutable, AParametres, ADependances, ALogin,
                           AMotDePasse),
      FTitre(ATitre) {}

TParametresServicesNTMonoServeur::TParametresServicesNTMonoServeur(
    IInformationApplication* AInformation, IGestionArretApp* AGestionArret, const String& APrefixeNom,
    const String& APrefixeTitre, const String& ADescription, const String& AExecutable,
    const std::vector<String>& ADependances, const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse)
    : TParametresServiceNT(AGestionArret, u"", ADescription, AExecutable, u"", ADependances, ALogin, AMotDePasse) {
  const TypeVersion commerciale = VersionCommerciale(AInformation->GetVersion());
  const uint32_t cle = TMethodesMathematique::Crc32_Old(AnsiLowerCase(AExecutable));
  const uint32_t premier = commerciale.GetNumeroOuZero(0), second = commerciale.GetNumeroOuZero(1);
  FIdentifiant = Format(u"%s%d%dService%x", {APrefixeNom, premier, second, cle});
  FTitre = Format(u"%s %d%d (%x)", {APrefixeTitre, premier, second, cle});
}

} // namespace Quorlin
