/*
 * Joins two interlocutors by a queue in memory instead of a network. A channel records what it is
 * asked to send, encodes it and queues it for the other side; nothing is delivered until Pomper
 * runs, called by a test or by a waiting call through TAttenteEssai. Each turn delivers what was
 * queued before it began, so the replies wait for the next one. A TProcessusEssai groups the
 * timeout, the connector and the main interlocutor that stand for one process.
 */
#include "LiaisonEssai.h"

#include "common/foundation/ServiceQuorlin.h"
#include "foundation/RefJsonObject.h"

namespace QuorlinTest {

namespace {

void AjouterGuid(TBytes& AOctets, const TGUID& AGuid) {
  const auto o = AGuid.Octets();
  AOctets.insert(AOctets.end(), o.begin(), o.end());
}

void AjouterEntier(TBytes& AOctets, int32_t AValeur) {
  // Lowest octet first: 0x100 gives 00 01 00 00. The shift is made on the unsigned value, so
  // negative numbers survive the round trip.
  for (int i = 0; i < 4; ++i) AOctets.push_back(static_cast<uint8_t>(static_cast<uint32_t>(AValeur) >> (8 * i)));
}

int32_t LireEntier(const TBytes& AOctets, size_t APosition) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(AOctets[APosition + i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// Source, target, request, options, then the payload: the fields a channel
// puts in its envelope.
TBytes Encoder(const TypeEnvoiEssai& AEnvoi) {
  TBytes o;
  AjouterGuid(o, AEnvoi.IdSource);
  AjouterGuid(o, AEnvoi.IdCible);
  AjouterEntier(o, AEnvoi.IdRequete);
  AjouterEntier(o, AEnvoi.Autorisations);
  o.insert(o.end(), AEnvoi.Donnees.begin(), AEnvoi.Donnees.end());
  return o;
}

// Expects at least the 40 octets that Encoder writes before the payload: two identifiers of 16,
// then two integers at 32 and 36.
TypeEnvoiEssai Decoder(const TBytes& AOctets) {
  TypeEnvoiEssai e;
  e.IdSource = TGUID::DepuisOctets(AOctets.data());
  e.IdCible = TGUID::DepuisOctets(AOctets.data() + 16);
  e.IdRequete = LireEntier(AOctets, 32);
  e.Autorisations = LireEntier(AOctets, 36);
  e.Donnees.assign(AOctets.begin() + 40, AOctets.end());
  return e;
}

} // namespace

TCanalEssai::TCanalEssai(TLiaisonEssai* ALiaison, int ACote, const String& ANom)
    : TImplemente(true), FLiaison(ALiaison), FCote(ACote),
      FInfoProtection(TexteVersRefJson(u"{\"type\":\"essai\",\"id\":\"" + ANom + u"\"}")) {}

void TCanalEssai::TransmettreMessage(IIntermediaire*, const TGUID& AIdSource, const TGUID& AIdCible,
                                     int32_t AIdRequete, int32_t AAutorisations, const TBytes& ADonnees) {
  // Covers a link that was closed and one already destroyed, whose destructor clears FLiaison.
  if (!FLiaison || !FLiaison->FOuvert) throw Exception(u"canal d'essai fermé");
  // Recorded with its options as given, before a message to be handed back loses that flag.
  Envois.push_back(TypeEnvoiEssai{AIdSource, AIdCible, AIdRequete, AAutorisations, ADonnees});
  if (AAutorisations & AutorisationRenvoi) {
    // Handed back to this side, after the current processing.
    FLiaison->Deposer(FCote, Encoder(TypeEnvoiEssai{AIdCible, AIdSource, AIdRequete,
                                                    AAutorisations & ~AutorisationRenvoi, ADonnees}));
    return;
  }
  FLiaison->Deposer(1 - FCote, Encoder(Envois.back()));
}

TLiaisonEssai::TLiaisonEssai(TInterlocuteur* A, TInterlocuteur* B) {
  FInterlocuteurs[0] = A;
  FInterlocuteurs[1] = B;
  FCanaux[0] = TRef<TCanalEssai>(Nouveau<TCanalEssai>(this, 0, u"A"));
  FCanaux[1] = TRef<TCanalEssai>(Nouveau<TCanalEssai>(this, 1, u"B"));
}

TLiaisonEssai::~TLiaisonEssai() {
  if (FOuvert) Fermer();
  // A route may still hold a channel after the link is gone; a late send then throws instead of
  // reaching a destroyed object.
  for (auto& canal : FCanaux) canal->FLiaison = nullptr;
}

void TLiaisonEssai::Deposer(int ADestination, TBytes AOctets) {
  FFile.push_back(TMessage{ADestination, std::move(AOctets)});
}

void TLiaisonEssai::Ouvrir() {
  // Set before the declarations, which are sent through the channels and would be refused on a
  // closed link.
  FOuvert = true;
  for (int cote = 0; cote < 2; ++cote) FInterlocuteurs[cote]->DeclarerInterlocuteursConnectes(FCanaux[cote].Get());
  PomperTout();
}

void TLiaisonEssai::Fermer() {
  FOuvert = false;
  // Held messages are lost as well, as on a connection that was cut.
  FFile.clear();
  for (int cote = 0; cote < 2; ++cote) {
    TInterlocuteur* i = FInterlocuteurs[cote].Get();
    i->RetirerInterlocuteursConnectes(i->GetInfosInterlocuteursConnectes(nullptr, false), FCanaux[cote].Get());
  }
}

bool TLiaisonEssai::Pomper() {
  std::deque<TMessage> reste, file;
  // Takes the queue away first: what a delivery sends lands in the emptied FFile and waits for the
  // next turn.
  file.swap(FFile);
  bool livre = false;
  while (!file.empty()) {
    TMessage m = std::move(file.front());
    file.pop_front();
    if (Retenu[m.Destination]) {
      reste.push_back(std::move(m));
      continue;
    }
    // Counts as delivered even if the receiver throws, so the turn is not taken for an idle one.
    livre = true;
    const TypeEnvoiEssai e = Decoder(m.Octets);
    try {
      FInterlocuteurs[m.Destination]->TransmettreMessage(FCanaux[m.Destination].Get(), e.IdSource, e.IdCible,
                                                         e.IdRequete, e.Autorisations, e.Donnees);
    } catch (const std::exception& ex) {
      Erreurs.push_back(MessageException(ex));
    }
  }
  // What was queued meanwhile comes after what is still held.
  reste.insert(reste.end(), std::make_move_iterator(FFile.begin()), std::make_move_iterator(FFile.end()));
  FFile.swap(reste);
  return livre;
}

void TLiaisonEssai::PomperTout() {
  // Stops at the first turn that delivers nothing, even with held messages left; 100 turns bound
  // an endless exchange.
  for (int i = 0; i < 100 && Pomper(); ++i) {
  }
}

void TAttenteEssai::TraiterPendantAttente(bool& APeutBloquer, bool& ATraitementEffectue) {
  // Turns a wait that nothing will end into a failure of the test.
  if (++FTours > ToursMax) throw Exception(u"attente d'essai sans fin");
  bool livre = false;
  // Pomper stands on the left so that each link is pumped, even after an earlier one has
  // delivered.
  for (TLiaisonEssai* liaison : Liaisons) livre = liaison->Pomper() || livre;
  TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
  if (!livre && SurTourVide) SurTourVide();
  APeutBloquer = true;
  ATraitementEffectue = true;
}

TProcessusEssai::TProcessusEssai(int32_t ARoles, TAttenteEssai* AAttente, int32_t ADelaiMax)
    : Timeout(Nouveau<TTimeoutInterlocuteur>(ADelaiMax, &THorlogeEssai::Lire)),
      Connecteur(Nouveau<TConnecteurEssai>(
          TRef<IFabriqueInvocateursInterlocuteurs>(
              Nouveau<TFabriqueInvocateursInterlocuteurs>(TypeClientEssai, AAttente, Timeout.Get()))
              .Get())),
      Principal(Nouveau<TInterlocuteur>(ARoles, Connecteur->CommeInterface(), nullptr, false, nullptr, nullptr, false,
                                        nullptr, nullptr)) {
  Principal->DefinirHorloge(&THorlogeEssai::Lire);
}

// Closed explicitly, since others may still hold references to the interlocutor.
TProcessusEssai::~TProcessusEssai() { Principal->Fermer(); }

std::vector<TRef<IInterlocuteur>> TProcessusEssai::Images() const {
  std::vector<TRef<IInterlocuteur>> images;
  for (const TRef<IInterlocuteur>& i : Principal->GetInterlocuteursConnectes())
    if (i->EstImage()) images.push_back(i);
  return images;
}

} // namespace QuorlinTest
