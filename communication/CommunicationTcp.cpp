#include "communication/CommunicationTcp.h"

#include "communication/BufferDynamique.h"
#include "communication/PointDAttacheSockets.h"
#include "communication/SequenceurCommunication.h"
#include "communication/Type_CommIp.h"
#include "communication/UtilitairesIpHlpApi.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/OptionsLibrairies.h"
#include "common/foundation/ServiceQuorlin.h"
#include "communication/I_AdminJournalEvenement.h"
#include "foundation/Path.h"
#include "foundation/Temps.h"
#include "foundation/TraceSimple.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/reseau/ComposantsSockets.h"
#include "platform/systeme/Descripteurs.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <unistd.h>

namespace Quorlin {

namespace {

constexpr size_t TailleEnTeteMessage = 21;
constexpr size_t TailleEnTeteOrdreReseau = 14;
constexpr int32_t TailleMinHost = 10;
constexpr int32_t TailleMaxHost = 102400;
constexpr int32_t TrancheEcriture = 1048576;

uint32_t LireUInt32(const uint8_t* P) {
  return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}
int32_t LireInt32(const uint8_t* P) { return static_cast<int32_t>(LireUInt32(P)); }
uint64_t LireUInt64(const uint8_t* P) { return uint64_t(LireUInt32(P)) | uint64_t(LireUInt32(P + 4)) << 32; }

void AjouterUInt32(TBytes& A, uint32_t V) {
  for (int i = 0; i < 4; ++i) A.push_back(static_cast<uint8_t>(V >> (8 * i)));
}
void AjouterUInt64(TBytes& A, uint64_t V) {
  AjouterUInt32(A, static_cast<uint32_t>(V));
  AjouterUInt32(A, static_cast<uint32_t>(V >> 32));
}

// The largest message a frame may decompress to: a network order as large
// as the communication services accept, with its headers.
size_t TailleMaxMessageDecompresse() {
  return size_t(OptionsLibrairies.reseau.TailleMaxMessage) + TailleEnTeteMessage + TailleEnTeteOrdreReseau;
}

String NomClasse(const std::exception& AException) {
  if (auto* o = dynamic_cast<const TObjet*>(&AException)) return String(o->ClassName());
  return u"Exception";
}

// The address part of a socket address as text, without its port.
String TexteAdresseIp(const TypeAdresseSocket& AAdresse) {
  if (AAdresse.Famille == FamilleIPv4) return AdresseIpVersChaine(AdresseIPv4EnOctets(AAdresse));
  if (AAdresse.Famille == FamilleIPv6) return AdresseIpVersChaine(AdresseIPv6EnOctets(AAdresse));
  return String();
}

TBytes OctetsAdresseIp(const TypeAdresseSocket& AAdresse) {
  if (AAdresse.Famille == FamilleIPv4) return AdresseIPv4EnOctets(AAdresse);
  if (AAdresse.Famille == FamilleIPv6) return AdresseIPv6EnOctets(AAdresse);
  return TBytes();
}

// A reference held on a connection's buffer for the time of one piece of
// work: a disconnection handled meanwhile does not free it.
class TReferenceBuffer {
public:
  explicit TReferenceBuffer(TBufferDynamique* ABuffer) : FBuffer(ABuffer) {}
  ~TReferenceBuffer() {
    if (FBuffer) FBuffer->ReleaseRef();
  }
  TReferenceBuffer(const TReferenceBuffer&) = delete;
  TReferenceBuffer& operator=(const TReferenceBuffer&) = delete;

private:
  TBufferDynamique* FBuffer;
};

std::array<TBufferDynamique*, 2> NouveauxBuffers() { return {new TBufferDynamique(0), new TBufferDynamique(0)}; }

void LibererBuffers(std::array<TBufferDynamique*, 2>& ABuffers) {
  for (TBufferDynamique*& b : ABuffers) {
    if (b) b->ReleaseRef();
    b = nullptr;
  }
}

std::vector<TCommunicationTcp*>& TransportsActifs() {
  static std::vector<TCommunicationTcp*> transports;
  return transports;
}

// Runs the socket components' events from the main thread's idle-time turn.
// Re-entered by the waits that an event may run.
class TServiceComposantsSockets : public TImplemente<TObjetInterfacable, IServiceQuorlin> {
  QL_CLASSE(TServiceComposantsSockets, TObjetInterfacable)
public:
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  // Not finished after a turn that ran events: the wait turns once more
  // before it sleeps, which lets the watching thread keep still while
  // this thread is busy with its sockets.
  bool Executer() override {
    const bool fait = TComposantsSockets::Traiter(true);
    for (TCommunicationTcp* t : std::vector<TCommunicationTcp*>(TransportsActifs())) t->VerifierEcheances();
    return !fait;
  }
  bool EntrerInvocation() override { return true; }
  void SortirInvocation() override {}

private:
  bool FActif = false;
};

TRef<IServiceQuorlin>& ServiceComposantsSockets() {
  static TRef<IServiceQuorlin> service(Nouveau<TServiceComposantsSockets>());
  return service;
}

} // namespace

// ---------------------------------------------------------------------------

EMauvaisFormatEchangeDonneesException::EMauvaisFormatEchangeDonneesException(uint32_t AIdentConnexion,
                                                                             bool AConnexionPrete,
                                                                             const String& ANomCanal,
                                                                             const String& ARaison)
    : Exception(Format(Res(RS_FormatIncorrect_S), {ARaison})), FIdentConnexion(AIdentConnexion),
      FConnexionPrete(AConnexionPrete), FNomCanal(ANomCanal) {}

EMauvaiseVersionPaquet::EMauvaiseVersionPaquet() : Exception(Res(RS_MauvaisFormatPaquet)) {}

TBytes EcrireDemandeIdentConnexion(const TypeParametresDemandeIdentConnexionAvecCanal& AParametres) {
  const std::string nom = U8(AParametres.NomCanal);
  TBytes r;
  r.reserve(8 + sizeof(TypeAdresseSocketIPv4) + nom.size());
  AjouterUInt32(r, static_cast<uint32_t>(AParametres.IdentConnexionClient));
  const uint8_t* adresse = reinterpret_cast<const uint8_t*>(&AParametres.AdresseIpClient);
  r.insert(r.end(), adresse, adresse + sizeof(TypeAdresseSocketIPv4));
  AjouterUInt32(r, static_cast<uint32_t>(nom.size()));
  r.insert(r.end(), nom.begin(), nom.end());
  return r;
}

bool LireDemandeIdentConnexion(const TBytes& AParametre, TypeParametresDemandeIdentConnexionAvecCanal& AParametres) {
  constexpr size_t fixe = 4 + sizeof(TypeAdresseSocketIPv4) + 4;
  if (AParametre.size() < fixe) return false;
  const uint32_t longueurNom = LireUInt32(AParametre.data() + 20);
  if (longueurNom != AParametre.size() - fixe) return false;
  AParametres.IdentConnexionClient = LireInt32(AParametre.data());
  AParametres.AdresseIpClient = TypeAdresseSocket();
  std::memcpy(reinterpret_cast<uint8_t*>(&AParametres.AdresseIpClient), AParametre.data() + 4,
              sizeof(TypeAdresseSocketIPv4));
  AParametres.NomCanal =
      Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AParametre.data() + fixe), longueurNom));
  return true;
}

void LireConfigReseau(const String& ANomFichier, int32_t& ATailleReception, int32_t& ATailleEmission) {
  ATailleReception = ATailleEmission = 0;
  std::ifstream fichier(U8(ANomFichier));
  if (!fichier) return;
  auto minuscules = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  auto nettoyer = [](std::string s) {
    const char* blancs = " \t\r\n";
    size_t d = s.find_first_not_of(blancs);
    if (d == std::string::npos) return std::string();
    return s.substr(d, s.find_last_not_of(blancs) - d + 1);
  };
  // In KiB; a value that is not a number, or too large, gives 0.
  auto valeur = [](const std::string& ATexte) -> int32_t {
    char* fin = nullptr;
    const long long v = std::strtoll(ATexte.c_str(), &fin, 10);
    if (fin == ATexte.c_str() || v <= 0 || v > INT32_MAX / 1024) return 0;
    return static_cast<int32_t>(v * 1024);
  };
  bool section = false;
  std::string ligne;
  while (std::getline(fichier, ligne)) {
    ligne = nettoyer(ligne);
    if (ligne.empty() || ligne[0] == ';') continue;
    if (ligne.front() == '[') {
      section = minuscules(nettoyer(ligne.substr(1, ligne.find(']') - 1))) == "sockets";
      continue;
    }
    const size_t egal = ligne.find('=');
    if (!section || egal == std::string::npos) continue;
    const std::string cle = minuscules(nettoyer(ligne.substr(0, egal)));
    if (cle == "rcvbuf") ATailleReception = valeur(nettoyer(ligne.substr(egal + 1)));
    else if (cle == "sndbuf") ATailleEmission = valeur(nettoyer(ligne.substr(egal + 1)));
  }
}

// ---------------------------------------------------------------------------
// TCommunicationTcp

TCommunicationTcp::TCommunicationTcp() = default;

TCommunicationTcp::~TCommunicationTcp() {
  TCommunicationTcp::DebrancherEvenements();
  DesinscrireServiceSockets();
}

void TCommunicationTcp::DebrancherEvenements() {
  SurActivation = SurDesactivation = nullptr;
  OnRemplirInfosHostClient = nullptr;
  OnRemplirInfosHostServeur = nullptr;
  OnReceptionHostClient = nullptr;
  OnReceptionHostServeur = nullptr;
  SurConnexion = nullptr;
  SurDeconnexion = nullptr;
  SurCommunicationPrete = nullptr;
  SurErreurSocket = nullptr;
  ExecuterOrdreReseau = nullptr;
  FAbonneCommunication = nullptr;
}

bool TCommunicationTcp::Activer() {
  if (FActif) return true;
  FActif = ActiverCommunication();
  if (FActif && SurActivation) SurActivation(this);
  return FActif;
}

bool TCommunicationTcp::Desactiver() {
  if (!FActif) return true;
  const bool resultat = DesactiverCommunication();
  if (resultat) {
    FActif = false;
    if (SurDesactivation) SurDesactivation(this);
  }
  return resultat;
}

void TCommunicationTcp::SetAdresseServeur(const TypeAdresseSocket& AValue) {
  if (FActif) throw Exception(Res(RS_AdresseNonModifiable));
  FAdresseServeur = AValue;
}

void TCommunicationTcp::SetTraceFormatEchanges(TTraceSimple* ATrace) { FTraceFormatEchanges.reset(ATrace); }

bool TCommunicationTcp::Trace(int32_t ANiveau) const {
  return FTraceFormatEchanges && FTraceFormatEchanges->NiveauActivation() >= ANiveau;
}

void TCommunicationTcp::Tracer(const String& ATrace, int32_t ANiveau) {
  if (FTraceFormatEchanges) FTraceFormatEchanges->Tracer(ATrace, ANiveau);
}

void TCommunicationTcp::InscrireServiceSockets() {
  // Registered again at each activation: the list may have been emptied.
  TServicesApplication::Ajouter(ServiceComposantsSockets().Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiEnPremier, true);
  if (!FServiceSocketsInscrit) {
    FServiceSocketsInscrit = true;
    TransportsActifs().push_back(this);
  }
}

void TCommunicationTcp::DesinscrireServiceSockets() {
  if (!FServiceSocketsInscrit) return;
  FServiceSocketsInscrit = false;
  std::erase(TransportsActifs(), this);
  if (TransportsActifs().empty()) TServicesApplication::Enlever(ServiceComposantsSockets().Get());
}

void TCommunicationTcp::AppliquerConfigReseau(int ASocket) {
  int32_t reception = 0, emission = 0;
  try {
    LireConfigReseau(TPath::RepertoireApplication() + u"ConfigReseau.ini", reception, emission);
  } catch (const std::exception&) {
    return;
  }
  EcrireTaillesBuffersSocket(ASocket, reception, emission);
}

void TCommunicationTcp::EnvoyerOrdre(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId,
                                     std::vector<TBytes>& ABuffer) {
  const uint8_t genre = AOrdreId == CM_ENVOYER_OrdreReseau ? GenreTrameBrute : GenreTrameCompressee;
  size_t total = 0;
  for (const TBytes& b : ABuffer) total += b.size();
  TBytes message;
  message.reserve(TailleEnTeteMessage + total);
  AjouterUInt64(message, SignatureTrame(VersionTrameTcp));
  message.push_back(genre);
  AjouterUInt32(message, static_cast<uint32_t>(AOrdreId));
  AjouterUInt32(message, static_cast<uint32_t>(AIdentConnexion));
  AjouterUInt32(message, static_cast<uint32_t>(total));
  for (auto it = ABuffer.rbegin(); it != ABuffer.rend(); ++it) message.insert(message.end(), it->begin(), it->end());
  ABuffer.clear();
  if (genre == GenreTrameCompressee) CompresserOctets(message, TypeFormatZLib::fzZLib, NiveauCompressionZLibParDefaut);

  TBytes trame;
  trame.reserve(13 + message.size());
  AjouterUInt64(trame, SignatureTrame(VersionTrameTcp));
  trame.push_back(genre);
  AjouterUInt32(trame, static_cast<uint32_t>(message.size()));
  trame.insert(trame.end(), message.begin(), message.end());
  EnvoyerDonneesBrutes(AIdentConnexion, trame);
}

void TCommunicationTcp::EmettreOrdreReseau(TypeIdentConnexion AIdentConnexion, TBytes& ABuffer) {
  TBytes entete;
  entete.reserve(TailleEnTeteOrdreReseau);
  entete.push_back(VersionTrameTcp);
  entete.push_back(0);
  AjouterUInt32(entete, static_cast<uint32_t>(AIdentConnexion));
  AjouterUInt32(entete, 0);
  AjouterUInt32(entete, static_cast<uint32_t>(ABuffer.size()));
  // The parameter first: the chunks are joined last to first.
  std::vector<TBytes> morceaux;
  morceaux.push_back(std::move(ABuffer));
  morceaux.push_back(std::move(entete));
  ABuffer.clear();
  EnvoyerOrdre(AIdentConnexion, CM_ENVOYER_OrdreReseau, morceaux);
}

void TCommunicationTcp::EnvoyerOrdre(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, TBytes& ABuffer) {
  std::vector<TBytes> morceaux;
  morceaux.push_back(std::move(ABuffer));
  ABuffer.clear();
  EnvoyerOrdre(AIdentConnexion, AOrdreId, morceaux);
}

void TCommunicationTcp::EnvoyerOrdreRecord(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, const void* ABuffer,
                                           int32_t ATaille) {
  const uint8_t* p = static_cast<const uint8_t*>(ABuffer);
  TBytes octets(p, p + std::max(ATaille, 0));
  EnvoyerOrdre(AIdentConnexion, AOrdreId, octets);
}

void TCommunicationTcp::EnvoyerHostClient(TypeIdentConnexion AIdentConnexion, TEnvoiHostClient* AHostClient,
                                          TypeVersionHostClient AVersionFormatHost) {
  TBytes octets;
  AHostClient->Serialiser(AVersionFormatHost, octets);
  EnvoyerOrdre(AIdentConnexion, CM_ENVOYER_HOST, octets);
}

void TCommunicationTcp::EnvoyerHostClient(TypeIdentConnexion AIdentConnexion,
                                          TypeVersionHostClient AVersionFormatHost) {
  TEnvoiHostClient host;
  RemplirInfosHostClient(&host);
  EnvoyerHostClient(AIdentConnexion, &host, AVersionFormatHost);
}

void TCommunicationTcp::EnvoyerHostServeur(TypeIdentConnexion AIdentConnexion, TEnvoiHostServeurMinimal* AHostServeur,
                                           TypeVersionHostServeur AVersionFormatHost) {
  TBytes octets;
  AHostServeur->Serialiser(AVersionFormatHost, octets);
  EnvoyerOrdre(AIdentConnexion, CM_ENVOYER_HOST, octets);
}

void TCommunicationTcp::EnvoyerHostServeur(TypeIdentConnexion AIdentConnexion,
                                           TypeVersionHostServeur AVersionFormatHost) {
  TEnvoiHostServeurMinimal host;
  if (OnRemplirInfosHostServeur) OnRemplirInfosHostServeur(this, AIdentConnexion, &host);
  host.SetGenreProduit(FGenreProduit);
  host.SetGenreApplication(FGenreApplication);
  EnvoyerHostServeur(AIdentConnexion, &host, AVersionFormatHost);
}

void TCommunicationTcp::RemplirInfosHostClient(TEnvoiHostClient* AHostClient) {
  if (OnRemplirInfosHostClient) OnRemplirInfosHostClient(this, DuClientOuAuClient(0), AHostClient);
  AHostClient->SetHost(NomCompletPosteLocal());
  AHostClient->SetAdresseServeurDistant(TexteAdresseIp(FAdresseServeur));
  AHostClient->SetPortServeurDistant(PortAdresseSocket(FAdresseServeur));
}

void TCommunicationTcp::SignalerErreurFormat(TypeIdentConnexion AIdentConnexion, bool AConnexionPrete,
                                             const String& ANomCanal, const String& AMessage) {
  const TRef<IAbonneCommunication> abonne = FAbonneCommunication;
  if (!abonne) return;
  const uint64_t canal = static_cast<uint32_t>(AIdentConnexion);
  if (!AConnexionPrete) abonne->TraiterOuvertureCanal(canal, ANomCanal);
  abonne->TraiterErreur(canal, AMessage, TypeGraviteErreurCommunication::gecIncompatibilite);
  if (!AConnexionPrete) abonne->TraiterFermetureCanal(canal);
}

void TCommunicationTcp::GestionExceptionErreurCommunication(TCustomWinSocket* ASocket,
                                                            const std::exception& AException) {
  if (auto* format = dynamic_cast<const EMauvaisFormatEchangeDonneesException*>(&AException))
    SignalerErreurFormat(static_cast<TypeIdentConnexion>(format->FIdentConnexion), format->FConnexionPrete,
                         format->FNomCanal, format->Message());
  FermerSocket(ASocket);
}

void TCommunicationTcp::RefuserFormat(TypeIdentConnexion AIdent, const String& ARaison) {
  throw CreerExceptionFormat(AIdent, ARaison);
}

bool TCommunicationTcp::TraiterOrdre(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion,
                                     TypeIdentConnexion AIdentMessage, int32_t AOrdre, TBytes& AParametre) {
  switch (AOrdre) {
  case CM_ENVOYER_HOST:
    return true;
  case CM_ENVOYER_OrdreReseau:
    if (AParametre.size() < TailleEnTeteOrdreReseau)
      RefuserFormat(AIdentMessage, Format(Res(RS_TailleErroneeOrdreReseau_D), {AParametre.size()}));
    return TraiterOrdreReseau(AAdresseEmetteur, AIdentMessage, AParametre);
  default:
    RefuserFormat(AIdentMessage, Format(Res(RS_OrdreNonTrouve_X), {AOrdre}));
  }
}

bool TCommunicationTcp::TraiterOrdreReseau(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentMessage,
                                           TBytes& AParametre) {
  const uint32_t n = LireUInt32(AParametre.data() + 10);
  if (n > AParametre.size() - TailleEnTeteOrdreReseau)
    RefuserFormat(AIdentMessage, Format(Res(RS_ParametreTronque_DX), {n, CM_ENVOYER_OrdreReseau}));
  TBytes donnees(AParametre.begin() + TailleEnTeteOrdreReseau,
                 AParametre.begin() + static_cast<ptrdiff_t>(TailleEnTeteOrdreReseau + n));
  if (ExecuterOrdreReseau) ExecuterOrdreReseau(this, AAdresseEmetteur, AIdentMessage, donnees);
  return true;
}

void TCommunicationTcp::LectureSocket(TCustomWinSocket* ASocket) {
  FTickCountAlerteAbsenceLectureSocket = TickCountMs() + DelaiAlerteAbsenceLectureSocket;
  FAlerteAbsenceLecturePremierPassage = true;
  TypeIdentConnexion ident = 0;
  TBufferDynamique* buffer = TrouverBuffer(ASocket, 1, ident);
  if (!buffer) return;
  TReferenceBuffer reference(buffer);
  try {
    const bool tracer = Trace(2);
    if (tracer) {
      Tracer(Format(u"Lecture socket %d", {ASocket->SocketHandle()}), 2);
      Tracer(Format(u"buffer (avant lecture socket) : %d octets", {buffer->GetSize()}), 2);
    }
    buffer->LireSocket(*ASocket);
    if (tracer) Tracer(Format(u"buffer (après lecture socket) : %d octets", {buffer->GetSize()}), 2);
    TraiterBufferReception(ASocket, buffer, ident);
    if (tracer) Tracer(Format(u"buffer (après lecture buffer) : %d octets", {buffer->GetSize()}), 2);
  } catch (const std::exception& e) {
    GestionExceptionErreurCommunication(ASocket, e);
  }
  if (!buffer->EstVide()) ControlerReceptionEnAttente();
}

void TCommunicationTcp::TraiterBufferReception(TCustomWinSocket* ASocket, TBufferDynamique* ABuffer,
                                               TypeIdentConnexion AIdent) {
  TMessageTcp message;
  while (FActif && FSocketValide && ASocket->Connected()) {
    const TypeExtraction extraction = ExtrairePaquet(*ABuffer, AIdent, message);
    if (extraction == TypeExtraction::exAucune) break;
    if (extraction != TypeExtraction::exMessage) continue;
    if (!TraiterOrdre(ASocket->RemoteAddress(), AIdent, static_cast<TypeIdentConnexion>(message.IdentConnexion),
                      message.Ordre, message.Parametre))
      break;
  }
}

TCommunicationTcp::TypeExtraction TCommunicationTcp::ExtrairePaquet(TBufferDynamique& ABuffer,
                                                                    TypeIdentConnexion AIdent,
                                                                    TMessageTcp& AMessage) {
  try {
    return ExtrairePaquetNonProtege(ABuffer, AIdent, AMessage);
  } catch (const EMauvaisFormatEchangeDonneesException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    const String message = MessageException(e);
    Tracer(Format(u"Exception (%s) pendant le décodége de l'ordre", {message}), 1);
    ABuffer.Clear();
    RefuserFormat(AIdent, Format(Res(RS_ExceptionDecodage_S), {message}));
  }
}

TCommunicationTcp::TypeExtraction TCommunicationTcp::ExtrairePaquetNonProtege(TBufferDynamique& ABuffer,
                                                                              TypeIdentConnexion AIdent,
                                                                              TMessageTcp& AMessage) {
  ABuffer.Sauver();
  uint8_t entete[8];
  if (!ABuffer.Get(entete, 8)) {
    ABuffer.Restaurer();
    return TypeExtraction::exAucune;
  }
  const uint64_t mot = LireUInt64(entete);
  // The letters only: the version byte is masked off.
  if ((mot & ~uint64_t(0xFF)) != (SignatureTrame(0) & ~uint64_t(0xFF))) {
    ABuffer.Clear();
    const String raison = Format(Res(RS_SignatureInconnue_X), {mot});
    Tracer(raison, 1);
    RefuserFormat(AIdent, raison);
  }
  const uint8_t version = entete[0];
  if (version == VersionTrameTcp) {
    uint8_t suite[5];
    if (!ABuffer.Get(suite, 5)) {
      ABuffer.Restaurer();
      return TypeExtraction::exAucune;
    }
    const int32_t longueur = LireInt32(suite + 1);
    if (longueur < 0 || longueur > TailleMaxTrameTcp || longueur > TailleMaxTrameAdmise(AIdent)) {
      ABuffer.Clear();
      Tracer(Res(RS_TailleErronee), 1);
      RefuserFormat(AIdent, Res(RS_TailleErronee));
    }
    // Nothing is allocated before the whole body is there.
    if (ABuffer.GetSize() < longueur) {
      ABuffer.Restaurer();
      return TypeExtraction::exAucune;
    }
    TBytes corps(static_cast<size_t>(longueur));
    ABuffer.Get(corps.data(), longueur);
    ABuffer.ReInitSauvegarde();
    return DecoderMessage(version, suite[0], corps, AMessage) ? TypeExtraction::exMessage
                                                              : TypeExtraction::exIgnore;
  }
  if (version == VersionTrameFlux) {
    uint8_t champ[8];
    if (!ABuffer.Get(champ, 8)) {
      ABuffer.Restaurer();
      return TypeExtraction::exAucune;
    }
    uint32_t longueur;
    if (!DecoderLongueurTrame(LireUInt64(champ), OptionsLibrairies.reseau.TailleMaxMessage, longueur)) {
      ABuffer.Clear();
      const String raison = Res(RS_TailleOffusqueeIncorrecte) + IntToStr(static_cast<int64_t>(LireUInt64(champ)));
      Tracer(raison, 1);
      RefuserFormat(AIdent, raison);
    }
    if (ABuffer.GetSize() < longueur) {
      ABuffer.Restaurer();
      return TypeExtraction::exAucune;
    }
    TBytes paquet(longueur);
    ABuffer.Get(paquet.data(), static_cast<int32_t>(longueur));
    // What follows stays: it may be the next frame.
    ABuffer.ReInitSauvegarde();
    if (!TraiterPaquetVersionRecente(paquet)) RefuserFormat(AIdent, Res(RS_VersionPlusRecente));
    return TypeExtraction::exIgnore;
  }
  ABuffer.Clear();
  const String raison = Format(Res(RS_VersionNonSupportee_D), {version});
  Tracer(raison, 1);
  RefuserFormat(AIdent, raison);
}

bool TCommunicationTcp::DecoderMessage(uint8_t AVersion, uint8_t AGenre, TBytes& ACorps, TMessageTcp& AMessage) {
  if (AGenre == GenreTrameCompressee) DecompresserOctets(ACorps, TypeFormatZLib::fzZLib, TailleMaxMessageDecompresse());
  else if (AGenre != GenreTrameBrute) throw EMauvaiseVersionPaquet();
  if (ACorps.size() < TailleEnTeteMessage || LireUInt64(ACorps.data()) != SignatureTrame(AVersion))
    throw EMauvaiseVersionPaquet();
  const uint8_t genre = ACorps[8];
  AMessage.Ordre = LireInt32(ACorps.data() + 9);
  AMessage.IdentConnexion = LireUInt32(ACorps.data() + 13);
  const uint32_t taille = LireUInt32(ACorps.data() + 17);
  if (genre != 0) {
    if (AMessage.Ordre == CM_ENVOYER_OrdreReseau) {
      if (AVersion != VersionTrameTcp) throw EMauvaiseVersionPaquet();
      if (genre != GenreTrameBrute) return false;
    } else if (AVersion != VersionTrameTcp || genre != GenreTrameCompressee) {
      throw EMauvaiseVersionPaquet();
    }
  }
  if (taille > ACorps.size() - TailleEnTeteMessage)
    throw EMauvaiseVersionPaquet();
  AMessage.Parametre.assign(ACorps.begin() + TailleEnTeteMessage,
                            ACorps.begin() + static_cast<ptrdiff_t>(TailleEnTeteMessage + taille));
  return true;
}

void TCommunicationTcp::EcrireBuffer(TCustomWinSocket* ASocket, TBufferDynamique* ABuffer, const TBytes& ADonnees) {
  if (!ABuffer) return;
  const bool tracer = Trace(2);
  if (tracer) Tracer(Format(u"Ecriture buffer (%d octets) socket %d", {ADonnees.size(), ASocket->SocketHandle()}), 2);
  size_t fait = 0;
  if (ABuffer->EstVide()) {
    while (fait < ADonnees.size() && ASocket->Connected()) {
      const int32_t tranche = static_cast<int32_t>(std::min<size_t>(TrancheEcriture, ADonnees.size() - fait));
      const int32_t n = ASocket->SendBuf(ADonnees.data() + fait, tranche);
      if (n <= 0) break;
      fait += static_cast<size_t>(n);
    }
  } else {
    ABuffer->EcrireSocket(*ASocket);
  }
  if (fait < ADonnees.size() && ASocket->Connected()) {
    ABuffer->Put(ADonnees.data() + fait, static_cast<int32_t>(ADonnees.size() - fait));
    // A peer that lets so much pile up is dropped.
    if (ABuffer->GetSize() > TailleMaxTrameTcp) FermerSocket(ASocket);
  }
  if (tracer) {
    if (ABuffer->GetSize() > 0) Tracer(Format(u"Reste à envoyer %d octets", {ABuffer->GetSize()}), 2);
    else Tracer(u"Tout est écrit", 2);
  }
}

void TCommunicationTcp::EcritureSocket(TCustomWinSocket* ASocket) {
  TypeIdentConnexion ident = 0;
  TBufferDynamique* buffer = TrouverBuffer(ASocket, 0, ident);
  if (!buffer) return;
  TReferenceBuffer reference(buffer);
  const bool tracer = Trace(2);
  if (tracer) Tracer(Format(u"Ecriture socket %d (%d octets)", {ASocket->SocketHandle(), buffer->GetSize()}), 2);
  buffer->EcrireSocket(*ASocket);
  if (tracer) {
    if (buffer->GetSize() > 0) Tracer(Format(u"Reste à envoyer %d octets", {buffer->GetSize()}), 2);
    else Tracer(u"Tout est écrit", 2);
  }
}

void TCommunicationTcp::TraiterErreurSocket(TCustomWinSocket* ASocket, TypeErreurSocket AErreur, int32_t& ACode) {
  if (!FSocketValide) {
    ACode = 0;
    return;
  }
  FCodeErreur = ACode;
  FErreurEvenement = AErreur;
  if (SurErreurSocket) SurErreurSocket(ASocket, AErreur, ACode);
}

// ---------------------------------------------------------------------------
// TCommunicationTcpClient

TCommunicationTcpClient::TCommunicationTcpClient() : FBuffersCommunication(NouveauxBuffers()) {}

TCommunicationTcpClient::~TCommunicationTcpClient() {
  DebrancherEvenements();
  if (FActif) DesactiverCommunication();
  FSocket.reset();
  LibererBuffers(FBuffersCommunication);
}

void TCommunicationTcpClient::DebrancherEvenements() {
  TCommunicationTcp::DebrancherEvenements();
  SurAffectationIdentConnexion = nullptr;
}

TCustomWinSocket* TCommunicationTcpClient::Socket() const { return FSocket ? FSocket->Socket() : nullptr; }

void TCommunicationTcpClient::CreerSocket() {
  FSocket.reset();
  FSocket = std::make_unique<TClientSocket>();
  FSocket->OnConnect = [this](TCustomWinSocket* s) {
    if (FSocketValide) ConnexionSocket(s);
  };
  FSocket->OnDisconnect = [this](TCustomWinSocket* s) {
    if (FSocketValide) DeconnexionSocket(s);
  };
  FSocket->OnRead = [this](TCustomWinSocket* s) {
    if (FSocketValide) LectureSocket(s);
  };
  FSocket->OnWrite = [this](TCustomWinSocket* s) {
    if (FSocketValide) EcritureSocket(s);
  };
  FSocket->OnError = [this](TCustomWinSocket* s, TypeErreurSocket e, int32_t& code) {
    TraiterErreurSocket(s, e, code);
  };
}

bool TCommunicationTcpClient::ActiverCommunication() {
  try {
    CreerSocket();
    FSocketValide = true;
    if (Trace(1))
      Tracer(Format(u"TCommunicationTcpClient(%x).ActiverCommunication (adresse serveur = \"%s\") socket = %d",
                    {reinterpret_cast<uintptr_t>(this), AdresseSocketVersChaine(FAdresseServeur), -1}),
             1);
    FIdentConnexionDirecte = FIdentConnexionServeurDonnees = FIdentConnexionServeurLicences = 0;
    FNomCanal.clear();
    FSocket->SetNotifications(NotificationConnexion | NotificationFermeture);
    if (FSocket->Open(FAdresseServeur) != 0) {
      FSocketValide = false;
      return false;
    }
    FActif = true;
    AppliquerConfigReseau(FSocket->Socket()->SocketHandle());
    for (TBufferDynamique* b : FBuffersCommunication) b->Clear();
    InscrireServiceSockets();
    return true;
  } catch (const std::exception&) {
    FSocketValide = false;
    return false;
  }
}

bool TCommunicationTcpClient::DesactiverCommunication() {
  FActif = false;
  for (TBufferDynamique* b : FBuffersCommunication) b->Clear();
  if (FSocket && FSocket->Active()) FSocket->Close();
  FSocketValide = false;
  FConnecte = false;
  if (FConnexionPointDAttacheSignalee) {
    FConnexionPointDAttacheSignalee = false;
    if (TRef<IAbonneCommunication> abonne = FAbonneCommunication)
      abonne->TraiterFermetureCanal(IdentCanalPointDAttache);
  }
  Tracer(u"TCommunicationTcpClient.DesactiverCommunication () formats émission/réception initialisés", 1);
  DesinscrireServiceSockets();
  return true;
}

void TCommunicationTcpClient::ConnexionSocket(TCustomWinSocket* ASocket) {
  if (Trace(1))
    Tracer(Format(u"TCommunicationTcpClient.ConnexionSocket() socket=%d--->", {ASocket->SocketHandle()}), 1);
  FCodeErreur = 0;
  // A socket that connected to itself: nobody listened on the port.
  if (ASocket->LocalPort() == PortAdresseSocket(FAdresseServeur) &&
      EstAdresseLocale(TexteAdresseIp(ASocket->RemoteAddress()), true)) {
    ASocket->Close();
    return;
  }
  FSocket->SetNotifications(ToutesNotifications);
  FConnecte = true;
  if (SurConnexion) SurConnexion(this, FIdentConnexionDirecte, 0);
}

void TCommunicationTcpClient::DeconnexionSocket(TCustomWinSocket*) {
  FConnecte = false;
  if (FActif) Desactiver();
  if (SurDeconnexion) SurDeconnexion(FIdentConnexionDirecte);
}

void TCommunicationTcpClient::FermerSocket(TCustomWinSocket* ASocket) {
  if (ASocket == Socket()) Desactiver();
}

TBufferDynamique* TCommunicationTcpClient::TrouverBuffer(TCustomWinSocket* ASocket, int32_t AIndex,
                                                         TypeIdentConnexion& AIdentConnexion) {
  if (ASocket != Socket()) return nullptr;
  AIdentConnexion = FIdentConnexionDirecte;
  TBufferDynamique* b = FBuffersCommunication[size_t(AIndex)];
  b->AddRef();
  return b;
}

EMauvaisFormatEchangeDonneesException TCommunicationTcpClient::CreerExceptionFormat(TypeIdentConnexion AIdentConnexion,
                                                                                    const String& ARaison) {
  if (!FNomCanal.empty())
    return EMauvaisFormatEchangeDonneesException(static_cast<uint32_t>(AIdentConnexion), true, FNomCanal, ARaison);
  return EMauvaisFormatEchangeDonneesException(static_cast<uint32_t>(AIdentConnexion), false,
                                               GetInfoConnexionDepuisIdent(AIdentConnexion), ARaison);
}

String TCommunicationTcpClient::GetInfoConnexion(const TypeClientIP&) { return GetInfoConnexionDepuisIdent(0); }

String TCommunicationTcpClient::GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) {
  TCustomWinSocket* s = Socket();
  if (s && s->Connected()) {
    try {
      return DescriptionCanalTcp(u"client", s->LocalAddress(), s->RemoteAddress(),
                                 static_cast<uint32_t>(AIdentConnexion));
    } catch (const Exception&) {
    }
  }
  return Format(u"{\"type\":\"tcp\",\"role\":\"client\",\"id\":\"CN_%d\"}", {AIdentConnexion});
}

void TCommunicationTcpClient::EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion, TBytes& ABuffer) {
  EmettreOrdreReseau(AIdentConnexion, ABuffer);
}

TypeIdentConnexion TCommunicationTcpClient::DuClientOuAuClient(TypeIdentConnexion AIdentClient) {
  return AIdentClient != 0 ? AIdentClient : FIdentConnexionDirecte;
}

void TCommunicationTcpClient::EnvoyerDonneesBrutes(TypeIdentConnexion, const TBytes& ATrame) {
  TCustomWinSocket* s = Socket();
  if (!s) return;
  TBufferDynamique* b = FBuffersCommunication[0];
  b->AddRef();
  TReferenceBuffer reference(b);
  EcrireBuffer(s, b, ATrame);
}

bool TCommunicationTcpClient::TraiterOrdre(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentSocket,
                                           TypeIdentConnexion AIdentMessage, int32_t AOrdre, TBytes& AParametre) {
  const int32_t taille = static_cast<int32_t>(AParametre.size());
  switch (AOrdre) {
  case CM_ENVOYER_HOST: {
    if (taille < TailleMinHost || taille > TailleMaxHost)
      RefuserFormat(AIdentMessage, Format(Res(RS_TailleErroneeHost_D), {taille}));
    TEnvoiHostServeurMinimal host;
    host.Deserialiser(AParametre);
    return OnReceptionHostServeur ? OnReceptionHostServeur(AIdentMessage, AAdresseEmetteur, &host) : true;
  }
  case CM_ENVOYER_IDENT_CONNEXION:
    if (taille != 16) RefuserFormat(AIdentMessage, Format(Res(RS_TailleErroneeIdent_D), {taille}));
    TraiterEnvoiIdentConnexion(AIdentMessage, AParametre);
    return true;
  default:
    return TCommunicationTcp::TraiterOrdre(AAdresseEmetteur, AIdentSocket, AIdentMessage, AOrdre, AParametre);
  }
}

void TCommunicationTcpClient::TraiterEnvoiIdentConnexion(TypeIdentConnexion AIdentMessage, const TBytes& AParametre) {
  Tracer(u"TCommunicationTcpClient.TraiterEnvoiIdentConnexion", 1);
  const TypeIdentConnexion local = LireInt32(AParametre.data()), final = LireInt32(AParametre.data() + 4),
                           donnees = LireInt32(AParametre.data() + 8), licences = LireInt32(AParametre.data() + 12);
  const TypeIdentConnexion ancienDirect = FIdentConnexionDirecte;
  if (local == 0) {
    FIdentConnexionServeurDonnees = donnees;
    FIdentConnexionServeurLicences = licences;
    FIdentConnexionDirecte = AIdentMessage;
    FNomCanal = GetInfoConnexionDepuisIdent(AIdentMessage);
  }
  if (SurAffectationIdentConnexion) SurAffectationIdentConnexion(local, final);
  if (ancienDirect == 0)
    if (TRef<IAbonneCommunication> abonne = FAbonneCommunication)
      abonne->TraiterOuvertureCanal(static_cast<uint32_t>(final), GetInfoConnexionDepuisIdent(final));
  if (SurCommunicationPrete) SurCommunicationPrete(local, final, donnees, licences);
  if (local == 0) EnvoyerHostClient(FIdentConnexionDirecte, TypeVersionHostClient::VHC_HostClient);
}

void TCommunicationTcpClient::RemplirInfosHostClient(TEnvoiHostClient* AHostClient) {
  TCommunicationTcp::RemplirInfosHostClient(AHostClient);
  int32_t reception = 0, emission = 0;
  GetTailleBuffersSocket(reception, emission);
  AHostClient->SetTailleBufferReception(reception);
  AHostClient->SetTailleBufferEmission(emission);
  AHostClient->SetConnexionInterne(false);
  AHostClient->SetProcessId(static_cast<uint32_t>(getpid()));
}

bool TCommunicationTcpClient::TraiterPaquetVersionRecente(TBytes& APaquet) {
  const TRef<IAbonneCommunication> abonne = FAbonneCommunication;
  if (!abonne) return false;
  if (!FConnexionPointDAttacheSignalee) {
    FConnexionPointDAttacheSignalee = true;
    abonne->TraiterOuvertureCanal(IdentCanalPointDAttache, GetInfoConnexionDepuisIdent(IdentCanalPointDAttache));
  }
  // Every frame goes to the channel, the first one and those after it.
  abonne->TraiterReceptionDonnees(IdentCanalPointDAttache, APaquet);
  return true;
}

bool TCommunicationTcpClient::SurveillerDerniereLectureSocket() {
  TCustomWinSocket* s = Socket();
  if (TickCountMs() <= FTickCountAlerteAbsenceLectureSocket || !s || s->ReceiveLength() == 0) return true;
  if (FAlerteAbsenceLecturePremierPassage) {
    FAlerteAbsenceLecturePremierPassage = false;
    return true;
  }
  LectureSocket(s);
  return false;
}

void TCommunicationTcpClient::NotifierDeconnexionClientPasserelle(TypeIdentConnexion AIdentConnexionServeur) {
  TBytes parametre;
  AjouterUInt32(parametre, static_cast<uint32_t>(AIdentConnexionServeur));
  EnvoyerOrdre(FIdentConnexionDirecte, CM_NOTIFDECONNEXIONCLIENTPASSERELLE, parametre);
}

void TCommunicationTcpClient::DemanderIdentConnexion(TypeIdentConnexion AIdentLocal, const String& ANomCanal,
                                                     const TypeAdresseSocket& AAdresseLocale) {
  TypeParametresDemandeIdentConnexionAvecCanal demande;
  demande.IdentConnexionClient = AIdentLocal;
  demande.AdresseIpClient = AAdresseLocale;
  demande.NomCanal = ANomCanal;
  TBytes parametre = EcrireDemandeIdentConnexion(demande);
  EnvoyerOrdre(FIdentConnexionDirecte, CM_DEMANDER_IDENT_CONNEXION, parametre);
}

void TCommunicationTcpClient::GetTailleBuffersSocket(int32_t& AReception, int32_t& AEnvoi) {
  AReception = AEnvoi = 0;
  if (TCustomWinSocket* s = Socket(); s && s->SocketHandle() >= 0)
    LireTaillesBuffersSocket(s->SocketHandle(), AReception, AEnvoi);
}

// ---------------------------------------------------------------------------
// TCommunicationTcpServeur

TCommunicationTcpServeur::TCommunicationTcpServeur(IReferenceIndirecte<TRef<IFiltreSockets>>* ARefFiltreSockets)
    : FRefFiltreSockets(ARefFiltreSockets) {}

TCommunicationTcpServeur::~TCommunicationTcpServeur() {
  DebrancherEvenements();
  if (FActif) DesactiverCommunication();
  FermerConnexions();
  FSocket.reset();
}

void TCommunicationTcpServeur::DebrancherEvenements() {
  TCommunicationTcp::DebrancherEvenements();
  SurSuppressionInfosDistant = nullptr;
}

void TCommunicationTcpServeur::SetJournalEvenements(IAdminJournalEvenement* AJournal) { FJournalEvenements = AJournal; }

void TCommunicationTcpServeur::CreerSocket() {
  FSocket.reset();
  FSocket = std::make_unique<TServerSocket>();
  FSocket->OnClientConnect = [this](TCustomWinSocket* s) {
    if (FSocketValide) ConnexionSocket(s);
  };
  FSocket->OnClientDisconnect = [this](TCustomWinSocket* s) {
    if (FSocketValide) DeconnexionSocket(s);
  };
  FSocket->OnClientRead = [this](TCustomWinSocket* s) {
    if (FSocketValide) LectureSocket(s);
  };
  FSocket->OnClientWrite = [this](TCustomWinSocket* s) {
    if (FSocketValide) EcritureSocket(s);
  };
  FSocket->OnClientError = [this](TCustomWinSocket* s, TypeErreurSocket e, int32_t& code) {
    TraiterErreurSocket(s, e, code);
  };
  // A peer is a stranger until its host document came.
  FSocket->SetPlacesInconnues(true);
}

void TCommunicationTcpServeur::FermerConnexions() {
  if (!FTableClientConnecte) return;
  // Each record's buffers go with it; the sockets' events are no longer
  // honoured.
  const bool valide = FSocketValide;
  FSocketValide = false;
  for (uint32_t n : FTableClientConnecte->GetNumeros()) {
    TypeClientIP c = FTableClientConnecte->Lire(n);
    if (c.SocketClient) c.SocketClient->Close();
    LibererBuffers(c.BuffersCommunication);
  }
  FTableClientConnecte.reset();
  FSocketValide = valide;
}

void TCommunicationTcpServeur::RecreerTable() {
  FermerConnexions();
  FTableClientConnecte = std::make_unique<TXiClientConnecte>();
}

bool TCommunicationTcpServeur::ActiverCommunication() {
  CreerSocket();
  FSocketValide = true;
  if (Trace(1))
    Tracer(Format(u"TCommunicationTcpServeur(%x).ActiverCommunication (adresse serveur = \"%s\") socket = %d",
                  {reinterpret_cast<uintptr_t>(this), AdresseSocketVersChaine(FAdresseServeur), -1}),
           1);
  RecreerTable();
  if (FSocket->Open(FAdresseServeur, 0) != 0) {
    FSocketValide = false;
    FermerConnexions();
    throw EActivationImpossible(PortAdresseSocket(FAdresseServeur));
  }
  FActif = true;
  AppliquerConfigReseau(FSocket->SocketHandle());
  InscrireServiceSockets();
  return true;
}

bool TCommunicationTcpServeur::DesactiverCommunication() {
  FActif = false;
  FSocketValide = false;
  FermerConnexions();
  if (FSocket) FSocket->Close();
  DesinscrireServiceSockets();
  return true;
}

void TCommunicationTcpServeur::ConnexionSocket(TCustomWinSocket* ASocket) {
  FCodeErreur = 0;
  if (FRefFiltreSockets) {
    const TRef<IFiltreSockets> filtre = FRefFiltreSockets->Get();
    // Refused before it is recorded: nobody hears of it.
    if (!filtre || !filtre->Accepter(ASocket->RemoteAddress())) {
      ASocket->Close();
      return;
    }
  }
  if (!FTableClientConnecte) return;
  TypeClientIP client;
  client.Adresse = ASocket->RemoteAddress();
  if (NombreConnexionsDe(client.Adresse) >= OptionsLibrairies.reseau.NbMaxConnexionsParAdresse) {
    if (Trace(1))
      Tracer(Format(u"Connexion de %s refusée : %d connexions depuis cette adresse",
                    {TexteAdresseIp(client.Adresse), OptionsLibrairies.reseau.NbMaxConnexionsParAdresse}),
             1);
    ASocket->Close();
    return;
  }
  client.SocketClient = ASocket;
  client.InstantConnexion = TickCountMs();
  client.ConnexionPrete = client.ConnexionDirecte = true;
  client.IdentConnexion = client.IdentConnexionParent = FIdentConnexion;
  client.NomCanal = GetInfoConnexion(client);
  client.BuffersCommunication = NouveauxBuffers();
  const uint32_t numero = FTableClientConnecte->Ajouter(client);
  if (numero == 0 || !FTableClientConnecte->Lire(numero, client)) {
    LibererBuffers(client.BuffersCommunication);
    ASocket->Close();
    return;
  }
  if (Trace(1))
    Tracer(Format(u"TCommunicationTcpServeur.ConnexionSocket () connexion #%d socket=%d, formats émission/réception "
                  u"initialisés",
                  {client.IdentConnexion, ASocket->SocketHandle()}),
           1);
  ++FIdentConnexion;
  if (SurConnexion) SurConnexion(this, client.IdentConnexion, 0);
  if (SurCommunicationPrete) SurCommunicationPrete(0, client.IdentConnexion, 0, 0);
}

void TCommunicationTcpServeur::DeconnexionSocket(TCustomWinSocket* ASocket) {
  uint32_t numero;
  TypeClientIP client;
  // A socket the filter refused was never recorded.
  if (!TrouverClientConnecteDeSocket(ASocket, numero, client)) return;
  if (client.ConnexionPrete) {
    ClientNumeroDeconnecte(numero);
  } else {
    client.SocketClient = nullptr;
    ModifierClientConnecte(numero, client);
  }
  if (SurDeconnexion) SurDeconnexion(client.IdentConnexion);
}

void TCommunicationTcpServeur::FermerSocket(TCustomWinSocket* ASocket) { ASocket->Close(); }

uint32_t TCommunicationTcpServeur::NombreConnexionsDe(const TypeAdresseSocket& AAdresse) const {
  if (!FTableClientConnecte) return 0;
  // An IPv6 client is counted by its /64: one host may use any address in it.
  const TBytes cle = CleClientAdresseSocket(AAdresse);
  uint32_t nombre = 0;
  for (uint32_t n : FTableClientConnecte->GetNumeros()) {
    const TypeClientIP& c = FTableClientConnecte->Donnees(n);
    if (c.ConnexionDirecte && c.SocketClient && CleClientAdresseSocket(c.Adresse) == cle) ++nombre;
  }
  return nombre;
}

int32_t TCommunicationTcpServeur::TailleMaxTrameAdmise(TypeIdentConnexion AIdent) {
  uint32_t numero;
  TypeClientIP client;
  if (!TrouverClientConnecteDIdent(AIdent, numero, client) || client.HoteRecu) return TailleMaxTrameTcp;
  return static_cast<int32_t>(
      std::min<uint32_t>(OptionsLibrairies.reseau.TailleMaxTrameAvantHote, uint32_t(TailleMaxTrameTcp)));
}

void TCommunicationTcpServeur::ControlerReceptionEnAttente() {
  const int64_t budget = int64_t(OptionsLibrairies.reseau.BudgetReceptionTcpMio) << 20;
  while (FTableClientConnecte) {
    int64_t total = 0, plusGrand = 0;
    TypeClientIP cible;
    for (uint32_t n : FTableClientConnecte->GetNumeros()) {
      const TypeClientIP& c = FTableClientConnecte->Donnees(n);
      if (!c.SocketClient || !c.BuffersCommunication[1]) continue;
      const int64_t taille = c.BuffersCommunication[1]->GetSize();
      total += taille;
      if (taille > plusGrand) {
        plusGrand = taille;
        cible = c;
      }
    }
    if (total <= budget || plusGrand == 0) return;
    if (Trace(1))
      Tracer(Format(u"Connexion #%d fermée : %d octets en attente de réception au-delà du budget",
                    {cible.IdentConnexion, plusGrand}),
             1);
    // Freed now, not when the disconnection is handled.
    cible.BuffersCommunication[1]->Clear();
    FermerConnexionClient(cible);
  }
}

void TCommunicationTcpServeur::VerifierEcheances() {
  // A few checks per delay are enough; the table is not walked at every turn.
  const int64_t maintenant = TickCountMs();
  if (maintenant < FProchaineVerificationHote) return;
  FProchaineVerificationHote =
      maintenant + std::clamp<int64_t>(OptionsLibrairies.reseau.DelaiEchangeHote / 4, 10, 1000);
  FermerConnexionsSansHote(maintenant);
}

void TCommunicationTcpServeur::FermerConnexionsSansHote(int64_t AMaintenant) {
  if (!FTableClientConnecte) return;
  const uint32_t delai =
      DelaiInconnusReseau(OptionsLibrairies.reseau.DelaiEchangeHote, OptionsLibrairies.reseau.DelaiEchangeHoteSousCharge);
  const int64_t limite = AMaintenant - int64_t(delai);
  std::vector<TCustomWinSocket*> perimes;
  for (uint32_t n : FTableClientConnecte->GetNumeros()) {
    const TypeClientIP& c = FTableClientConnecte->Donnees(n);
    if (c.ConnexionDirecte && c.SocketClient && !c.HoteRecu && c.InstantConnexion <= limite)
      perimes.push_back(c.SocketClient);
  }
  for (TCustomWinSocket* s : perimes) {
    if (Trace(1)) Tracer(Format(u"Socket %d fermé : pas de document d'hôte à temps", {s->SocketHandle()}), 1);
    s->Close();
  }
}

void TCommunicationTcpServeur::GestionExceptionErreurCommunication(TCustomWinSocket* ASocket,
                                                                   const std::exception& AException) {
  TCommunicationTcp::GestionExceptionErreurCommunication(ASocket, AException);
  if (FJournalEvenements) {
    try {
      FJournalEvenements->AjouterEvenement({u"BASE"}, 2,
                                           Format(Res(RS_JournalExceptionCommunication_SS),
                                                  {NomClasse(AException), MessageException(AException)}));
    } catch (const std::exception&) {
    }
  }
}

TBufferDynamique* TCommunicationTcpServeur::TrouverBuffer(TCustomWinSocket* ASocket, int32_t AIndex,
                                                          TypeIdentConnexion& AIdentConnexion) {
  uint32_t numero;
  TypeClientIP client;
  if (!TrouverClientConnecteDeSocket(ASocket, numero, client)) return nullptr;
  AIdentConnexion = client.IdentConnexion;
  TBufferDynamique* b = client.BuffersCommunication[size_t(AIndex)];
  if (b) b->AddRef();
  return b;
}

EMauvaisFormatEchangeDonneesException TCommunicationTcpServeur::CreerExceptionFormat(
    TypeIdentConnexion AIdentConnexion, const String& ARaison) {
  uint32_t numero;
  TypeClientIP client;
  if (TrouverClientConnecteDIdent(AIdentConnexion, numero, client))
    return EMauvaisFormatEchangeDonneesException(static_cast<uint32_t>(AIdentConnexion), client.ConnexionPrete,
                                                 client.NomCanal, ARaison);
  return EMauvaisFormatEchangeDonneesException(static_cast<uint32_t>(AIdentConnexion), false, String(), ARaison);
}

String TCommunicationTcpServeur::GetInfoConnexion(const TypeClientIP& AInfosClient) {
  if (!AInfosClient.NomCanal.empty()) return AInfosClient.NomCanal;
  if (AInfosClient.SocketClient && AInfosClient.SocketClient->Connected()) {
    try {
      return DescriptionCanalTcp(u"server", AInfosClient.SocketClient->LocalAddress(),
                                 AInfosClient.SocketClient->RemoteAddress(),
                                 static_cast<uint32_t>(AInfosClient.IdentConnexion));
    } catch (const Exception&) {
    }
  }
  return Format(u"{\"type\":\"tcp\",\"role\":\"server\",\"id\":\"CN_%d\"}", {AInfosClient.IdentConnexion});
}

String TCommunicationTcpServeur::GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) {
  uint32_t numero;
  TypeClientIP client;
  if (!TrouverClientConnecteDIdent(AIdentConnexion, numero, client)) return String();
  return GetInfoConnexion(client);
}

void TCommunicationTcpServeur::EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion, TBytes& ABuffer) {
  uint32_t numero;
  TypeClientIP client;
  if (!TrouverClientConnecteDIdent(AIdentConnexion, numero, client)) {
    ABuffer.clear();
    return;
  }
  EmettreOrdreReseau(AIdentConnexion, ABuffer);
}

void TCommunicationTcpServeur::EnvoyerDonneesBrutes(TypeIdentConnexion AIdentConnexion, const TBytes& ATrame) {
  uint32_t numero;
  TypeClientIP parent;
  if (!TrouverParentClientConnecte(AIdentConnexion, numero, parent) || !parent.SocketClient) return;
  TBufferDynamique* b = parent.BuffersCommunication[0];
  if (!b) return;
  b->AddRef();
  TReferenceBuffer reference(b);
  EcrireBuffer(parent.SocketClient, b, ATrame);
}

bool TCommunicationTcpServeur::TraiterOrdre(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentSocket,
                                            TypeIdentConnexion AIdentMessage, int32_t AOrdre, TBytes& AParametre) {
  // A message speaks for the socket's own connection or for a client behind
  // it (when it is a relay), never for another connection.
  if (AIdentMessage != AIdentSocket) {
    uint32_t numero;
    TypeClientIP client;
    if (!TrouverClientConnecteDIdent(AIdentMessage, numero, client) || client.ConnexionDirecte ||
        client.IdentConnexionParent != AIdentSocket)
      RefuserFormat(AIdentSocket, Format(Res(RS_ConnexionEtrangere_D), {AIdentMessage}));
  }
  const int32_t taille = static_cast<int32_t>(AParametre.size());
  switch (AOrdre) {
  case CM_ENVOYER_HOST:
    if (taille < TailleMinHost || taille > TailleMaxHost)
      RefuserFormat(AIdentMessage, Format(Res(RS_TailleErroneeHost_D), {taille}));
    TraiterHostClient(AIdentMessage, AParametre);
    return true;
  case CM_DEMANDER_IDENT_CONNEXION: {
    TypeParametresDemandeIdentConnexionAvecCanal demande;
    if (!LireDemandeIdentConnexion(AParametre, demande)) RefuserFormat(AIdentMessage, Res(RS_FormatDemandeIdent));
    TraiterDemandeIdentConnexion(AIdentMessage, demande);
    return true;
  }
  case CM_NOTIFDECONNEXIONCLIENTPASSERELLE: {
    if (taille != 4) RefuserFormat(AIdentMessage, Format(Res(RS_TailleErroneeNotifPasserelle_D), {taille}));
    const TypeIdentConnexion parti = LireInt32(AParametre.data());
    uint32_t numero;
    TypeClientIP client;
    // A client that is already gone needs nothing; one that is not behind
    // this relay is not the relay's to remove.
    if (!TrouverClientConnecteDIdent(parti, numero, client)) return true;
    if (client.ConnexionDirecte || client.IdentConnexionParent != AIdentSocket)
      RefuserFormat(AIdentSocket, Format(Res(RS_ConnexionEtrangere_D), {parti}));
    ClientNumeroDeconnecte(numero);
    return true;
  }
  default:
    return TCommunicationTcp::TraiterOrdre(AAdresseEmetteur, AIdentSocket, AIdentMessage, AOrdre, AParametre);
  }
}

void TCommunicationTcpServeur::TraiterHostClient(TypeIdentConnexion AIdentMessage, const TBytes& AParametre) {
  uint32_t numero;
  TypeClientIP client;
  if (!TrouverClientConnecteDIdent(AIdentMessage, numero, client)) return;
  TEnvoiHostClient host;
  const bool lu = host.Deserialiser(AParametre);
  if (lu) host.SetViaRelais(!client.ConnexionDirecte);
  if (client.ConnexionDirecte) {
    // What the host says is a hint: it only lets the connection ask to be
    // treated as a relay, which the relay list still has to allow.
    client.DeclareRelais = lu && host.GenreApplication() == TypeGenreApplicationQuorlin::GAQ_Relais;
    client.HoteRecu = client.HoteRecu || lu;
    ModifierClientConnecte(numero, client);
    if (client.HoteRecu && client.SocketClient && FSocket) FSocket->Reconnaitre(client.SocketClient);
    EnvoyerHostServeur(AIdentMessage, TEnvoiHostServeurMinimal::GetVersionDepuisClient(host.VersionDeserialisation()));
  }
  if (OnReceptionHostClient) OnReceptionHostClient(AIdentMessage, &host);
}

void TCommunicationTcpServeur::TraiterDemandeIdentConnexion(
    TypeIdentConnexion AIdentRelais, const TypeParametresDemandeIdentConnexionAvecCanal& AParametres) {
  uint32_t numeroRelais;
  TypeClientIP relais;
  if (!TrouverClientConnecteDIdent(AIdentRelais, numeroRelais, relais) || !relais.ConnexionDirecte ||
      !relais.DeclareRelais || !EstDansBlocs(FRelaisAutorises, NormaliserAdresseIp(OctetsAdresseIp(relais.Adresse))))
    RefuserFormat(AIdentRelais, Res(RS_RelaisNonAutorise));
  const uint32_t nombre = FTableClientConnecte->NombreDerriereRelais(AIdentRelais);
  if (nombre >= FNbMaxClientsParRelais) RefuserFormat(AIdentRelais, Format(Res(RS_RelaisComplet_D), {nombre}));

  TypeClientIP client;
  client.Adresse = NormaliserAdresseSocket(AParametres.AdresseIpClient);
  client.ConnexionPrete = true;
  client.ConnexionDirecte = false;
  client.IdentConnexion = FIdentConnexion;
  client.IdentConnexionParent = AIdentRelais;
  client.NomCanal = AParametres.NomCanal;
  client.BuffersCommunication = NouveauxBuffers();
  const uint32_t numero = FTableClientConnecte->Ajouter(client);
  if (numero == 0 || !FTableClientConnecte->Lire(numero, client)) {
    LibererBuffers(client.BuffersCommunication);
    return;
  }
  if (Trace(1))
    Tracer(Format(u"TCommunicationTcpServeur.TraiterDemandeIdentConnexion () connexion #%d, formats "
                  u"émission/réception initialisés",
                  {client.IdentConnexion}),
           1);
  ++FIdentConnexion;
  if (SurCommunicationPrete) SurCommunicationPrete(AParametres.IdentConnexionClient, client.IdentConnexion, 0, 0);
}

bool TCommunicationTcpServeur::TrouverClientConnecteDIdent(TypeIdentConnexion AIdent, uint32_t& ANumero,
                                                           TypeClientIP& AClientConnecte) {
  AClientConnecte = TypeClientIP();
  ANumero = FTableClientConnecte ? FTableClientConnecte->TrouverParIdent(AIdent, AClientConnecte) : 0;
  return ANumero != 0;
}

bool TCommunicationTcpServeur::TrouverClientConnecteDeSocket(TCustomWinSocket* ASocket, uint32_t& ANumero,
                                                             TypeClientIP& AClientConnecte) {
  AClientConnecte = TypeClientIP();
  ANumero = FTableClientConnecte && ASocket ? FTableClientConnecte->TrouverParSocket(ASocket, AClientConnecte) : 0;
  return ANumero != 0;
}

bool TCommunicationTcpServeur::TrouverParentClientConnecte(TypeIdentConnexion AIdent, uint32_t& ANumeroClientConnecte,
                                                           TypeClientIP& AClientConnecte) {
  if (!TrouverClientConnecteDIdent(AIdent, ANumeroClientConnecte, AClientConnecte)) return false;
  if (AClientConnecte.ConnexionDirecte) return true;
  return TrouverClientConnecteDIdent(AClientConnecte.IdentConnexionParent, ANumeroClientConnecte, AClientConnecte);
}

bool TCommunicationTcpServeur::TrouverClientConnecteAuRelais(TypeIdentConnexion AIdentConnexionServeur,
                                                             uint32_t& ANumeroClientConnecte,
                                                             TypeClientIP& AClientConnecte) {
  AClientConnecte = TypeClientIP();
  ANumeroClientConnecte =
      FTableClientConnecte ? FTableClientConnecte->TrouverParIdentServeur(AIdentConnexionServeur, AClientConnecte) : 0;
  return ANumeroClientConnecte != 0;
}

void TCommunicationTcpServeur::ModifierClientConnecte(uint32_t ANumeroClientConnecte,
                                                      const TypeClientIP& AClientConnecte) {
  if (FTableClientConnecte) FTableClientConnecte->Modifier(ANumeroClientConnecte, AClientConnecte);
}

void TCommunicationTcpServeur::FermerConnexionClient(const TypeClientIP& AClientConnecte) {
  if (AClientConnecte.SocketClient) AClientConnecte.SocketClient->Close();
}

void TCommunicationTcpServeur::ClientNumeroDeconnecte(uint32_t ANumeroClientConnecte) {
  SupprimerClientConnecte(ANumeroClientConnecte);
}

void TCommunicationTcpServeur::SupprimerClientConnecte(uint32_t ANumeroClientConnecte) {
  if (!FTableClientConnecte) return;
  TypeClientIP client;
  if (!FTableClientConnecte->Lire(ANumeroClientConnecte, client)) return;
  LibererBuffers(client.BuffersCommunication);
  FTableClientConnecte->Supprimer({ANumeroClientConnecte});
  for (;;) {
    const std::vector<uint32_t> derriere = FTableClientConnecte->NumerosDerriereRelais(client.IdentConnexion);
    if (derriere.empty()) break;
    SupprimerClientConnecte(derriere.front());
  }
  if (SurSuppressionInfosDistant) SurSuppressionInfosDistant(client.IdentConnexion, client.IdentConnexionServeur);
}

void TCommunicationTcpServeur::EnvoyerIdentConnexion(TypeIdentConnexion AIdentConnexion,
                                                     TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentFinal,
                                                     TypeIdentConnexion AIdentSrvDonnees,
                                                     TypeIdentConnexion AIdentSrvLicences) {
  if (Trace(1)) Tracer(Format(u"TCommunicationTcpServeur.EnvoyerIdentConnexion (%d)", {AIdentConnexion}), 1);
  TBytes parametre;
  for (TypeIdentConnexion i : {AIdentLocal, AIdentFinal, AIdentSrvDonnees, AIdentSrvLicences})
    AjouterUInt32(parametre, static_cast<uint32_t>(i));
  EnvoyerOrdre(AIdentConnexion, CM_ENVOYER_IDENT_CONNEXION, parametre);
  uint32_t numero;
  TypeClientIP client;
  if (!TrouverClientConnecteDIdent(AIdentConnexion, numero, client) || client.IdentConnexionTransmis) return;
  client.IdentConnexionTransmis = true;
  ModifierClientConnecte(numero, client);
  if (AIdentLocal == 0)
    if (TRef<IAbonneCommunication> abonne = FAbonneCommunication)
      abonne->TraiterOuvertureCanal(static_cast<uint32_t>(AIdentConnexion), client.NomCanal);
}

} // namespace Quorlin
