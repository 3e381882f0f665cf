#include "communication/QlClientServeur.h"

#include "communication/ArretCommunication.h"
#include "communication/UtilitairesIpHlpApi.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/ExceptionSysteme.h"
#include "communication/I_AdminJournalEvenement.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/reseau/ComposantsSockets.h"
#include "platform/systeme/SystemeExploitation.h"
#include "foundation/FinDePortee.h"

namespace Quorlin {

namespace {

// Servers of these products older than 2025 cannot talk to this client.
bool EstVieuxServeur(const TEnvoiHostServeurMinimal& AHost) {
  switch (AHost.GenreProduit()) {
  case TypeProduitQuorlin::PQL_DASTRE:
  case TypeProduitQuorlin::PQL_ORVIK:
  case TypeProduitQuorlin::PQL_BELVANE:
  case TypeProduitQuorlin::PQL_VN:
  case TypeProduitQuorlin::PQL_BELVANEPRIM:
    return AHost.Version() < TypeVersion{2025};
  default:
    return false;
  }
}

} // namespace

// ---------------------------------------------------------------------------
// TQlClientServeur

TQlClientServeur::TQlClientServeur(std::unique_ptr<TCommunicationTcp> ACommunication,
                                   IInformationApplication* AInformationApplication)
    : FCommunication(std::move(ACommunication)), FInformationApplication(AInformationApplication) {
  FCommunication->SetGenreApplication(FGenreApplication);
}

TQlClientServeur::~TQlClientServeur() {
  if (FApparie) FApparie->FApparie = nullptr;
  FApparie = nullptr;
  FAbonne = nullptr;
  // This object is going: its handlers must not run.
  FCommunication->DebrancherEvenements();
  try {
    FCommunication->Desactiver();
  } catch (const std::exception&) {
  }
  FCommunication.reset();
}

void TQlClientServeur::Apparier(TQlClientServeur* AServeur, TQlClientServeur* AClient) {
  AServeur->FApparie = AClient;
  AClient->FApparie = AServeur;
}

void TQlClientServeur::SetGenreApplication(TypeGenreApplicationQuorlin AGenre) {
  FGenreApplication = AGenre;
  FCommunication->SetGenreApplication(AGenre);
}

void TQlClientServeur::SetGenreProduit(TypeProduitQuorlin AProduit) {
  FGenreProduit = AProduit;
  FCommunication->SetGenreProduit(AProduit);
}

void TQlClientServeur::SetNomApplication(const String& ANom) {
  FNomApplication = ANom;
  FCommunication->SetNomApplication(ANom);
}

void TQlClientServeur::SetProduitsCompatibles(const TypeProduitsQuorlin& AProduits) {
  FProduitsCompatibles = AProduits;
  FCommunication->SetProduitsCompatibles(AProduits);
}

bool TQlClientServeur::GetActif() { return FCommunication->Actif(); }

// Subscribers' exceptions on activation and deactivation are their own.
void TQlClientServeur::SetActif(bool AValue) {
  if (AValue == GetActif()) return;
  if (AValue) {
    bool active;
    try {
      active = FCommunication->Activer();
    } catch (const std::exception&) {
      SansException([&] { FCommunication->Desactiver(); });
      throw;
    }
    // A client that could not connect stays inactive: nothing to tell.
    if (active && FAbonne) SansException([&] { FAbonne->TraiterActivation(); });
  } else {
    FCommunication->Desactiver();
    if (FAbonne) SansException([&] { FAbonne->TraiterDesactivation(); });
  }
}

void TQlClientServeur::SetAbonne(IAbonneCommunication* AAbonne) {
  FAbonne = AAbonne;
  FCommunication->SetAbonneCommunication(AAbonne);
}

void TQlClientServeur::EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) {
  if (ACanal == 0 || ACanal == uint64_t(IdentCanalPointDAttache)) return;
  const TRef<IAbonneCommunication> abonne = FAbonne;
  const bool etaitActif = FCommunication->Actif();
  if (!etaitActif) {
    if (abonne)
      abonne->TraiterErreur(ACanal, Res(RS_EnvoiModuleInactif), TypeGraviteErreurCommunication::gecPonctuelle);
  } else {
    try {
      FCommunication->EnvoyerOrdreReseau(static_cast<TypeIdentConnexion>(ACanal), ADonnees);
    } catch (const std::exception& e) {
      if (abonne) abonne->TraiterErreur(ACanal, MessageException(e), TypeGraviteErreurCommunication::gecPonctuelle);
    }
  }
  ADonnees.clear();
  if (!abonne) return;
  if (etaitActif && !FCommunication->Actif())
    abonne->TraiterErreur(ACanal, Res(RS_ModuleDesactivePendantEnvoi), TypeGraviteErreurCommunication::gecPonctuelle);
  else if (AIdEchange != 0)
    abonne->TraiterEnvoiDonnees(ACanal, AIdEchange);
}

void TQlClientServeur::FermerCanal(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) {
  if (!AMessage.empty() && FAbonne) FAbonne->TraiterErreur(ACanal, AMessage, AGravite);
}

void TQlClientServeur::BrancherEvenements() {
  TCommunicationTcp& c = *FCommunication;
  c.SurConnexion = [this](TCommunicationTcp*, TypeIdentConnexion AIdent, TypeIdentConnexion AIdentServeur) {
    SurConnexion(AIdent, AIdentServeur);
  };
  c.SurDeconnexion = [this](TypeIdentConnexion AIdent) { SurDeconnexion(AIdent); };
  c.SurCommunicationPrete = [this](TypeIdentConnexion ALocal, TypeIdentConnexion ADirect,
                                   TypeIdentConnexion ADonnees, TypeIdentConnexion ALicences) {
    SurCommunicationPrete(ALocal, ADirect, ADonnees, ALicences);
  };
  c.SurErreurSocket = [this](TCustomWinSocket* ASocket, TypeErreurSocket AErreur, int32_t& ACode) {
    TraiterErreurSocket(ASocket, AErreur, ACode);
  };
  c.ExecuterOrdreReseau = [this](TCommunicationTcp*, const TypeAdresseSocket& AAdresse, TypeIdentConnexion AIdent,
                                 TBytes& AParametre) { SurExecutionOrdreReseau(AAdresse, AIdent, AParametre); };
  c.SetAbonneCommunication(FAbonne.Get());
}

void TQlClientServeur::SurDeconnexion(TypeIdentConnexion AIdentConnexion) {
  const TRef<IAbonneCommunication> abonne = FAbonne;
  if (!abonne) return;
  if (AIdentConnexion != 0) abonne->TraiterFermetureCanal(static_cast<uint32_t>(AIdentConnexion));
  else abonne->TraiterErreur(0, Res(RS_CanalOuvertEtFerme), TypeGraviteErreurCommunication::gecPonctuelle);
}

bool TQlClientServeur::RecevoirDonnees(TypeIdentConnexion AIdentConnexion, TBytes& ADonnees) {
  const TRef<IAbonneCommunication> abonne = FAbonne;
  if (!abonne) return false;
  abonne->TraiterReceptionDonnees(static_cast<uint32_t>(AIdentConnexion), ADonnees);
  return true;
}

void TQlClientServeur::TraiterErreurSocket(TCustomWinSocket* ASocket, TypeErreurSocket AErreur, int32_t& ACode) {
  const TypeIdentConnexion ident = TrouverIdentDeSocket(ASocket);
  if (AErreur != TypeErreurSocket::eeSend && ASocket && ASocket->SocketHandle() >= 0) ASocket->Close();
  if (const TRef<IAbonneCommunication> abonne = FAbonne) {
    const String texte = TexteErreurSysteme(static_cast<uint32_t>(ACode));
    String message;
    bool fatale = false;
    switch (AErreur) {
    case TypeErreurSocket::eeSend:
      message = Format(Res(RS_EchecEnvoi_DS), {ACode, texte});
      fatale = true;
      break;
    case TypeErreurSocket::eeReceive:
      message = Format(Res(RS_EchecReception_DS), {ACode, texte});
      fatale = true;
      break;
    case TypeErreurSocket::eeConnect:
      message = Format(Res(RS_EchecConnexion_DS), {ACode, texte});
      break;
    case TypeErreurSocket::eeDisconnect:
      message = Format(Res(RS_Deconnexion_DS), {ACode, texte});
      fatale = true;
      break;
    default:
      message = Format(Res(RS_ErreurCommunicationTcp_DDS), {static_cast<int32_t>(AErreur), ACode, texte});
      break;
    }
    // A connection its peer aborted or reset is no failure of this side.
    const bool grave = fatale && EstErreurSocketFatale(ACode);
    abonne->TraiterErreur(static_cast<uint32_t>(ident), message,
                          grave ? TypeGraviteErreurCommunication::gecFatale
                                : TypeGraviteErreurCommunication::gecPonctuelle);
  }
  ACode = 0;
}

// ---------------------------------------------------------------------------
// TQlServeur

TQlServeur::TQlServeur(IInformationApplication* AInformationApplication,
                       const TypeProduitsQuorlin& AProduitsCompatibles, IAdminJournalEvenement* AJournalEvenements,
                       IReferenceIndirecte<TRef<IFiltreSockets>>* ARefFiltreSockets)
    : TQlClientServeur(std::make_unique<TCommunicationTcpServeur>(ARefFiltreSockets), AInformationApplication),
      FJournalEvenements(AJournalEvenements) {
  SetGenreApplication(TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  Serveur()->SetJournalEvenements(AJournalEvenements);
  BrancherEvenements();
  if (FInformationApplication) {
    SetNomApplication(FInformationApplication->GetNom());
    SetGenreProduit(FInformationApplication->GetProduit());
    SetGenreApplication(FInformationApplication->GetGenre());
  }
  SetProduitsCompatibles(AProduitsCompatibles);
}

void TQlServeur::BrancherEvenements() {
  TQlClientServeur::BrancherEvenements();
  TCommunicationTcpServeur& s = *Serveur();
  s.OnRemplirInfosHostServeur = [this](TCommunicationTcp*, TypeIdentConnexion, TEnvoiHostServeurMinimal* AHost) {
    AHost->SetGenreApplication(FGenreApplication);
    if (FInformationApplication) {
      AHost->SetVersion(FInformationApplication->GetVersion());
      AHost->SetPaysDeDistribution(FInformationApplication->GetPaysDistribution());
    }
  };
  s.OnReceptionHostClient = [this](TypeIdentConnexion AIdent, TEnvoiHostClient* AHost) {
    SurReceptionHostClient(AIdent, AHost);
  };
  s.SurSuppressionInfosDistant = [this](TypeIdentConnexion, TypeIdentConnexion AIdentServeur) {
    // A relay tells the upper server that one of its clients left.
    TQlClient* client = ClientApparie();
    if (AIdentServeur != 0 && (FMode == 0 || FMode == 2) && client && client->GetActif())
      client->Client()->NotifierDeconnexionClientPasserelle(AIdentServeur);
  };
}

TQlClient* TQlServeur::ClientApparie() const { return static_cast<TQlClient*>(FApparie); }

TypeIdentConnexion TQlServeur::TrouverIdentDeSocket(TCustomWinSocket* ASocket) {
  uint32_t numero;
  TypeClientIP client;
  return Serveur()->TrouverClientConnecteDeSocket(ASocket, numero, client) ? client.IdentConnexion : 0;
}

void TQlServeur::FermerCanal(uint64_t ACanal, const String&, TypeGraviteErreurCommunication) {
  uint32_t numero;
  TypeClientIP client;
  if (Serveur()->TrouverClientConnecteDIdent(static_cast<TypeIdentConnexion>(ACanal), numero, client))
    Serveur()->FermerConnexionClient(client);
}

bool TQlServeur::RecevoirDonnees(TypeIdentConnexion AIdentConnexion, TBytes& ADonnees) {
  uint32_t numero;
  TypeClientIP client;
  if (!Serveur()->TrouverClientConnecteDIdent(AIdentConnexion, numero, client)) return true;
  if (!FAbonne) return false;
  try {
    TQlClientServeur::RecevoirDonnees(AIdentConnexion, ADonnees);
  } catch (const std::exception& e) {
    GestionExceptionArretServeur(e, u"GererOrdreReseau");
  }
  return true;
}

void TQlServeur::GestionExceptionArretServeur(const std::exception& AException, const String& AContexte) {
  if (!DoitArreterCommunication(AException)) return;
  SansException([&] { SetActif(false); });
  if (FJournalEvenements)
    SansException([&] { FJournalEvenements->AjouterEvenement({u"BASE"}, 2, Format(Res(RS_ArretServeur_S), {AContexte})); });
}

void TQlServeur::SurExecutionOrdreReseau(const TypeAdresseSocket&, TypeIdentConnexion AIdentConnexion,
                                         TBytes& AParametre) {
  if (RecevoirDonnees(AIdentConnexion, AParametre)) return;
  // Not taken here: a relay passes it on to its upper server.
  TQlClient* client = ClientApparie();
  if (client && client->GetActif()) client->Client()->EnvoyerOrdreReseau(IdentCorrespondant(AIdentConnexion), AParametre);
}

TypeIdentConnexion TQlServeur::IdentCorrespondant(TypeIdentConnexion AIdentConnexion) {
  uint32_t numero;
  TypeClientIP client;
  if (Serveur()->TrouverClientConnecteDIdent(AIdentConnexion, numero, client) && client.IdentConnexionServeur != 0)
    return client.IdentConnexionServeur;
  TQlClient* apparie = ClientApparie();
  return apparie ? apparie->Client()->IdentConnexionDirecte() : 0;
}

TQlServeurLicences::TQlServeurLicences(IInformationApplication* AInformationApplication,
                                       const TypeProduitsQuorlin& AProduitsCompatibles,
                                       IAdminJournalEvenement* AJournalEvenements,
                                       IReferenceIndirecte<TRef<IFiltreSockets>>* ARefFiltreSockets)
    : TQlServeur(AInformationApplication, AProduitsCompatibles, AJournalEvenements, ARefFiltreSockets) {
  FMode = 1;
}

void TQlServeurLicences::SurCommunicationPrete(TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentDirect,
                                               TypeIdentConnexion, TypeIdentConnexion) {
  Serveur()->EnvoyerIdentConnexion(AIdentDirect, AIdentLocal, AIdentDirect, AIdentLocal, AIdentDirect);
}

// ---------------------------------------------------------------------------
// TQlClient

TQlClient::TQlClient(IInformationApplication* AInformationApplication, IIdentificateurPoste* AIdentificateurPoste,
                     IGestionIncompatibiliteAvecVieuxServeur* AGestionIncompatibilite)
    : TImplemente(std::make_unique<TCommunicationTcpClient>(), AInformationApplication),
      FIdentificateurPoste(AIdentificateurPoste), FGestionIncompatibilite(AGestionIncompatibilite) {
  BrancherEvenements();
}

void TQlClient::BrancherEvenements() {
  TQlClientServeur::BrancherEvenements();
  TCommunicationTcpClient& c = *Client();
  c.SurAffectationIdentConnexion = [this](TypeIdentConnexion ALocal, TypeIdentConnexion AIdent) {
    SurAffectationIdentConnexion(ALocal, AIdent);
  };
  c.OnRemplirInfosHostClient = [this](TCommunicationTcp*, TypeIdentConnexion, TEnvoiHostClient* AHost) {
    RemplirHostClient(AHost);
  };
  c.OnReceptionHostServeur = [this](TypeIdentConnexion, const TypeAdresseSocket&, TEnvoiHostServeurMinimal* AHost) {
    return ReceptionHostServeur(AHost);
  };
}

TQlServeur* TQlClient::ServeurApparie() const { return static_cast<TQlServeur*>(FApparie); }

void TQlClient::RemplirHostClient(TEnvoiHostClient* AHost) {
  AHost->SetGenreApplication(FGenreApplication);
  AHost->SetGenreProduit(FGenreProduit);
  AHost->SetNomApplication(FNomApplication);
  AHost->SetHost(NomCompletPosteLocal());
  if (FInformationApplication) {
    const TypeVersion version = FInformationApplication->GetVersion();
    AHost->SetVersion(version);
    AHost->SetStrVersion(TypeVersion::Create(version, 4, true).EnChaine());
    AHost->SetPaysDeDistribution(FInformationApplication->GetPaysDistribution());
  }
  AHost->SetVersionWindows(DescriptionVersionWindows());
  AHost->SetIdSession(NomUtilisateurCourant(TypeFormatNomEtendu::NameSamCompatible));
  AHost->SetIdPoste(FIdentificateurPoste ? FIdentificateurPoste->GetIdentificationPoste() : String(u"{}"));
}

bool TQlClient::ReceptionHostServeur(TEnvoiHostServeurMinimal* AHost) {
  if (EstVieuxServeur(*AHost)) {
    SetActif(false);
    if (FGestionIncompatibilite) FGestionIncompatibilite->SignalerIncompatibilite(AHost);
  }
  return true;
}

TypeIdentConnexion TQlClient::TrouverIdentDeSocket(TCustomWinSocket*) { return Client()->IdentConnexionDirecte(); }

void TQlClient::FermerCanal(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) {
  TQlClientServeur::FermerCanal(ACanal, AMessage, AGravite);
  SetActif(false);
}

bool TQlClient::RecevoirDonnees(TypeIdentConnexion AIdentConnexion, TBytes& ADonnees) {
  try {
    return TQlClientServeur::RecevoirDonnees(AIdentConnexion, ADonnees);
  } catch (const std::exception& e) {
    if (!DoitArreterCommunication(e)) throw;
    SetActif(false);
    return true;
  }
}

void TQlClient::SurExecutionOrdreReseau(const TypeAdresseSocket&, TypeIdentConnexion AIdentConnexion,
                                        TBytes& AParametre) {
  const TypeIdentConnexion propre = Client()->IdentConnexionDirecte();
  if (propre != 0 && AIdentConnexion != propre) {
    // For a client behind this relay.
    uint32_t numero;
    TypeClientIP relaye;
    if (TQlServeur* serveur = ServeurApparie();
        serveur && serveur->Serveur()->TrouverClientConnecteAuRelais(AIdentConnexion, numero, relaye))
      serveur->Serveur()->EnvoyerOrdreReseau(relaye.IdentConnexion, AParametre);
    return;
  }
  RecevoirDonnees(AIdentConnexion, AParametre);
}

TypeIdentConnexion TQlClient::IdentCorrespondant(TypeIdentConnexion AIdentConnexion) {
  return Client()->DuClient(AIdentConnexion);
}

void TQlClient::SurAffectationIdentConnexion(TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentConnexion) {
  TQlServeur* serveur = ServeurApparie();
  if (AIdentLocal == 0 || !serveur) return;
  TCommunicationTcpServeur& s = *serveur->Serveur();
  uint32_t numero;
  TypeClientIP relaye;
  if (!s.TrouverClientConnecteDIdent(AIdentLocal, numero, relaye)) return;
  relaye.IdentConnexionServeur = AIdentConnexion;
  if (relaye.SocketClient) {
    relaye.ConnexionPrete = true;
    s.ModifierClientConnecte(numero, relaye);
  } else {
    s.ClientNumeroDeconnecte(numero);
  }
}

} // namespace Quorlin
