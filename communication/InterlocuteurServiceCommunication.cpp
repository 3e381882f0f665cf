#include "communication/InterlocuteurServiceCommunication.h"

#include "communication/SequenceurCommunication.h"

#include "foundation/OptionsLibrairies.h"
#include "foundation/EntitesSgml.h"
#include "foundation/UtilitairesSysteme.h"
#include "security/Chiffreur.h"
#include "security/OffuscationMemoire.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"

#include <cstring>

namespace Quorlin {

namespace {

// The built-in key of the fixed cipher, scrambled; our own value.
constexpr uint8_t KBlocCleFixe[] = {
    0x26, 0x10, 0x6A, 0x27, 0x0C, 0xAB, 0xE5, 0x49, 0x18, 0x23, 0xF2, 0x45, 0x21, 0x53, 0x20, 0x50, 0x52, 0x09,
    0x07, 0x53, 0x89, 0x0E, 0x1B, 0x24, 0xE8, 0x5F, 0x13, 0x65, 0x25, 0xD4, 0xAC, 0x58, 0x77, 0x07, 0x4D, 0x86,
    0x33, 0xBB, 0x60, 0x4E, 0xA8, 0x42, 0xD0, 0x58, 0xE7, 0xB3, 0x01, 0xED, 0x16, 0x8A, 0x04, 0x1D};

// Marks the clear part of a version-3 request, and every version-3 envelope.
constexpr TGUID KGuidRequeteV3 = TGUID::De("{1776CAEA-EAFE-41E1-B08C-067413C03608}");
constexpr TGUID KGuidEnveloppeV3 = TGUID::De("{7ADC2E09-730C-4963-8A5E-92A1C1D75FB8}");

constexpr size_t KTailleClair = 44;
constexpr size_t KTailleEnTeteV3 = 36;

void EcrireInt32(uint8_t* P, int32_t V) {
  const auto u = static_cast<uint32_t>(V);
  for (int i = 0; i < 4; ++i) P[i] = static_cast<uint8_t>(u >> (8 * i));
}

void AjouterInt32(TBytes& A, int32_t V) {
  const size_t n = A.size();
  A.resize(n + 4);
  EcrireInt32(A.data() + n, V);
}

void AjouterOctets(TBytes& A, const TBytes& AOctets) {
  if (AOctets.empty()) return;
  const size_t n = A.size();
  A.resize(n + AOctets.size());
  std::memcpy(A.data() + n, AOctets.data(), AOctets.size());
}

// A scratch buffer grown by a large message is not kept.
constexpr size_t KCapaciteClairGardee = 65536;

int32_t LireInt32Enveloppe(const uint8_t* P) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | P[i];
  return static_cast<int32_t>(v);
}

void AjouterGuidEnveloppe(TBytes& A, const TGUID& G) {
  const auto* p = reinterpret_cast<const uint8_t*>(&G);
  A.insert(A.end(), p, p + sizeof(TGUID));
}

TGUID LireGuid(const uint8_t* P) {
  TGUID g;
  std::memcpy(&g, P, sizeof(TGUID));
  return g;
}

[[noreturn]] void FormatIncorrect() { throw Exception(Res(RS_FormatDonneesIncorrect)); }

// Delegates: each asks its indirect reference first and keeps the object
// alive for the length of the call.

class TDelegueAbonneCommunicationPourIntermediaire : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
  QL_CLASSE(TDelegueAbonneCommunicationPourIntermediaire, TObjetInterfacable)
public:
  explicit TDelegueAbonneCommunicationPourIntermediaire(
      IReferenceIndirecte<TIntermediaireServiceCommunication*>* AReference)
      : FReference(AReference) {}

  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t, const String&) override {}
  void TraiterFermetureCanal(uint64_t ACanal) override {
    if (TIntermediaireServiceCommunication* i = FReference->Get(); i && i->Canal() == ACanal) {
      TRef<IInterface> garde(i->CommeInterface());
      i->Detacher();
    }
  }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override {
    if (TIntermediaireServiceCommunication* i = FReference->Get()) {
      TRef<IInterface> garde(i->CommeInterface());
      i->TraiterEnvoi(ACanal, AIdEchange);
    }
  }
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override {
    if (ADonnees.empty()) return;
    if (TIntermediaireServiceCommunication* i = FReference->Get()) {
      TRef<IInterface> garde(i->CommeInterface());
      i->TraiterReception(ACanal, ADonnees);
    }
  }
  void TraiterErreur(uint64_t, const String&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const String&) override {}

private:
  TRef<IReferenceIndirecte<TIntermediaireServiceCommunication*>> FReference;
};

class TDelegueAbonneDemandesDiffereesPourIntermediaire
    : public TImplemente<TObjetInterfacable, IAbonneServiceAvecDemandesDifferees> {
  QL_CLASSE(TDelegueAbonneDemandesDiffereesPourIntermediaire, TObjetInterfacable)
public:
  explicit TDelegueAbonneDemandesDiffereesPourIntermediaire(
      IReferenceIndirecte<TIntermediaireServiceCommunication*>* AReference)
      : FReference(AReference) {}

  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    if (TIntermediaireServiceCommunication* i = FReference->Get()) {
      TRef<IInterface> garde(i->CommeInterface());
      i->ExecuterDemandesDifferees(AOption);
    }
  }
  void VerifierInactivite() override {
    if (TIntermediaireServiceCommunication* i = FReference->Get()) {
      TRef<IInterface> garde(i->CommeInterface());
      i->VerifierInactivite();
    }
  }

private:
  TRef<IReferenceIndirecte<TIntermediaireServiceCommunication*>> FReference;
};

class TDelegueAbonneCommunicationPourInterlocuteur : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
  QL_CLASSE(TDelegueAbonneCommunicationPourInterlocuteur, TObjetInterfacable)
public:
  explicit TDelegueAbonneCommunicationPourInterlocuteur(
      IReferenceIndirecte<TInterlocuteurServiceCommunication*>* AReference)
      : FReference(AReference) {}

  void TraiterActivation() override {
    if (TRef<IInterlocuteur> i = Interlocuteur()) i->GetAbonnes()->Invocateur()->SurActivationConnecteur();
  }
  void TraiterDesactivation() override {
    if (TRef<IInterlocuteur> i = Interlocuteur()) i->GetAbonnes()->Invocateur()->SurDesactivationConnecteur();
  }
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    if (TInterlocuteurServiceCommunication* i = FReference->Get()) {
      TRef<IInterface> garde(i->CommeInterface());
      i->OuvrirCanal(ACanal, ANomCanal);
    }
  }
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  // Seen before the channels: bytes for an interlocutor that is gone or
  // inactive are dropped, so that no channel handles them.
  void TraiterReceptionDonnees(uint64_t, TBytes& ADonnees) override {
    if (ADonnees.empty()) return;
    TRef<IInterlocuteur> i = Interlocuteur();
    if (!i || !i->EstActif()) ADonnees.clear();
  }
  void TraiterErreur(uint64_t, const String& AMessage, TypeGraviteErreurCommunication AGravite) override {
    if (TRef<IInterlocuteur> i = Interlocuteur())
      i->GetAbonnes()->Invocateur()->SurErreur(i.Get(), AMessage,
                                               AGravite != TypeGraviteErreurCommunication::gecPonctuelle);
  }
  void TraiterTrace(const String& ATrace) override {
    if (TRef<IInterlocuteur> i = Interlocuteur()) i->GetAbonnes()->Invocateur()->SurTrace(ATrace);
  }

private:
  TRef<IInterlocuteur> Interlocuteur() {
    TInterlocuteurServiceCommunication* i = FReference->Get();
    return i ? TRef<IInterlocuteur>(i->CommeInterlocuteur()) : nullptr;
  }

  TRef<IReferenceIndirecte<TInterlocuteurServiceCommunication*>> FReference;
};

} // namespace

TBytes CleChiffrementFixeCanaux() {
  const String& reglage = OptionsLibrairies.Interlocuteur.CleChiffrementFixeCanaux;
  if (!reglage.empty()) return DesoffusquerOctets(HexaVersOctets(reglage));
  return DesoffusquerOctets(TBytes(std::begin(KBlocCleFixe), std::end(KBlocCleFixe)));
}

// ---------------------------------------------------------------------------
// TIntermediaireServiceCommunication

TIntermediaireServiceCommunication::TIntermediaireServiceCommunication(
    IInterlocuteur* AInterlocuteur, TListeIntermediairesEnAttente* AEnAttente,
    IConnecteurServiceCommunication* AConnecteur, uint64_t ACanal, const String& ANomCanal, TypeHorlogeTicks AHorloge)
    : FVersionProtocole(AConnecteur->GetVersionProtocole()), FInterlocuteur(AInterlocuteur),
      FIntermediairesEnAttente(AEnAttente), FConnecteur(AConnecteur), FCanal(ACanal),
      FInfoProtection(TexteVersRefJson(ANomCanal)), FHorloge(AHorloge ? AHorloge : &TickCountMs),
      FTailleMaxMessage(OptionsLibrairies.reseau.TailleMaxMessage) {
  TBytes cle = CleChiffrementFixeCanaux();
  FChiffreurFixe = CreerChiffreurAesCbc(cle);
  FChiffreurFixeDirect = dynamic_cast<TChiffreurSymetriqueCng*>(FChiffreurFixe.Get());
  std::fill(cle.begin(), cle.end(), 0);
  if (FVersionProtocole == VersionEnveloppeServiceMiseAJour) {
    FIdInterlocuteurV3 = AInterlocuteur->GetIdentifiant();
    FIdDistantV3 = TGUID::Nouveau();
  }
  FReference = CreerReferenceIndirecte<TIntermediaireServiceCommunication*>(this);
  FDelegueAbonneCommunication = Nouveau<TDelegueAbonneCommunicationPourIntermediaire>(FReference.Get());
  FDelegueAbonneDemandesDifferees = Nouveau<TDelegueAbonneDemandesDiffereesPourIntermediaire>(FReference.Get());
  FConnecteur->GetAbonnesCommunication()->Abonner(FDelegueAbonneCommunication.Get(), false);
  FConnecteur->GetAbonnesDemandesDifferees()->Abonner(FDelegueAbonneDemandesDifferees.Get(), false);
  // Last: a construction that fails (a bad key setting) leaves nothing
  // behind in the list.
  FIntermediairesEnAttente->push_back(TRef<TIntermediaireServiceCommunication>(this));
}

TIntermediaireServiceCommunication::~TIntermediaireServiceCommunication() {
  try {
    if (FConnecteur) {
      FConnecteur->FermerCanal(FCanal, String(), TypeGraviteErreurCommunication::gecPonctuelle);
      Detacher();
    }
  } catch (const std::exception&) {
  }
}

void TIntermediaireServiceCommunication::DefinirCleChiffrement(const TBytes& ACle) {
  FChiffreurCanal = ACle.empty() ? nullptr : CreerChiffreurAesDepuisOctets(ACle);
  FChiffreurCanalDirect = dynamic_cast<TChiffreurSymetriqueCng*>(FChiffreurCanal.Get());
}

void TIntermediaireServiceCommunication::FermerCanalIntermediaire() {
  // The detachment follows from the closing event.
  if (FConnecteur) FConnecteur->FermerCanal(FCanal, String(), TypeGraviteErreurCommunication::gecPonctuelle);
}

void TIntermediaireServiceCommunication::Fermer(const String& ARaison) {
  if (!FConnecteur) return;
  TRef<IInterface> garde(CommeInterface());
  FConnecteur->FermerCanal(FCanal, ARaison, TypeGraviteErreurCommunication::gecPonctuelle);
  Detacher(false);
}

void TIntermediaireServiceCommunication::Detacher(bool ASignalerRejet) {
  if (!FConnecteur) return;
  TRef<IInterface> garde(CommeInterface());
  FCanal = CANAL_INVALIDE;
  FPaquetsGroupes.clear();
  FEchangesARenvoyer.clear();
  TRef<IConnecteurServiceCommunication> connecteur = std::move(FConnecteur);
  connecteur->GetAbonnesCommunication()->Desabonner(FDelegueAbonneCommunication.Get());
  connecteur->GetAbonnesDemandesDifferees()->Desabonner(FDelegueAbonneDemandesDifferees.Get());
  FReference->Set(nullptr);
  TRef<IInterlocuteur> interlocuteur = std::move(FInterlocuteur);
  if (!interlocuteur) return;
  interlocuteur->RetirerInterlocuteursConnectes(interlocuteur->GetInfosInterlocuteursConnectes(nullptr, false), this);
  if (FEnAttentePremierMessage) {
    FEnAttentePremierMessage = false;
    if (auto abonnes = interlocuteur->GetAbonnes(); abonnes && ASignalerRejet)
      abonnes->Invocateur()->SurErreur(interlocuteur.Get(), Res(RS_ConnexionRejetee), false);
    auto& liste = *FIntermediairesEnAttente;
    std::erase_if(liste, [&](const auto& i) { return i.Get() == this; });
  }
}

TBytes TIntermediaireServiceCommunication::Proteger(const TBytes& AClair, int32_t AAutorisations) {
  TBytes compresses;
  const TBytes* octets = &AClair;
  if (AAutorisations & AutorisationCompresser) {
    compresses = AClair;
    // zlib's default level: peers expect its stream header (78 9C).
    CompresserOctets(compresses, TypeFormatZLib::fzZLib, NiveauCompressionZLibParDefaut);
    octets = &compresses;
  }
  if (AAutorisations & AutorisationChiffrementFixe) return FChiffreurFixe->Chiffrer(*octets);
  if (!FChiffreurCanal) throw Exception(Res(RS_CleNonDefinie));
  return FChiffreurCanal->Chiffrer(*octets);
}

bool TIntermediaireServiceCommunication::Recuperer(const uint8_t* AOctets, size_t ALongueur, int32_t AAutorisations,
                                                   TBytes& AClair) {
  IChiffreur* chiffreur =
      (AAutorisations & AutorisationChiffrementFixe) ? FChiffreurFixe.Get() : FChiffreurCanal.Get();
  if (!chiffreur) {
    // A client/server notification may come before this end has set the
    // key: it is dropped.  On one ordered stream anything else before the
    // key comes from a faulty or hostile peer, and closes the channel.
    if (AAutorisations & AutorisationNotificationCS) return false;
    throw Exception(Res(RS_CleNonDefinie));
  }
  AClair = chiffreur->DechiffrerTampon(AOctets, static_cast<int32_t>(ALongueur));
  if (AAutorisations & AutorisationCompresser) DecompresserOctets(AClair, TypeFormatZLib::fzZLib, FTailleMaxMessage);
  return true;
}

void TIntermediaireServiceCommunication::AjouterProtege(TBytes& AMessage, const TBytes& AClair, int32_t AAutorisations) {
  TChiffreurSymetriqueCng* direct =
      (AAutorisations & AutorisationChiffrementFixe) ? FChiffreurFixeDirect : FChiffreurCanalDirect;
  if (direct && !(AAutorisations & AutorisationCompresser)) {
    // Encrypted where it goes: no buffer of its own, no copy.
    const size_t debut = AMessage.size();
    AMessage.resize(debut + AClair.size() + static_cast<size_t>(direct->TailleBloc()));
    AMessage.resize(debut + direct->ChiffrerDans(AClair.data(), AClair.size(), AMessage.data() + debut));
    return;
  }
  AjouterOctets(AMessage, Proteger(AClair, AAutorisations));
}

TBytes TIntermediaireServiceCommunication::Lot(const std::vector<TBytes>& APaquets, int32_t AAutorisations,
                                              const TBytes* AClair) {
  size_t taille = 8;
  for (const TBytes& p : APaquets) taille += 4 + p.size();
  // The protected part is the clear one and its padding (one block at most).
  if (AClair) taille += 8 + AClair->size() + 16;
  TBytes lot;
  // Room for the stream frame's header too, put in front without copying.
  lot.reserve(taille + TailleEnTeteTrame);
  AjouterInt32(lot, VersionEnveloppeProgrammes);
  AjouterInt32(lot, static_cast<int32_t>(APaquets.size() + (AClair ? 1 : 0)));
  for (const TBytes& p : APaquets) {
    AjouterInt32(lot, static_cast<int32_t>(p.size()));
    AjouterOctets(lot, p);
  }
  if (AClair) {
    const size_t debut = lot.size();
    lot.resize(debut + 8);
    EcrireInt32(lot.data() + debut + 4, AAutorisations);
    AjouterProtege(lot, *AClair, AAutorisations);
    EcrireInt32(lot.data() + debut, static_cast<int32_t>(lot.size() - debut - 4));
  }
  return lot;
}

void TIntermediaireServiceCommunication::PreparerClair(const TGUID& AIdSource, const TGUID& AIdCible,
                                                       int32_t AIdRequete, int32_t AAutorisations,
                                                       const TBytes& ADonnees) {
  FClair.resize(KTailleClair + ADonnees.size());
  uint8_t* c = FClair.data();
  EcrireInt32(c, AAutorisations);
  std::memcpy(c + 4, &AIdSource, sizeof(TGUID));
  std::memcpy(c + 20, &AIdCible, sizeof(TGUID));
  EcrireInt32(c + 36, AIdRequete);
  EcrireInt32(c + 40, static_cast<int32_t>(ADonnees.size()));
  if (!ADonnees.empty()) std::memcpy(c + KTailleClair, ADonnees.data(), ADonnees.size());
}

void TIntermediaireServiceCommunication::Envoyer(TBytes AMessage, int32_t AIdEchange) {
  if (FDerniereActivite != 0) FDerniereActivite = Maintenant();
  FConnecteur->EnvoyerDonnees(FCanal, AMessage, AIdEchange);
}

void TIntermediaireServiceCommunication::TransmettreMessage(IIntermediaire*, const TGUID& AIdSource,
                                                            const TGUID& AIdCible, int32_t AIdRequete,
                                                            int32_t AAutorisations, const TBytes& ADonnees) {
  if (!FConnecteur) {
    if (AAutorisations & AutorisationDeclarationDeconnexion) return;
    throw Exception(Res(RS_CanalFerme));
  }
  if (!FChiffreurCanal && (AAutorisations & AutorisationNotificationCS) && (AAutorisations & AutorisationSansCleCanal))
    return;
  if (AAutorisations & AutorisationRenvoi) {
    FEchangesARenvoyer.push_back(
        TypeParamEchangeARenvoyer::Create(AIdSource, AIdCible, AIdRequete, AAutorisations, ADonnees));
    FConnecteur->DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService::oedExecuterApresTraitements);
    return;
  }
  TBytes message;
  if (FVersionProtocole == VersionEnveloppeProgrammes) {
    PreparerClair(AIdSource, AIdCible, AIdRequete, AAutorisations, ADonnees);
    if (AAutorisations & AutorisationGrouper) {
      TBytes paquet;
      paquet.reserve(4 + FClair.size() + 16);
      AjouterInt32(paquet, AAutorisations);
      AjouterProtege(paquet, FClair, AAutorisations);
      if (FClair.capacity() > KCapaciteClairGardee) TBytes().swap(FClair);
      FPaquetsGroupes.push_back(std::move(paquet));
      FConnecteur->DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService::oedExecuterAvantTraitements);
      return;
    }
    // The packets still waiting go first, this one (its options word, then
    // the protected envelope) last, in one batch.
    message = Lot(FPaquetsGroupes, AAutorisations, &FClair);
    FPaquetsGroupes.clear();
    if (FClair.capacity() > KCapaciteClairGardee) TBytes().swap(FClair);
  } else if (FVersionProtocole == VersionEnveloppeServiceMiseAJour) {
    TBytes clair;
    uint8_t genre = 0;
    if (AAutorisations & AutorisationDeclarationConnexion) {
      // The service at the other end declares nothing: its declaration is made here.
      TypeInfoInterlocuteurConnectePortable entree;
      entree.Identifiant = FIdDistantV3;
      entree.IdCible = FIdDistantV3;
      entree.IdInterlocuteurOrig = FIdDistantV3;
      TBytes declaration =
          TypeInfoInterlocuteursConnectesPortableEtDeclarant::Create(FIdDistantV3, {entree}).Serialiser();
      TRef<IInterlocuteur> interlocuteur = FInterlocuteur;
      interlocuteur->TransmettreMessage(this, FIdDistantV3, AIdCible, AIdRequete, AAutorisations, declaration);
      return;
    }
    if (AAutorisations & AutorisationRequete) {
      AjouterGuidEnveloppe(clair, KGuidRequeteV3);
      clair.insert(clair.end(), ADonnees.begin(), ADonnees.end());
      FIdEmetteurV3 = AIdSource;
    } else if (AAutorisations & AutorisationReponse) {
      if (ADonnees.size() < 5) FormatIncorrect();
      clair = {ADonnees[1], ADonnees[2], ADonnees[3], ADonnees[4], ADonnees[0], 0, 0, 0};
      clair.insert(clair.end(), ADonnees.begin() + 5, ADonnees.end());
      genre = 1;
    } else {
      if (AAutorisations & AutorisationDeclarationDeconnexion) return;
      FormatIncorrect();
    }
    TBytes protege = Proteger(clair, AAutorisations);
    AjouterInt32(message, VersionEnveloppeServiceMiseAJour);
    AjouterInt32(message, AAutorisations);
    AjouterInt32(message, AIdRequete);
    AjouterInt32(message, static_cast<int32_t>(protege.size()));
    message.insert(message.end(), {genre, 0, 0, 0});
    AjouterGuidEnveloppe(message, KGuidEnveloppeV3);
    message.insert(message.end(), protege.begin(), protege.end());
  } else {
    FormatIncorrect();
  }
  Envoyer(std::move(message), (AAutorisations & AutorisationFermetureIntermediaire) ? -1 : AIdRequete);
}

void TIntermediaireServiceCommunication::TraiterEnvoi(uint64_t ACanal, int32_t AIdEchange) {
  // A negotiated close: the channel goes once the message that asked it is out.
  if (ACanal != FCanal || AIdEchange != -1 || !FConnecteur) return;
  FConnecteur->FermerCanal(FCanal, Res(RS_FermetureNegociee), TypeGraviteErreurCommunication::gecPonctuelle);
  Detacher();
}

void TIntermediaireServiceCommunication::TraiterReception(uint64_t ACanal, TBytes& ADonnees) {
  if (ACanal != FCanal || !FConnecteur) return;
  if (FDerniereActivite != 0) FDerniereActivite = Maintenant();
  if (FEnAttentePremierMessage) {
    FEnAttentePremierMessage = false;
    TRef<IInterface> garde(CommeInterface());
    std::erase_if(*FIntermediairesEnAttente, [&](const auto& i) { return i.Get() == this; });
  }
  TBytes donnees = std::move(ADonnees);
  ADonnees.clear();
  try {
    if (donnees.size() < 4 || LireInt32Enveloppe(donnees.data()) != FVersionProtocole) FormatIncorrect();
    if (FVersionProtocole == VersionEnveloppeProgrammes) RecevoirV17(donnees);
    else RecevoirV3(donnees);
  } catch (const std::exception& e) {
    if (FConnecteur) {
      FConnecteur->FermerCanal(FCanal, MessageException(e), TypeGraviteErreurCommunication::gecIncompatibilite);
      Detacher();
    }
  }
}

void TIntermediaireServiceCommunication::RecevoirV17(const TBytes& ADonnees) {
  const size_t taille = ADonnees.size();
  if (taille < 8) FormatIncorrect();
  const int32_t n = LireInt32Enveloppe(ADonnees.data() + 4);
  if (n < 0 || static_cast<size_t>(n) > (taille - 8) / 4) FormatIncorrect();
  // The whole batch is checked before any packet is handed over; the packets
  // are then taken in a second pass over the lengths already checked.
  size_t position = 8;
  for (int32_t i = 0; i < n; ++i) {
    if (taille - position < 4) FormatIncorrect();
    const int32_t l = LireInt32Enveloppe(ADonnees.data() + position);
    position += 4;
    if (l < 0 || static_cast<size_t>(l) > taille - position) FormatIncorrect();
    position += static_cast<size_t>(l);
  }
  if (position != taille) FormatIncorrect();
  position = 8;
  for (int32_t i = 0; i < n; ++i) {
    const size_t longueur = static_cast<size_t>(LireInt32Enveloppe(ADonnees.data() + position));
    const size_t debut = position + 4;
    position = debut + longueur;
    if (longueur <= 4) FormatIncorrect();
    const int32_t autorisations = LireInt32Enveloppe(ADonnees.data() + debut);
    TBytes clair;
    if (!Recuperer(ADonnees.data() + debut + 4, longueur - 4, autorisations, clair)) continue;
    if (clair.size() < KTailleClair || LireInt32Enveloppe(clair.data()) != autorisations ||
        static_cast<size_t>(LireInt32Enveloppe(clair.data() + 40)) != clair.size() - KTailleClair)
      FormatIncorrect();
    const TGUID source = LireGuid(clair.data() + 4), cible = LireGuid(clair.data() + 20);
    const int32_t requete = LireInt32Enveloppe(clair.data() + 36);
    // The data are what follows the clear header, moved down in place.
    TBytes& donnees = clair;
    donnees.erase(donnees.begin(), donnees.begin() + KTailleClair);
    if (!FInterlocuteur) return;
    TRef<IInterlocuteur> interlocuteur = FInterlocuteur;
    interlocuteur->TransmettreMessage(this, source, cible, requete, autorisations, donnees);
  }
}

void TIntermediaireServiceCommunication::RecevoirV3(const TBytes& ADonnees) {
  if (ADonnees.size() < KTailleEnTeteV3 ||
      static_cast<int64_t>(LireInt32Enveloppe(ADonnees.data() + 12)) + static_cast<int64_t>(KTailleEnTeteV3) !=
          static_cast<int64_t>(ADonnees.size()))
    FormatIncorrect();
  // Always read with the fixed cipher.
  int32_t autorisations = LireInt32Enveloppe(ADonnees.data() + 4) | AutorisationChiffrementFixe;
  const int32_t requete = LireInt32Enveloppe(ADonnees.data() + 8);
  TBytes clair;
  Recuperer(ADonnees.data() + KTailleEnTeteV3, ADonnees.size() - KTailleEnTeteV3, autorisations, clair);
  TGUID source = FIdDistantV3, cible;
  if (ADonnees[16] != 0) {
    autorisations |= AutorisationReponse;
    // Five bytes rotated and three filler bytes.
    if (clair.size() < 8) FormatIncorrect();
    TBytes donnees = {clair[4], clair[0], clair[1], clair[2], clair[3]};
    donnees.insert(donnees.end(), clair.begin() + 8, clair.end());
    clair = std::move(donnees);
    cible = FIdEmetteurV3;
  } else {
    autorisations |= AutorisationRequete;
    if (clair.size() < 16) FormatIncorrect();
    clair.erase(clair.begin(), clair.begin() + 16);
    cible = FIdInterlocuteurV3;
  }
  if (!FInterlocuteur) return;
  TRef<IInterlocuteur> interlocuteur = FInterlocuteur;
  interlocuteur->TransmettreMessage(this, source, cible, requete, autorisations, clair);
}

void TIntermediaireServiceCommunication::ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) {
  if (!FConnecteur) return;
  if (AOption == TypeOptionExecutionDemandeDiffereeService::oedExecuterAvantTraitements) {
    if (FPaquetsGroupes.empty()) return;
    try {
      std::vector<TBytes> paquets = std::move(FPaquetsGroupes);
      FPaquetsGroupes.clear();
      Envoyer(Lot(paquets), 0);
    } catch (const std::exception&) {
    }
    return;
  }
  std::vector<TypeParamEchangeARenvoyer> echanges = std::move(FEchangesARenvoyer);
  FEchangesARenvoyer.clear();
  for (const TypeParamEchangeARenvoyer& e : echanges) {
    if (!FInterlocuteur) return;
    try {
      // Back from the party it was addressed to.
      TRef<IInterlocuteur> interlocuteur = FInterlocuteur;
      interlocuteur->TransmettreMessage(this, e.IdCible, e.IdSource, e.IdEchange,
                                        e.Autorisations & ~AutorisationRenvoi, e.Donnees);
    } catch (const std::exception&) {
    }
  }
}

void TIntermediaireServiceCommunication::VerifierInactivite() {
  if (!FConnecteur || FVersionProtocole != VersionEnveloppeProgrammes) return;
  const int64_t maintenant = Maintenant();
  if (FDerniereActivite == 0) {
    FDerniereActivite = maintenant;
    return;
  }
  if (maintenant - FDerniereActivite < DelaiMaintienCanal) return;
  FDerniereActivite = maintenant;
  try {
    std::vector<TBytes> paquets = std::move(FPaquetsGroupes);
    FPaquetsGroupes.clear();
    TBytes lot = Lot(paquets);
    FConnecteur->EnvoyerDonnees(FCanal, lot, 0);
  } catch (const std::exception&) {
  }
}

// ---------------------------------------------------------------------------
// TInterlocuteurServiceCommunication

TInterlocuteurServiceCommunication::TInterlocuteurServiceCommunication(
    int32_t ARoles, IConnecteurServiceCommunication* AConnecteur, IRefJsonObject* AInfoProtection,
    bool AIsolationActive, const TGUID* AIdIsolation, TypeClasseFormatSerialisation AClasseFormat)
    : TInterlocuteur(ARoles, static_cast<IConnecteurInterlocuteur*>(AConnecteur), AInfoProtection, AIsolationActive,
                     AIdIsolation, AClasseFormat, false, nullptr, nullptr),
      FConnecteur(AConnecteur) {
  FReference = CreerReferenceIndirecte<TInterlocuteurServiceCommunication*>(this);
  FDelegueAbonne = Nouveau<TDelegueAbonneCommunicationPourInterlocuteur>(FReference.Get());
  // Before any channel: the interlocutor sees each message before them.
  FConnecteur->GetAbonnesCommunication()->Abonner(FDelegueAbonne.Get(), false);
}

TInterlocuteurServiceCommunication::~TInterlocuteurServiceCommunication() {
  try {
    TInterlocuteurServiceCommunication::Fermer();
  } catch (...) {
  }
}

void TInterlocuteurServiceCommunication::Fermer() {
  TRef<IInterlocuteur> garde(CommeInterlocuteur());
  TInterlocuteur::Fermer();
  if (FFerme) return;
  FFerme = true;
  FConnecteur->GetAbonnesCommunication()->Desabonner(FDelegueAbonne.Get());
  FReference->Set(nullptr);
  // The channels that never spoke close with it.  Taken out of the list
  // first: each one's detachment removes it from the list, and a clear()
  // that lets them go skipped every other one, left alive for ever with
  // this interlocutor and its connector.
  TListeIntermediairesEnAttente enAttente;
  enAttente.swap(FIntermediairesEnAttente);
  for (const TRef<TIntermediaireServiceCommunication>& canal : enAttente) canal->Fermer(String());
  enAttente.clear();
  FConnecteur->LibererService();
}

void TInterlocuteurServiceCommunication::OuvrirCanal(uint64_t ACanal, const String& ANomCanal) {
  if (!EstActif()) return;
  TRef<TIntermediaireServiceCommunication> intermediaire;
  try {
    intermediaire = Nouveau<TIntermediaireServiceCommunication>(CommeInterlocuteur(), &FIntermediairesEnAttente,
                                                               FConnecteur.Get(), ACanal, ANomCanal, FHorlogeCanaux);
    DeclarerInterlocuteursConnectes(intermediaire.Get());
  } catch (const std::exception& e) {
    // Closed from here: not the peer's rejection.
    if (intermediaire) intermediaire->Fermer(MessageException(e));
    else FConnecteur->FermerCanal(ACanal, MessageException(e), TypeGraviteErreurCommunication::gecPonctuelle);
  }
}

} // namespace Quorlin
