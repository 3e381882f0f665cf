#include "application/GestionnaireMiseAJourFichiers.h"

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/EntitesSgml.h"
#include "communication/I_AdminJournalEvenement.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "platform/xml/DomXml.h"
#include "security/Chiffreur.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_gestionnaire_maj_fichiers {

constexpr const char16_t* KCategorieHistorique = u"HIST";
constexpr const char16_t* KNoeudMiseAJourFichiers = u"MiseAJourFichiers";
// Defaults of the key material: the files are kept from plain sight, their
// users check them.
constexpr const char16_t* KCleAESParDefaut = u"7C1E5A93D24B08F6E3A17B5C9D02F4E86A3B1C7D5E9F02468ACE13579BDF0246";
constexpr const char16_t* KVecteurAESParDefaut = u"3F8A2C6E1B9D47058E7C3A1F6D2B9E04";

// Last write time in nanoseconds; 0 when the file does not exist.
int64_t DateModification(const String& AChemin) {
  if (AChemin.empty()) return 0;
  struct stat s {};
  if (::stat(ChaineVersUtf8(AChemin).c_str(), &s) != 0) return 0;
  return static_cast<int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

bool Existe(const String& AChemin) {
  struct stat s {};
  return !AChemin.empty() && ::stat(ChaineVersUtf8(AChemin).c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

TBytes LireOctets(const String& AChemin) {
  TFileStream flux(AChemin, fmOpenRead);
  TBytes octets(static_cast<size_t>(flux.GetSize()));
  if (!octets.empty()) flux.ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  return octets;
}

String Combiner(const String& ADossier, const String& ANom) {
  if (ADossier.empty()) return String();
  return ADossier.back() == u'/' ? ADossier + ANom : ADossier + u'/' + ANom;
}

TBytes OctetsParametre(const TNoeudXml& ANoeud, const char16_t* ANom, const char16_t* ADefaut, size_t ATaille) {
  for (TNoeudXml fils = ANoeud.PremierFils(); fils; fils = fils.Suivant()) {
    if (fils.Genre() != TypeNoeudXml::nxElement || fils.Nom() != ANom) continue;
    TBytes octets;
    if (TryHexaVersOctets(Trim(fils.Texte()), octets) && octets.size() == ATaille) return octets;
  }
  return HexaVersOctets(ADefaut);
}

// The downloaded temporary file goes whatever happens to its result.
class TSuppressionTemporaire {
public:
  explicit TSuppressionTemporaire(const String& AChemin) : FChemin(AChemin) {}
  ~TSuppressionTemporaire() {
    if (!FChemin.empty()) ::unlink(ChaineVersUtf8(FChemin).c_str());
  }

private:
  String FChemin;
};

} // namespace detail_gestionnaire_maj_fichiers

using namespace detail_gestionnaire_maj_fichiers;

// ---------------------------------------------------------------------------

TInformationsFichierAMettreAJour::TInformationsFichierAMettreAJour(
    const String& ANomFichier, const String& ACheminEnregistrement, const String& ACheminOrigine,
    const std::vector<String>& APoolUrlTelechargement, bool AChiffrer, bool ATracerEchec, std::mt19937& AAleatoire)
    : FAChiffrer(AChiffrer), FTracerEchec(ATracerEchec), FAleatoire(AAleatoire) {
  if (ANomFichier.empty()) throw Exception(Res(RS_NomFichierAMaintenirManquant));
  if (ACheminEnregistrement.empty()) throw Exception(Format(Res(RS_EmplacementEnregistrementManquant_S), {ANomFichier}));
  FCheminEnregistrement = Combiner(ACheminEnregistrement, ANomFichier);
  FCheminOrigine = Combiner(ACheminOrigine, ANomFichier);
  ModifierPoolUrlTelechargement(APoolUrlTelechargement);
  const int64_t origine = DateModification(FCheminOrigine);
  const int64_t enregistre = DateModification(FCheminEnregistrement);
  if (origine > enregistre)
    FCheminAUtiliser = FCheminOrigine;
  else if (enregistre > origine || origine != 0)
    FCheminAUtiliser = FCheminEnregistrement;
}

void TInformationsFichierAMettreAJour::ModifierPoolUrlTelechargement(const std::vector<String>& APoolUrlTelechargement) {
  FPoolUrlTelechargement = APoolUrlTelechargement;
  FIndex = FPoolUrlTelechargement.empty()
               ? 0
               : static_cast<int32_t>(std::uniform_int_distribution<size_t>(0, FPoolUrlTelechargement.size() - 1)(FAleatoire));
}

String TInformationsFichierAMettreAJour::GetUrlTelechargement() {
  if (FIndex < 0 || static_cast<size_t>(FIndex) >= FPoolUrlTelechargement.size()) return String();
  String url = FPoolUrlTelechargement[static_cast<size_t>(FIndex)];
  FIndex = static_cast<size_t>(FIndex) + 1 >= FPoolUrlTelechargement.size() ? 0 : FIndex + 1;
  return url;
}

void TTacheMiseAJourFichiers::Executer() {
  if (FGestionnaire) FGestionnaire->TelechargerTout();
}

// ---------------------------------------------------------------------------

TGestionnaireMiseAJourFichiers::TGestionnaireMiseAJourFichiers(std::unique_ptr<TSessionClientsHttp> AServiceHttp,
                                                               IAdminJournalEvenement* AJournal, const TBytes& ACle,
                                                               const TBytes& AVecteur,
                                                               const String& ADossierTelechargements,
                                                               IReveilThread* AReveil)
    : TGestionnaireMiseAJourFichiers(AServiceHttp.get(), AJournal, ACle, AVecteur, ADossierTelechargements, AReveil) {
  FSessionPossedee = std::move(AServiceHttp);
}

TGestionnaireMiseAJourFichiers::TGestionnaireMiseAJourFichiers(TSessionClientsHttp* AServiceHttp,
                                                               IAdminJournalEvenement* AJournal, const TBytes& ACle,
                                                               const TBytes& AVecteur,
                                                               const String& ADossierTelechargements,
                                                               IReveilThread* AReveil)
    : FAleatoire(std::random_device{}()),
      FAbonnes(TInvocateurMultiple::Creer<INotifMiseAJourFichier>(TypeGestionExceptionInvocationMultiple::geiAbandonner)),
      FJournal(AJournal) {
  // Only this account reads the downloads.
  const std::string dossier = ChaineVersUtf8(ADossierTelechargements);
  std::error_code erreur;
  std::filesystem::create_directories(std::filesystem::path(dossier).parent_path(), erreur);
  if (::mkdir(dossier.c_str(), 0700) != 0 && errno != EEXIST)
    throw EInOutError(ADossierTelechargements + u" : " + TexteErreurSysteme(errno));

  FTache = TRef<TTacheMiseAJourFichiers>(Nouveau<TTacheMiseAJourFichiers>(this));
  FTache->SetPeriode(1.0);
  const int minutes = std::uniform_int_distribution<int>(1, 180)(FAleatoire);
  FTache->SetDateDebut(TTachePlanifiee::Maintenant() + minutes / (24.0 * 60.0));
  FTache->SetActif(true);

  FChiffreur = CreerChiffreurAesCbc(ACle, AVecteur);
  FServiceTelechargement = TRef<IServiceQuorlinMiseAJourFichiers>(Nouveau<TServiceQuorlinMiseAJourFichiers>(
      AServiceHttp, ACle, AVecteur,
      [](const TBytes& ACleAES, const TBytes& AVecteurAES) -> TDechiffreurAES {
        TRef<IChiffreur> chiffreur = CreerChiffreurAesCbc(ACleAES, AVecteurAES);
        return [chiffreur](const TBytes& AChiffre) { return chiffreur->Dechiffrer(AChiffre); };
      },
      ADossierTelechargements, AReveil));
  FServiceTelechargement->SetSurFinTelechargement(
      [this](const std::vector<TypeResultatTelechargement>& AResultats) { TraiterResultats(AResultats); });
  TServicesApplication::Ajouter(FServiceTelechargement.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, true);
}

TGestionnaireMiseAJourFichiers::~TGestionnaireMiseAJourFichiers() {
  if (FTache) {
    FTache->Oublier();
    FTache->SetActif(false);
  }
  if (FServiceTelechargement) {
    TServicesApplication::Enlever(FServiceTelechargement.Get());
    // What is still under way is dropped with the files.
    FServiceTelechargement->SetSurFinTelechargement(nullptr);
    FServiceTelechargement->SetActif(false);
  }
  FFichiers.clear();
}

void TGestionnaireMiseAJourFichiers::Demander(const TGUID& AIdentifiant, TInformationsFichierAMettreAJour& AFichier) {
  const String url = AFichier.GetUrlTelechargement();
  // The service ignores an empty URL: no result will come.
  if (url.empty()) return;
  AFichier.FUrlsDemandees.push_back(url);
  FServiceTelechargement->AjouterReference(AIdentifiant, url, AFichier.FAChiffrer);
}

void TGestionnaireMiseAJourFichiers::AjouterFichier(const TGUID& AIdentifiant, const String& ANomFichier,
                                                    const String& ACheminEnregistrement, const String& ACheminOrigine,
                                                    const std::vector<String>& APoolUrlTelechargement, bool AChiffrer,
                                                    bool ATracerEchec) {
  if (FFichiers.count(AIdentifiant)) return;
  auto fichier = std::make_unique<TInformationsFichierAMettreAJour>(
      ANomFichier, ACheminEnregistrement, ACheminOrigine, APoolUrlTelechargement, AChiffrer, ATracerEchec, FAleatoire);
  TInformationsFichierAMettreAJour& f = *fichier;
  FFichiers.emplace(AIdentifiant, std::move(fichier));
  if (f.FCheminAUtiliser.empty()) Demander(AIdentifiant, f);
}

void TGestionnaireMiseAJourFichiers::AjouterUrlTelechargement(const TGUID& AIdentifiant, const String& AUrl) {
  auto it = FFichiers.find(AIdentifiant);
  if (it == FFichiers.end()) return;
  it->second->AjouterUrlTelechargement(AUrl);
  if (it->second->FCheminAUtiliser.empty()) Demander(AIdentifiant, *it->second);
}

void TGestionnaireMiseAJourFichiers::ModifierPoolUrlTelechargement(const TGUID& AIdentifiant,
                                                                   const std::vector<String>& APoolUrlTelechargement) {
  auto it = FFichiers.find(AIdentifiant);
  if (it != FFichiers.end()) it->second->ModifierPoolUrlTelechargement(APoolUrlTelechargement);
}

String TGestionnaireMiseAJourFichiers::GetCheminFichier(const TGUID& AIdentifiant) {
  auto it = FFichiers.find(AIdentifiant);
  return it == FFichiers.end() ? String() : it->second->FCheminAUtiliser;
}

TBytes TGestionnaireMiseAJourFichiers::GetContenuDechiffre(const TGUID& AIdentifiant) {
  auto it = FFichiers.find(AIdentifiant);
  if (it == FFichiers.end()) return TBytes();
  if (!it->second->FAChiffrer) throw Exception(Res(RS_FichierNonChiffre));
  return FChiffreur->Dechiffrer(LireOctets(it->second->FCheminAUtiliser));
}

void TGestionnaireMiseAJourFichiers::ForcerTelechargement(const TGUID& AIdentifiant) {
  auto it = FFichiers.find(AIdentifiant);
  if (it != FFichiers.end()) Demander(AIdentifiant, *it->second);
}

bool TGestionnaireMiseAJourFichiers::Abonner(INotifMiseAJourFichier* AAbonne) {
  return AAbonne && FAbonnes->Abonner(AAbonne, false);
}

bool TGestionnaireMiseAJourFichiers::Desabonner(INotifMiseAJourFichier* AAbonne) {
  return AAbonne && FAbonnes->Desabonner(AAbonne);
}

void TGestionnaireMiseAJourFichiers::TelechargerTout() {
  for (auto& [identifiant, fichier] : FFichiers) Demander(identifiant, *fichier);
}

bool TGestionnaireMiseAJourFichiers::Installer(TInformationsFichierAMettreAJour& AFichier, const String& ATelecharge) {
  TBytes contenu = LireOctets(ATelecharge);
  if (AFichier.FAChiffrer) contenu = FChiffreur->Chiffrer(contenu);
  if (!AFichier.FCheminAUtiliser.empty() && Existe(AFichier.FCheminAUtiliser) &&
      LireOctets(AFichier.FCheminAUtiliser) == contenu)
    return false;
  // One rename puts the new copy in place: a crash leaves the old one or the
  // new one.  A copy shipped with the program stays where it is.
  const std::filesystem::path dossier = std::filesystem::path(ChaineVersUtf8(AFichier.FCheminEnregistrement)).parent_path();
  std::error_code erreur;
  std::filesystem::create_directories(dossier, erreur);
  RemplacerFichierAtomique(AFichier.FCheminEnregistrement, contenu.data(), contenu.size(), 0600);
  AFichier.FCheminAUtiliser = AFichier.FCheminEnregistrement;
  return true;
}

void TGestionnaireMiseAJourFichiers::TraiterResultats(const std::vector<TypeResultatTelechargement>& AResultats) {
  // Keeps itself alive while the subscribers are told.
  TRef<IGestionnaireMiseAjourFichiers> moiMeme(this);
  TRef<INotifMiseAJourFichier> abonnes = FAbonnes->Invocateur();
  for (const TypeResultatTelechargement& resultat : AResultats) {
    TSuppressionTemporaire temporaire(resultat.Chemin);
    auto it = FFichiers.find(resultat.Identifiant);
    if (it == FFichiers.end()) continue;
    TInformationsFichierAMettreAJour& fichier = *it->second;
    String url;
    if (!fichier.FUrlsDemandees.empty()) {
      url = fichier.FUrlsDemandees.front();
      fichier.FUrlsDemandees.pop_front();
    }
    bool echec = resultat.EstUneErreur;
    String erreur = resultat.Erreur;
    bool remplace = false;
    if (!echec) {
      try {
        remplace = Installer(fichier, resultat.Chemin);
      } catch (const Exception& e) {
        // Not installed is a failure: the copy in use stays.
        echec = true;
        erreur = e.Message();
      }
    }
    if (echec) {
      if (fichier.FTracerEchec && FJournal)
        FJournal->AjouterEvenement(
            {KCategorieHistorique}, 2,
            Format(Res(ImplGestionnaireMiseAJourFichiers_RS_TelechargementEchec_SS), {url, erreur}));
      abonnes->SurErreur(resultat.Identifiant, erreur);
    } else {
      abonnes->SurReponse(resultat.Identifiant, remplace);
    }
  }
}

// ---------------------------------------------------------------------------

void LireCleMiseAJourFichiers(IPersistanceParametresApplicatif* AParametres, TBytes& ACle, TBytes& AVecteur) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (AParametres && AParametres->AtteindreNoeud(KNoeudMiseAJourFichiers, noeud, modele, version)) {
    ACle = OctetsParametre(noeud, u"CleAES", KCleAESParDefaut, 32);
    AVecteur = OctetsParametre(noeud, u"VecteurAES", KVecteurAESParDefaut, 16);
    return;
  }
  ACle = HexaVersOctets(KCleAESParDefaut);
  AVecteur = HexaVersOctets(KVecteurAESParDefaut);
}

String DossierTelechargementsMiseAJourFichiers(const String& ADossierTravail) {
  return Combiner(ADossierTravail, u"MiseAJourFichiers");
}

TRef<IGestionnaireMiseAjourFichiers> CreerGestionnaireMiseAJourFichiers(IPersistanceParametresApplicatif* AParametres,
                                                                        IAdminJournalEvenement* AJournal,
                                                                        IDossierSpecial* ADossiers,
                                                                        IReveilThread* AReveil) {
  TBytes cle;
  TBytes vecteur;
  LireCleMiseAJourFichiers(AParametres, cle, vecteur);
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = u"Quorlin";
  auto session = std::make_unique<TSessionClientsHttp>(info);
  TRef<IGestionnaireMiseAjourFichiers> gestionnaire(Nouveau<TGestionnaireMiseAJourFichiers>(
      std::move(session), AJournal, cle, vecteur, DossierTelechargementsMiseAJourFichiers(ADossiers->GetDossierTravail()),
      AReveil));
  ::explicit_bzero(cle.data(), cle.size());
  ::explicit_bzero(vecteur.data(), vecteur.size());
  return gestionnaire;
}

} // namespace Quorlin
