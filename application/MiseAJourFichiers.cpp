#include "application/MiseAJourFichiers.h"

#include "foundation/AttenteBloquante.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/ErreurSysteme.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_mise_a_jour_fichiers {

void MiseAJourFichiersEffacer(TBytes& AOctets) {
  if (!AOctets.empty()) ::explicit_bzero(AOctets.data(), AOctets.size());
  AOctets.clear();
}

// The folder of the downloaded files: only this account may look into it.
void MiseAJourFichiersPreparerDossier(const std::string& ADossier) {
  if (::mkdir(ADossier.c_str(), 0700) != 0 && errno != EEXIST)
    throw EInOutError(String(u"mkdir ") + Utf8VersChaine(ADossier) + u" : " + TexteErreurSysteme(errno));
  struct stat s {};
  if (::lstat(ADossier.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != ::geteuid())
    throw EInOutError(Utf8VersChaine(ADossier) + u" n'est pas un dossier de ce compte");
  if ((s.st_mode & 0777) != 0700 && ::chmod(ADossier.c_str(), 0700) != 0)
    throw EInOutError(String(u"chmod ") + Utf8VersChaine(ADossier) + u" : " + TexteErreurSysteme(errno));
}

} // namespace detail_mise_a_jour_fichiers

using namespace detail_mise_a_jour_fichiers;

// ---------------------------------------------------------------------------
// The download thread

TThreadMiseAjourFichiers::TThreadMiseAjourFichiers(TSessionClientsHttp* ASession, TBytes ACleAES,
                                                   TBytes AVecteurInitialisation, TFabriqueDechiffreurAES AFabrique,
                                                   const String& ADossierTemporaire, IReveilThread* AReveil)
    : FSessionHttp(ASession), FCleAES(std::move(ACleAES)), FVecteurInitialisation(std::move(AVecteurInitialisation)),
      FFabrique(std::move(AFabrique)), FDossierTemporaire(ADossierTemporaire), FReveil(AReveil) {
  if (!FDossierTemporaire.empty() && FDossierTemporaire.back() != u'/') FDossierTemporaire += u'/';
  FThread = std::thread([this] { Executer(); });
}

TThreadMiseAjourFichiers::~TThreadMiseAjourFichiers() {
  Arreter();
  MiseAJourFichiersEffacer(FCleAES);
  MiseAJourFichiersEffacer(FVecteurInitialisation);
}

void TThreadMiseAjourFichiers::AjouterReferences(const std::vector<TypeReferenceTelechargement>& AReferences) {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FListeFichiersATelecharger.insert(FListeFichiersATelecharger.end(), AReferences.begin(), AReferences.end());
  }
  FEvenement.notify_one();
}

std::vector<TypeResultatTelechargement> TThreadMiseAjourFichiers::RecupererResultats() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  return std::exchange(FResultats, {});
}

void TThreadMiseAjourFichiers::Arreter() {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FArretDemande = true;
  }
  FEvenement.notify_one();
  if (FThread.joinable()) FThread.join();
}

void TThreadMiseAjourFichiers::Executer() {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    if (FFabrique) FDechiffreur = FFabrique(FCleAES, FVecteurInitialisation);
    MiseAJourFichiersEffacer(FCleAES);
    MiseAJourFichiersEffacer(FVecteurInitialisation);
  }
  for (;;) {
    TypeReferenceTelechargement reference;
    {
      std::unique_lock<std::mutex> verrou(FSectionCritique);
      FEvenement.wait(verrou, [this] { return FArretDemande || !FListeFichiersATelecharger.empty(); });
      if (FArretDemande) break;
      reference = std::move(FListeFichiersATelecharger.front());
      FListeFichiersATelecharger.pop_front();
    }
    TypeResultatTelechargement resultat = Telecharger(reference);
    {
      std::lock_guard<std::mutex> verrou(FSectionCritique);
      FResultats.push_back(std::move(resultat));
    }
    if (FReveil) FReveil->Reveiller();
  }
  FDechiffreur = nullptr;
}

TypeResultatTelechargement TThreadMiseAjourFichiers::Telecharger(const TypeReferenceTelechargement& AReference) {
  TypeResultatTelechargement r;
  r.Identifiant = AReference.Identifiant;
  try {
    const TypeUrlDecomposee url = TypeUrlDecomposee::Create(AReference.Url);
    // The files are installed afterwards: never over a channel anyone can alter.
    if (!url.Https) throw Exception(Res(RS_UrlNonHttps));
    TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
    TClientHttp client(FSessionHttp, url.NomServeur, url.PortTcp);
    TRequeteHttp requete(&client, attente.Get(), u"GET", url.ParamUrl + url.ExtraInfo, true, false, u"HTTP/1.1");
    requete.LimiterTransfert(0, 0, true);
    requete.Executer(TBytes(), String(), false, 0, nullptr);
    const String statut = requete.StatutReponse();
    if (statut.size() == 3 && statut[0] == u'2') {
      TBytes corps = requete.Reponse();
      if (AReference.AChiffrer) {
        if (!FDechiffreur) throw Exception(u"AES");
        corps = FDechiffreur(corps);
      }
      r.Chemin = EcrireFichierTemporaire(AReference.Identifiant, corps);
      if (AReference.AChiffrer) MiseAJourFichiersEffacer(corps);
    } else {
      r.Erreur = requete.StrStatutReponse();
      const TBytes& corps = requete.Reponse();
      if (!corps.empty()) {
        const bool utf8 = LowerCase(requete.TypeMimeReponse()).find(u"; charset=utf-8") != String::npos;
        r.Erreur += u" - " + (utf8 ? TEncoding::UTF8() : TEncoding::ANSI())->GetString(corps);
      }
      r.EstUneErreur = true;
    }
  } catch (const Exception& e) {
    r.Chemin.clear();
    r.EstUneErreur = true;
    r.Erreur = e.Message();
  }
  return r;
}

String TThreadMiseAjourFichiers::EcrireFichierTemporaire(const TGUID& AIdentifiant, const TBytes& AContenu) {
  MiseAJourFichiersPreparerDossier(ChaineVersUtf8(FDossierTemporaire));
  // Created here and now, never a file or link that was already there.
  String chemin;
  int fd = -1;
  for (int n = 0; fd < 0; ++n) {
    chemin = FDossierTemporaire + AIdentifiant.EnChaine() + (n ? u"_" + IntToStr(n) : String()) + u".tmp";
    fd = ::open(ChaineVersUtf8(chemin).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno != EEXIST || n > 1000))
      throw EInOutError(chemin + u" : " + TexteErreurSysteme(errno));
  }
  size_t ecrits = 0;
  while (ecrits < AContenu.size()) {
    const ssize_t n = ::write(fd, AContenu.data() + ecrits, AContenu.size() - ecrits);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int erreur = errno;
      ::close(fd);
      ::unlink(ChaineVersUtf8(chemin).c_str());
      throw EInOutError(chemin + u" : " + TexteErreurSysteme(erreur));
    }
    ecrits += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    const int erreur = errno;
    ::unlink(ChaineVersUtf8(chemin).c_str());
    throw EInOutError(chemin + u" : " + TexteErreurSysteme(erreur));
  }
  return chemin;
}

// ---------------------------------------------------------------------------
// The service

TServiceQuorlinMiseAJourFichiers::TServiceQuorlinMiseAJourFichiers(TSessionClientsHttp* ASession,
                                                                   const TBytes& ACleAES,
                                                                   const TBytes& AVecteurInitialisation,
                                                                   TFabriqueDechiffreurAES AFabrique,
                                                                   const String& ADossierTemporaire,
                                                                   IReveilThread* AReveil)
    : FSession(ASession), FCleAES(ACleAES), FVecteurInitialisation(AVecteurInitialisation),
      FFabrique(std::move(AFabrique)), FDossierTemporaire(ADossierTemporaire), FReveil(AReveil) {}

TServiceQuorlinMiseAJourFichiers::~TServiceQuorlinMiseAJourFichiers() {
  try {
    Arreter();
  } catch (...) {
  }
  MiseAJourFichiersEffacer(FCleAES);
  MiseAJourFichiersEffacer(FVecteurInitialisation);
}

void TServiceQuorlinMiseAJourFichiers::SetActif(bool AActif) {
  if (AActif == GetActif()) return;
  if (AActif)
    FThread = std::make_unique<TThreadMiseAjourFichiers>(FSession, FCleAES, FVecteurInitialisation, FFabrique,
                                                         FDossierTemporaire, FReveil.Get());
  else
    Arreter();
}

bool TServiceQuorlinMiseAJourFichiers::Executer() {
  if (!FThread) return true;
  RecupererResultats();
  if (!FEnAttente.empty()) FThread->AjouterReferences(std::exchange(FEnAttente, {}));
  return true;
}

bool TServiceQuorlinMiseAJourFichiers::EntrerInvocation() {
  if (FProfondeur != 0) return false;
  FProfondeur = 1;
  return true;
}

void TServiceQuorlinMiseAJourFichiers::AjouterReference(const TGUID& AIdentifiant, const String& AUrl,
                                                        bool AChiffrer) {
  if (AUrl.empty()) return;
  FEnAttente.push_back(TypeReferenceTelechargement{AIdentifiant, AUrl, AChiffrer});
}

void TServiceQuorlinMiseAJourFichiers::RecupererResultats() {
  std::vector<TypeResultatTelechargement> resultats = FThread->RecupererResultats();
  if (FSurFinTelechargement) FSurFinTelechargement(resultats);
}

void TServiceQuorlinMiseAJourFichiers::Arreter() {
  if (!FThread) return;
  FThread->Arreter();
  RecupererResultats();
  FThread.reset();
  FEnAttente.clear();
}

} // namespace Quorlin
