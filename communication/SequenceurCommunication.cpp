#include "communication/SequenceurCommunication.h"

#include "foundation/ExceptionSysteme.h"
#include "foundation/OptionsLibrairies.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Quorlin {

namespace {

constexpr char KLettresTrame[7] = {'Q', 'r', 'l', 'n', 'Q', 'u', 'o'};

uint64_t LireUInt64Trame(const uint8_t* P) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | P[i];
  return v;
}

void EcrireUInt64(uint8_t* P, uint64_t V) {
  for (int i = 0; i < 8; ++i) P[i] = static_cast<uint8_t>(V >> (8 * i));
}

String TexteErreur(const TChaineRessource& AFormat, int32_t ACode) {
  return FormaterErreurSystemeRes(AFormat, static_cast<uint32_t>(ACode), u"");
}

} // namespace

uint64_t SignatureTrame(uint8_t AVersion) {
  uint8_t octets[8] = {AVersion};
  std::memcpy(octets + 1, KLettresTrame, 7);
  return LireUInt64Trame(octets);
}

uint64_t CoderLongueurTrame(uint32_t ALongueur) {
  const int64_t longueur = static_cast<int32_t>(ALongueur);
  return static_cast<uint64_t>(longueur * MultiplicateurLongueurTrame);
}

bool DecoderLongueurTrame(uint64_t AChamp, uint32_t ATailleMax, uint32_t& ALongueur) {
  const uint64_t q = AChamp / static_cast<uint64_t>(MultiplicateurLongueurTrame);
  if (q > 0x7FFFFFFFu || q * static_cast<uint64_t>(MultiplicateurLongueurTrame) != AChamp || q > ATailleMax)
    return false;
  ALongueur = static_cast<uint32_t>(q);
  return true;
}

namespace {
void EcrireEnTeteTrame(uint8_t* P, size_t ATailleMessage) {
  EcrireUInt64(P, SignatureTrame());
  EcrireUInt64(P + 8, CoderLongueurTrame(static_cast<uint32_t>(ATailleMessage)));
}
} // namespace

TBytes EncapsulerMessage(const TBytes& AMessage) {
  TBytes r(TailleEnTeteTrame + AMessage.size());
  EcrireEnTeteTrame(r.data(), AMessage.size());
  if (!AMessage.empty()) std::memcpy(r.data() + TailleEnTeteTrame, AMessage.data(), AMessage.size());
  return r;
}

void EncapsulerMessageEnPlace(TBytes& AMessage) {
  uint8_t entete[TailleEnTeteTrame];
  EcrireEnTeteTrame(entete, AMessage.size());
  AMessage.insert(AMessage.begin(), entete, entete + TailleEnTeteTrame);
}

namespace {

// The frame that starts at AOctets, of which ALongueur bytes are there: 1 when
// it is whole (its payload is ALongueurMessage bytes long), 0 when more bytes
// must come (ATaille: the next read's size, once the header is there), -1
// when its header is wrong.
int ExaminerTrame(const uint8_t* AOctets, size_t ALongueur, uint32_t ATailleMax, uint32_t& ALongueurMessage,
                  int32_t& ATaille) {
  if (ALongueur < TailleEnTeteTrame) return 0;
  if (LireUInt64Trame(AOctets) != SignatureTrame()) return -1;
  uint32_t q;
  if (!DecoderLongueurTrame(LireUInt64Trame(AOctets + 8), ATailleMax, q)) return -1;
  const int64_t manque = static_cast<int64_t>(q + TailleEnTeteTrame) - static_cast<int64_t>(ALongueur);
  if (manque > 0) {
    ATaille = static_cast<int32_t>((manque + TailleTamponCanal - 1) & ~int64_t(TailleTamponCanal - 1));
    return 0;
  }
  ATaille = TailleTamponCanal;
  ALongueurMessage = q;
  return 1;
}

} // namespace

bool ExtraireMessage(TBytes& ADonnees, int32_t& ATaille, TBytes& AMessage, bool& AIncorrect, uint32_t ATailleMax) {
  AIncorrect = false;
  uint32_t q = 0;
  const int etat = ExaminerTrame(ADonnees.data(), ADonnees.size(), ATailleMax, q, ATaille);
  if (etat <= 0) {
    AIncorrect = etat < 0;
    return false;
  }
  const auto debut = ADonnees.begin() + TailleEnTeteTrame;
  if (q + TailleEnTeteTrame == ADonnees.size()) {
    // One whole message: its bytes are handed over, not copied.
    ADonnees.erase(ADonnees.begin(), debut);
    AMessage = std::move(ADonnees);
    ADonnees.clear();
    return true;
  }
  AMessage.assign(debut, debut + static_cast<ptrdiff_t>(q));
  ADonnees.erase(ADonnees.begin(), debut + static_cast<ptrdiff_t>(q));
  return true;
}

// Operations

TParamOuvertureCanal::TParamOuvertureCanal(TSequenceurCommunication* ASequenceur)
    : TParamCommunication(CANAL_INVALIDE), FSequenceur(ASequenceur), FTampon(TailleTamponCanal) {}

void TParamOuvertureCanal::Terminer(int32_t ACode, uint32_t) { FSequenceur->TerminerOuvertureCanal(FCanal, ACode); }

TParamReadFile::TParamReadFile(TSequenceurCommunication* ASequenceur, uint64_t ACanal, TBytes ADonneesDejaRecues,
                               TTamponLecture ATampon)
    : TParamCommunication(ACanal), FSequenceur(ASequenceur), FDonneesDejaRecues(std::move(ADonneesDejaRecues)),
      FTampon(std::move(ATampon)) {}

void TParamReadFile::Terminer(int32_t ACode, uint32_t ANbOctets) {
  FSequenceur->TerminerLecture(FCanal, FDonneesDejaRecues, FTampon, ACode, ANbOctets);
}

TParamWriteFile::TParamWriteFile(TSequenceurCommunication* ASequenceur, uint64_t ACanal, TBytes ADonnees,
                                 int32_t AIdEchange)
    : TParamCommunication(ACanal), FSequenceur(ASequenceur), FDonnees(std::move(ADonnees)), FIdEchange(AIdEchange) {}

void TParamWriteFile::Terminer(int32_t ACode, uint32_t) { FSequenceur->TerminerEcriture(FCanal, FIdEchange, ACode); }

void TParamDelaiSequenceur::Terminer(int32_t ACode, uint32_t) { (FSequenceur->*FEtape)(ACode); }

// Sequencer

TSequenceurCommunication::TSequenceurCommunication(IPointDAttacheCanauxCommunication* APointDAttache,
                                                   IAbonneCommunication* AAbonne, bool AEncapsulerMessagesEnModeFlux)
    : FAbonne(AAbonne), FPointDAttache(APointDAttache),
      FEncapsulerMessages(AEncapsulerMessagesEnModeFlux && !APointDAttache->EstModeMessage()),
      FTailleMaxMessage(OptionsLibrairies.reseau.TailleMaxMessage) {
  if (FPointDAttache->GetVerrouille()) throw Exception(Res(RS_PointDAttacheVerrouille));
  FPointDAttache->SetVerrouille(true);
}

TSequenceurCommunication::~TSequenceurCommunication() {
  // Left only when the loop ended by an exception; no completion runs any more.
  std::vector<TParamOperationOverlapped*> restes;
  for (const auto& [ptr, param] : ParamOperations()) restes.push_back(param);
  for (auto* p : restes) {
    EnleverParamOperation(p);
    delete p;
  }
  FPointDAttache->SetVerrouille(false);
}

bool TSequenceurCommunication::EstOuvert(uint64_t ACanal) const {
  return std::find(FCanaux.begin(), FCanaux.end(), ACanal) != FCanaux.end();
}

TypeGraviteErreurCommunication TSequenceurCommunication::Gravite(int32_t ACode) {
  return FPointDAttache->EstErreurFatale(ACode) ? TypeGraviteErreurCommunication::gecFatale
                                                : TypeGraviteErreurCommunication::gecPonctuelle;
}

void TSequenceurCommunication::SignalerErreur(uint64_t ACanal, const String& AMessage,
                                              TypeGraviteErreurCommunication AGravite, bool AFermer) {
  if (!AMessage.empty()) FAbonne->TraiterErreur(ACanal, AMessage, AGravite);
  if (AFermer && ACanal != CANAL_INVALIDE) FermerCanal(ACanal, true);
}

void TSequenceurCommunication::Initialiser() {
  if (int32_t code = FPointDAttache->Initialiser(PortTerminaison())) {
    SignalerErreur(CANAL_INVALIDE, TexteErreur(RS_CommunicationImpossible_DS, code),
                   TypeGraviteErreurCommunication::gecPonctuelle, false);
    return;
  }
  // A server always has two openings waiting.
  LancerOuvertureCanal();
  LancerOuvertureCanal();
  FAbonne->TraiterActivation();
}

void TSequenceurCommunication::Finaliser() {
  FermerCanaux(true);
  if (int32_t code = FPointDAttache->Finaliser())
    SignalerErreur(CANAL_INVALIDE, TexteErreur(RS_CommunicationMalTerminee_DS, code),
                   TypeGraviteErreurCommunication::gecPonctuelle, false);
  FAbonne->TraiterDesactivation();
}

void TSequenceurCommunication::LancerOuvertureCanal() {
  auto* p = new TParamOuvertureCanal(this);
  AjouterParamOperation(p);
  uint64_t canal = CANAL_INVALIDE;
  p->FCodeDebut = FPointDAttache->OuvrirCanal(PortTerminaison(), p->PtrOverlapped(), p->FTampon, canal);
  // Known at once, so that a channel being opened can already be closed.
  if (canal != CANAL_INVALIDE) {
    p->FCanal = canal;
    FCanaux.push_back(canal);
  }
}

void TSequenceurCommunication::TerminerOuvertureCanal(uint64_t ACanal, int32_t ACode) {
  if (ACode != 0) {
    SignalerErreur(ACanal, TexteErreur(RS_ErreurConnexion_DS, ACode), TypeGraviteErreurCommunication::gecPonctuelle,
                   true);
    // An accept that failed; a listener that could not be made is not
    // tried again here: the communication ends and its owner decides.
    if (ACanal != CANAL_INVALIDE) RemplacerOuvertureEchouee(ACode);
    return;
  }
  // A client endpoint whose single channel is already open.
  if (ACanal == CANAL_INVALIDE) return;
  FDelaiRelance = DelaiRelanceOuvertureMinMs;
  LancerOuvertureCanal();
  String nom;
  if (FPointDAttache->DecrireCanal(ACanal, nom)) {
    FAbonne->TraiterOuvertureCanal(ACanal, nom);
    LancerLecture(ACanal, TBytes(), TailleTamponCanal);
  } else {
    FCanaux.erase(std::find(FCanaux.begin(), FCanaux.end(), ACanal));
    FPointDAttache->FermerCanal(ACanal);
  }
  // The newcomer may have taken the place of another channel.
  FermerCanauxDemandes();
}

void TSequenceurCommunication::FermerCanauxDemandes() {
  std::vector<uint64_t> canaux;
  const uint32_t delai = FPointDAttache->CanauxAFermer(canaux);
  for (uint64_t canal : canaux)
    if (EstOuvert(canal)) FermerCanal(canal, true);
  if (delai == 0 || FVerificationPrevue || FArretDemande) return;
  auto* p = new TParamDelaiSequenceur(this, &TSequenceurCommunication::TerminerVerificationCanaux);
  AjouterParamOperation(p);
  p->FCodeDebut = PortTerminaison().Differer(p->PtrOverlapped(), delai);
  FVerificationPrevue = true;
}

void TSequenceurCommunication::TerminerVerificationCanaux(int32_t ACode) {
  FVerificationPrevue = false;
  if (ACode == 0 && !FArretDemande) FermerCanauxDemandes();
}

namespace {

// Accept errors that belong to the one connection being accepted: the next
// accept may well succeed at once.
bool ErreurConnexionSeuleSequenceur(int32_t ACode) {
  return ACode == ECONNABORTED || ACode == EPROTO || ACode == EPERM || ACode == ECONNRESET;
}

} // namespace

void TSequenceurCommunication::RemplacerOuvertureEchouee(int32_t ACode) {
  if (FArretDemande || !FPointDAttache->EstServeur()) return;
  if (ErreurConnexionSeuleSequenceur(ACode)) {
    LancerOuvertureCanal();
    return;
  }
  // Out of descriptors, say: an accept tried again at once would fail at
  // once, over and over, until the cause is gone.
  auto* p = new TParamDelaiSequenceur(this, &TSequenceurCommunication::TerminerRelanceOuverture);
  AjouterParamOperation(p);
  p->FCodeDebut = PortTerminaison().Differer(p->PtrOverlapped(), FDelaiRelance);
  FDelaiRelance = std::min(FDelaiRelance * 2, DelaiRelanceOuvertureMaxMs);
}

void TSequenceurCommunication::TerminerRelanceOuverture(int32_t ACode) {
  if (ACode == 0 && !FArretDemande) LancerOuvertureCanal();
}

void TSequenceurCommunication::DemanderArret(bool AForcerFermeture) {
  FArretDemande = true;
  for (const auto& [ptr, param] : ParamOperations())
    if (dynamic_cast<TParamDelaiSequenceur*>(param)) PortTerminaison().AnnulerDelai(ptr);
  FermerCanaux(AForcerFermeture);
}

void TSequenceurCommunication::LancerLecture(uint64_t ACanal, TBytes ADonneesDejaRecues, int32_t ATaille) {
  const size_t taille = static_cast<size_t>(ATaille);
  TTamponLecture tampon = FTamponLibre.size() == taille ? std::move(FTamponLibre) : TTamponLecture(taille);
  auto* p = new TParamReadFile(this, ACanal, std::move(ADonneesDejaRecues), std::move(tampon));
  AjouterParamOperation(p);
  p->FCodeDebut = PortTerminaison().Lire(ACanal, p->FTampon.data(), static_cast<uint32_t>(p->FTampon.size()),
                                         p->PtrOverlapped());
}

void TSequenceurCommunication::TerminerLecture(uint64_t ACanal, TBytes& ADonneesDejaRecues, TTamponLecture& ATampon,
                                               int32_t ACode, uint32_t ANbOctets) {
  if ((ACode == 0 && ANbOctets == 0) || ACode == ErreurTubeRompu || ACode == ErreurNonConnecte) {
    FermerCanal(ACanal, true);
    return;
  }
  if (ACode != 0 && ACode != ErreurDonneesSupplementaires) {
    SignalerErreur(ACanal, TexteErreur(RS_ErreurLecture_DS, ACode), Gravite(ACode), true);
    return;
  }
  if (ANbOctets > ATampon.size()) {
    SignalerErreur(ACanal, Res(RS_NbOctetsRecusIncorrect), TypeGraviteErreurCommunication::gecFatale, true);
    return;
  }
  const size_t lus = ACode == ErreurDonneesSupplementaires ? ATampon.size() : ANbOctets;
  int32_t taille = static_cast<int32_t>(ATampon.size());
  TBytes donnees;
  bool incorrect = false;
  // Whether a whole message came.
  bool recus = false;
  if (ACode == 0 && FEncapsulerMessages && ADonneesDejaRecues.empty()) {
    // Nothing is waiting from before: the whole messages are taken straight
    // from the buffer, and only the start of one that is not whole yet is
    // kept for the next read.
    const uint8_t* p = ATampon.data();
    size_t reste = lus;
    uint32_t longueur = 0;
    int etat;
    while ((etat = ExaminerTrame(p, reste, FTailleMaxMessage, longueur, taille)) > 0) {
      TBytes message(p + TailleEnTeteTrame, p + TailleEnTeteTrame + longueur);
      p += TailleEnTeteTrame + longueur;
      reste -= TailleEnTeteTrame + longueur;
      recus = true;
      FAbonne->TraiterReceptionDonnees(ACanal, message);
    }
    incorrect = etat < 0;
    if (reste) donnees.assign(p, p + reste);
  } else {
    donnees = std::move(ADonneesDejaRecues);
    donnees.insert(donnees.end(), ATampon.data(), ATampon.data() + lus);
  }
  if (ATampon.size() == static_cast<size_t>(TailleTamponCanal)) FTamponLibre = std::move(ATampon);
  if (ACode == ErreurDonneesSupplementaires) {
    LancerLecture(ACanal, std::move(donnees), taille);
    return;
  }
  if (FEncapsulerMessages) {
    TBytes message;
    while (!incorrect && ExtraireMessage(donnees, taille, message, incorrect, FTailleMaxMessage)) {
      recus = true;
      FAbonne->TraiterReceptionDonnees(ACanal, message);
    }
    if (incorrect) {
      SignalerErreur(ACanal, Res(RS_EnTeteMessageIncorrect), TypeGraviteErreurCommunication::gecIncompatibilite,
                     true);
      return;
    }
  } else {
    recus = true;
    FAbonne->TraiterReceptionDonnees(ACanal, donnees);
    donnees.clear();
  }
  if (recus) FPointDAttache->ReconnaitreCanal(ACanal);
  if (EstOuvert(ACanal)) LancerLecture(ACanal, std::move(donnees), taille);
}

void TSequenceurCommunication::DemanderEnvoiDonnees(uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange,
                                                    bool ATrame) {
  if (!EstOuvert(ACanal)) {
    SignalerErreur(ACanal, Res(RS_CanalFermeInaccessible), TypeGraviteErreurCommunication::gecPonctuelle, false);
    return;
  }
  if (!ATrame) ADonnees = Trame(std::move(ADonnees));
  auto* p = new TParamWriteFile(this, ACanal, std::move(ADonnees), AIdEchange);
  AjouterParamOperation(p);
  p->FCodeDebut = PortTerminaison().Ecrire(ACanal, p->FDonnees.data(), static_cast<uint32_t>(p->FDonnees.size()),
                                           p->PtrOverlapped());
}

void TSequenceurCommunication::TerminerEcriture(uint64_t ACanal, int32_t AIdEchange, int32_t ACode) {
  if (ACode != 0) {
    // A handle that is no longer valid leaves the channel to its closing.
    SignalerErreur(ACanal, TexteErreur(RS_ErreurEcriture_DS, ACode), Gravite(ACode), ACode != ErreurHandleInvalide);
    return;
  }
  if (AIdEchange != 0) FAbonne->TraiterEnvoiDonnees(ACanal, AIdEchange);
}

void TSequenceurCommunication::DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                                                      TypeGraviteErreurCommunication AGravite) {
  SignalerErreur(ACanal, ARaison, AGravite, true);
}

void TSequenceurCommunication::FermerCanal(uint64_t ACanal, bool AForcer) {
  std::vector<TParamCommunication*> operations;
  for (const auto& [ptr, param] : ParamOperations())
    if (auto* p = dynamic_cast<TParamCommunication*>(param); p && p->FCanal == ACanal) operations.push_back(p);
  if (!AForcer && std::any_of(operations.begin(), operations.end(),
                              [](TParamCommunication* p) { return p->EmpecheFermetureCanal(); }))
    return;
  auto it = std::find(FCanaux.begin(), FCanaux.end(), ACanal);
  if (it == FCanaux.end()) {
    SignalerErreur(ACanal, Res(RS_CanalFermeInaccessible), TypeGraviteErreurCommunication::gecPonctuelle, false);
    return;
  }
  FCanaux.erase(it);
  FAbonne->TraiterFermetureCanal(ACanal);
  if (int32_t code = PortTerminaison().Annuler(ACanal))
    SignalerErreur(ACanal, FormaterErreurSystemeRes(RS_ErreurInterne_DSS, static_cast<uint32_t>(code), u"CancelIo"),
                   TypeGraviteErreurCommunication::gecPonctuelle, false);
  // Their completions come back aborted and are dropped.
  for (auto* p : operations) p->FOperationAnnulee = true;
  if (int32_t code = FPointDAttache->FermerCanal(ACanal))
    SignalerErreur(ACanal, TexteErreur(RS_ErreurDeconnexion_DS, code), TypeGraviteErreurCommunication::gecPonctuelle,
                   false);
}

void TSequenceurCommunication::FermerCanaux(bool AForcer) {
  const std::vector<uint64_t> canaux = FCanaux;
  for (auto it = canaux.rbegin(); it != canaux.rend(); ++it)
    if (EstOuvert(*it)) FermerCanal(*it, AForcer);
}

void TSequenceurCommunication::TraiterSignalementInattendu(void*, int32_t, uint32_t) {
  FAbonne->TraiterTrace(u"{\"Event\":\"Com_Erreur\",\"Message\":\"Signalement inattendu de fin d'opération overlapped\"}");
}

// Actions

void TActionDemanderEnvoiDonnees::Executer(TSequenceurCommunication* ASequenceur) {
  ASequenceur->DemanderEnvoiDonnees(FCanal, std::move(FDonnees), FIdEchange, FTrame);
}

void TActionDemanderEnvoiDonnees::Annuler(IAbonneCommunication* AAbonne) {
  if (FIdEchange != 0)
    AAbonne->TraiterErreur(FCanal, Res(RS_CommunicationInterrompue), TypeGraviteErreurCommunication::gecPonctuelle);
}

void TActionDemanderFermetureCanal::Executer(TSequenceurCommunication* ASequenceur) {
  ASequenceur->DemanderFermetureCanal(FCanal, FRaison, FGravite);
}

void TProxySequenceurCommunication::DemanderEnvoiDonnees(uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange) {
  FAvecPile->EmpilerAction(Nouveau<TActionDemanderEnvoiDonnees>(ACanal, std::move(ADonnees), AIdEchange));
}

void TProxySequenceurCommunication::DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                                                          TypeGraviteErreurCommunication AGravite) {
  FAvecPile->EmpilerAction(Nouveau<TActionDemanderFermetureCanal>(ACanal, ARaison, AGravite));
}

void TProxySequenceurCommunication::DemanderArret(bool AForcerFermeture) {
  FAvecPile->EmpilerAction(Nouveau<TActionDemanderArret>(AForcerFermeture));
}

} // namespace Quorlin
