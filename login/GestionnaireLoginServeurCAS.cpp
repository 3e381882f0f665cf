#include "login/GestionnaireLoginServeurCAS.h"

#include "login/delegation/DelegationAuthentificationCas.h"
#include "platform/rtl/Encodage.h"
#include "security/Chiffreur.h"

#include "communication/UtilitaireInterlocuteursDistants.h"

namespace Quorlin {

namespace {

// Relays the delegations' answers to the manager while it lives.
class TAbonneEvenementCas : public TImplemente<TObjetInterfacable, INotifEvenementCas> {
  QL_CLASSE(TAbonneEvenementCas, TObjetInterfacable)
public:
  explicit TAbonneEvenementCas(TGestionnaireLoginServeurCAS* AGestionnaire) : FGestionnaire(AGestionnaire) {}
  void Detacher() { FGestionnaire = nullptr; }
  void SurErreur(const TIdentifiantCasAsync& AIdentifiantAppel, const String& AMessage,
                 const TypeJournalisationEchecCASCP& AJournalisationEchec) override {
    if (FGestionnaire) FGestionnaire->SurErreur(AIdentifiantAppel, AMessage, AJournalisationEchec);
  }
  void SurReussite(const TIdentifiantCasAsync& AIdentifiantAppel, const String& ATicketCas,
                   const TBytes& AReponse) override {
    if (FGestionnaire) FGestionnaire->SurReussite(AIdentifiantAppel, ATicketCas, AReponse);
  }

private:
  TGestionnaireLoginServeurCAS* FGestionnaire;  // not counted: it holds this subscriber
};

TRef<IInformationsConnexionProduit> GestionnaireCas_Informations(const TypeDonneesClientLogin& AD) {
  return TRef<IInformationsConnexionProduit>(static_cast<IInformationsConnexionProduitClientLourd*>(
      Nouveau<TInformationsConnexionProduitClientLourd>(AD.GenreClient, AD.ModeDeLogin, AD.GenreBaseDemandee,
                                                        AD.IdentifiantBase)));
}

} // namespace

TGestionnaireLoginServeurCAS::TGestionnaireLoginServeurCAS(
    IInterlocuteur* AInterlocuteur, IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles,
    IGestionBaseUtilisateurs* AGestionBaseUtilisateurs, IGestionEvenementsLogin* AGestionEvenementsLogin,
    ICustomJournal* AJournal, IGestionSessionsUtilisateurs* AGestionSessions,
    IGestionDelegationDAuthentification* AGestionDelegations, IGestionDonneesLogin* AGestionDonneesLogin,
    TypeHorlogeTicks AHorloge)
    : TGestionnaireLoginServeurProtocole(TypeProtocoleLogin::PL_CAS, AGestionCallbacksPasserelles,
                                         AGestionBaseUtilisateurs, AGestionEvenementsLogin, AJournal,
                                         AGestionSessions),
      FAbonne(Nouveau<TAbonneEvenementCas>(this)), FGestionDelegations(AGestionDelegations),
      FGestionDonneesLogin(AGestionDonneesLogin), FInterlocuteur(AInterlocuteur), FHorloge(AHorloge) {}

TGestionnaireLoginServeurCAS::~TGestionnaireLoginServeurCAS() {
  // A validation still running answers nobody.
  static_cast<TAbonneEvenementCas*>(FAbonne.Get())->Detacher();
}

TRef<IDelegationAuthentification> TGestionnaireLoginServeurCAS::DelegationCas(const TGUID& AIdentifiant) {
  TRef<IDelegationAuthentification> d =
      FGestionDelegations ? FGestionDelegations->GetDelegationParId(TypeDelegationClient::dcLourd, AIdentifiant)
                          : TRef<IDelegationAuthentification>();
  if (!d || !Supports<IDelegationAuthentificationCas>(d.Get())) return TRef<IDelegationAuthentification>();
  return d;
}

void TGestionnaireLoginServeurCAS::Valider(const TIdentifiantCasAsync& AIdentifiantAppel,
                                           const TypeLoginOffusque& ATicketCas) {
  TRef<IDelegationAuthentification> d = DelegationCas(AIdentifiantAppel.IdentifiantDelegation);
  if (!d) {
    // Nothing to ask: the client still hears that it failed.
    RepondreErreur(AIdentifiantAppel.Callback.Get(), Res(RS_EchecAuthentificationCas));
    return;
  }
  String chemin = u"/";
  TypeJournalisationEchecCASCP echec;
  Supports<IDelegationAuthentificationCas>(d.Get())->ValiderTicket(chemin, ATicketCas.GetEnClair(), FAbonne.Get(),
                                                                     AIdentifiantAppel, echec);
}

void TGestionnaireLoginServeurCAS::ValiderTicketCas(const TGUID& AIdInterlocuteurLogin,
                                                    const TypeDonneesClientLogin& ADonneesClientLogin,
                                                    const TypeLoginOffusque& ATicketCas,
                                                    const TGUID& AIdentifiantDelegation, ICallbackLoginCas* ACallback) {
  TIdentifiantCasAsync appel;
  appel.IdInterlocuteurLogin = AIdInterlocuteurLogin;
  appel.DonneesClientLogin = ADonneesClientLogin;
  appel.IdentifiantDelegation = AIdentifiantDelegation;
  appel.Callback = TRef<ICallbackLoginCas>(ACallback);
  appel.PourVerification = false;
  Valider(appel, ATicketCas);
}

void TGestionnaireLoginServeurCAS::ValiderTicketCasPourVerification(const TGUID& AIdSession,
                                                                    const TypeDonneesClientLogin& ADonneesClientLogin,
                                                                    const TypeLoginOffusque& ATicketCas,
                                                                    const TGUID& AIdentifiantDelegation,
                                                                    ICallbackLoginCas* ACallback) {
  if (!FGestionSessions || !FGestionSessions->ExisteSession(AIdSession, false)) {
    RepondreErreur(ACallback, Res(RS_EchecAuthentificationCas));
    return;
  }
  TIdentifiantCasAsync appel;
  appel.DonneesClientLogin = ADonneesClientLogin;
  appel.IdentifiantDelegation = AIdentifiantDelegation;
  appel.Callback = TRef<ICallbackLoginCas>(ACallback);
  appel.PourVerification = true;
  appel.IdSession = AIdSession;
  Valider(appel, ATicketCas);
}

void TGestionnaireLoginServeurCAS::RapporterIdentification(const String& ANomCanal, const TGUID& AIdInterlocuteur,
                                                           const TGUID& AIdPasserelle, uint8_t AGenre,
                                                           uint32_t AIdentPublie, const String& AIdentite,
                                                           TypeResultatReponseLogin AResultat) {
  TRef<ICallbackPasserelleLogin> passerelle = GetCallbackPasserelle(AIdPasserelle);
  if (passerelle)
    passerelle->SignalerReponseIdentificationClient(ANomCanal, AIdInterlocuteur, AResultat, AGenre, AIdentPublie,
                                                    AIdentite);
  if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs()) {
    invocateurs->GetInvocateur<TEvenementReponseIdentificationServeur>()->Invocateur()(
        ANomCanal, AIdInterlocuteur, !passerelle, AGenre, AIdentPublie, AIdentite, AResultat);
    invocateurs->GetInvocateur<TEvenementReponseAuthentificationServeur>()->Invocateur()(ANomCanal, AIdInterlocuteur,
                                                                                          !passerelle, AResultat);
  }
  if (passerelle) passerelle->SignalerReponseAuthentificationClient(ANomCanal, AIdInterlocuteur, AResultat);
}

TypeResultatReponseLogin TGestionnaireLoginServeurCAS::VerifierIdentifiantCas(
    const TGUID& AIdInterlocuteurLogin, const TypeDonneesClientLogin& ADonneesClientLogin,
    const TypeLoginOffusque& AIdentifiantCas, const TGUID& AIdParametresDelegation, uint8_t& AGenreUtilisateur,
    uint32_t& AIdentUtilisateur, uint32_t& AIdentUtilisateurAnneePublication) {
  TypeResultatReponseLogin resultat = TypeResultatReponseLogin::RRL_LoginInconnu;
  AGenreUtilisateur = 0;
  AIdentUtilisateur = 0;
  AIdentUtilisateurAnneePublication = 0;
  TRef<IDelegationAuthentification> d = DelegationCas(AIdParametresDelegation);
  if (!d) return resultat;
  const String identifiant = AIdentifiantCas.GetEnClair();
  // The client's word alone proves nothing: only an identifier that a ticket
  // validated here named, for this peer and this delegation.
  if (!ConsommerIdentifiant(AIdInterlocuteurLogin, AIdParametresDelegation, identifiant)) {
    if (TRef<ICustomJournal> journal = d->GetJournal())
      journal->FormatterEtTracer(Res(RS_IdentifiantNonValide_S), {AIdInterlocuteurLogin.EnChaine()});
    return resultat;
  }
  TypeVecteurIdentite vecteur;
  vecteur[u"NameId"] = {identifiant};
  TRef<IInformationsConnexionProduit> informations = GestionnaireCas_Informations(ADonneesClientLogin);
  TRef<IResultatIdentification> identification = d->Identifier(vecteur, informations.Get());
  if (identification && !Supports<IEchecIdentification>(identification.Get())) {
    AGenreUtilisateur = static_cast<uint8_t>(identification->GetGenreUtilisateur());
    AIdentUtilisateur = identification->GetIdentUtilisateurBaseDemandee();
    AIdentUtilisateurAnneePublication = identification->GetIdentUtilisateurBasePubliee();
    resultat = TypeResultatReponseLogin::RRL_LoginOk;
    RapporterIdentification(ADonneesClientLogin.NomCanal, AIdInterlocuteurLogin, ADonneesClientLogin.IdPasserelle,
                            AGenreUtilisateur, AIdentUtilisateurAnneePublication,
                            identification->GetStrIdentiteClient(), resultat);
  }
  return resultat;
}

void TGestionnaireLoginServeurCAS::Repondre(ICallbackLoginCas* ACallback, TypeResultatReponseLogin AResultat,
                                            uint8_t AGenre, uint32_t AIdent, const TBytes& AOpaque,
                                            const TBytes& ASecret) {
  if (!ACallback) return;
  try {
    ACallback->SurReussite(AResultat, AGenre, AIdent, AOpaque, ASecret);
  } catch (const Exception& e) {
    // The client went away: nobody left to tell.
    if (FJournal) FJournal->FormatterEtTracer(Res(RS_TraceEchecReponse_S), {e.Message()});
  }
}

void TGestionnaireLoginServeurCAS::RepondreErreur(ICallbackLoginCas* ACallback, const String& AMessage) {
  if (!ACallback) return;
  try {
    ACallback->SurErreur(AMessage);
  } catch (const Exception& e) {
    if (FJournal) FJournal->FormatterEtTracer(Res(RS_TraceEchecReponse_S), {e.Message()});
  }
}

void TGestionnaireLoginServeurCAS::SurErreur(const TIdentifiantCasAsync& AIdentifiantAppel, const String& AMessage,
                                             const TypeJournalisationEchecCASCP&) {
  RepondreErreur(AIdentifiantAppel.Callback.Get(), AMessage);
}

void TGestionnaireLoginServeurCAS::SurReussite(const TIdentifiantCasAsync& AIdentifiantAppel, const String& ATicketCas,
                                               const TBytes& AReponse) {
  try {
    if (AIdentifiantAppel.PourVerification) {
      Repondre(AIdentifiantAppel.Callback.Get(), Verifier(AIdentifiantAppel, AReponse), 0, 0, TBytes(), TBytes());
      return;
    }
    SurReussiteLogin(AIdentifiantAppel, ATicketCas, AReponse);
  } catch (const Exception& e) {
    if (FJournal) FJournal->Tracer(Format(Res(RS_TraceSurReussite_S), {e.Message()}));
    RepondreErreur(AIdentifiantAppel.Callback.Get(), Res(RS_EchecAuthentificationCas));
  }
}

std::unique_ptr<TResultatAuthentification> TGestionnaireLoginServeurCAS::LireIdentite(
    IDelegationAuthentification* ADelegation, const TIdentifiantCasAsync& AIdentifiantAppel, const TBytes& AReponse,
    const String& ATraceEchec, const String& ATraceVide) {
  TRef<ICustomJournal> journal = ADelegation->GetJournal();
  TProtocoleAuthentification* lecteur = Supports<IDelegationAuthentificationCas>(ADelegation)->GetProtocolePourMethode(
      AIdentifiantAppel.MethodeValidation);
  std::unique_ptr<TResultatAuthentification> a =
      lecteur->RecupererVecteurIdentite(TEncoding::UTF8()->GetString(AReponse), journal.Get());
  if (!a->EstUnSucces()) {
    if (journal) journal->FormatterEtTracer(ATraceEchec, {a->TraceErreur()});
    return nullptr;
  }
  if (!a->VecteurIdentite() || a->VecteurIdentite()->empty()) {
    if (journal) journal->Tracer(ATraceVide);
    return nullptr;
  }
  return a;
}

void TGestionnaireLoginServeurCAS::SurReussiteLogin(const TIdentifiantCasAsync& AIdentifiantAppel,
                                                    const String& ATicketCas, const TBytes& AReponse) {
  ICallbackLoginCas* callback = AIdentifiantAppel.Callback.Get();
  TRef<IDelegationAuthentification> d = DelegationCas(AIdentifiantAppel.IdentifiantDelegation);
  if (!d) {
    RepondreErreur(callback, Res(RS_EchecAuthentificationCas));
    return;
  }
  const std::unique_ptr<TResultatAuthentification> a =
      LireIdentite(d.Get(), AIdentifiantAppel, AReponse, Res(RS_TraceSurReussite_S), Res(RS_TraceVecteurVide));
  if (!a) {
    RepondreErreur(callback, Res(RS_EchecAuthentificationCas));
    return;
  }
  TypeDonneesClientLogin donnees = AIdentifiantAppel.DonneesClientLogin;
  // What the CAS server vouched for, for this peer: the client may present it
  // alone shortly after.
  String nameId;
  if (TrouverValeurUniqueAttribut(*a->VecteurIdentite(), u"NameId", nameId) && !nameId.empty())
    MemoriserIdentifiant(AIdentifiantAppel.IdInterlocuteurLogin, AIdentifiantAppel.IdentifiantDelegation, nameId);

  TRef<IInformationsConnexionProduit> informations = GestionnaireCas_Informations(donnees);
  TRef<IResultatIdentification> identification = d->Identifier(*a->VecteurIdentite(), informations.Get());
  TypeResultatReponseLogin resultat = TypeResultatReponseLogin::RRL_LoginInconnu;
  uint8_t genre = 0;
  uint32_t ident = 0;
  if (identification && !Supports<IEchecIdentification>(identification.Get())) {
    genre = static_cast<uint8_t>(identification->GetGenreUtilisateur());
    ident = identification->GetIdentUtilisateurBaseDemandee();
    resultat = TypeResultatReponseLogin::RRL_LoginOk;
    // The sealed block carries the user the ticket proved: the login that
    // follows is for that user and no other.
    donnees.GenreUtilisateur = genre;
    donnees.IdentUtilisateur = ident;
    donnees.IdentUtilisateurAnneePublication = identification->GetIdentUtilisateurBasePubliee();
    RapporterIdentification(donnees.NomCanal, AIdentifiantAppel.IdInterlocuteurLogin, donnees.IdPasserelle, genre,
                            donnees.IdentUtilisateurAnneePublication, identification->GetStrIdentiteClient(),
                            resultat);
  }
  const TBytes secret = EnvoyerCleCanal(FInterlocuteur.Get(), donnees.IdSource);
  const TBytes secretChiffre = CreerChiffreurAesDepuisMotDePasse(ATicketCas)->Chiffrer(secret);
  const TBytes opaque = FGestionDonneesLogin->SetDonneesClientLogin(donnees);
  Repondre(callback, resultat, genre, ident, opaque, secretChiffre);
}

TypeResultatReponseLogin TGestionnaireLoginServeurCAS::Verifier(const TIdentifiantCasAsync& AIdentifiantAppel,
                                                                 const TBytes& AReponse) {
  TRef<ISessionUtilisateur> session =
      FGestionSessions ? FGestionSessions->GetSession(AIdentifiantAppel.IdSession) : TRef<ISessionUtilisateur>();
  if (!session || !session->GetQui()) return TypeResultatReponseLogin::RRL_LoginInconnu;
  TRef<IDelegationAuthentification> d = DelegationCas(AIdentifiantAppel.IdentifiantDelegation);
  if (!d) return TypeResultatReponseLogin::RRL_LoginInconnu;
  const std::unique_ptr<TResultatAuthentification> a = LireIdentite(
      d.Get(), AIdentifiantAppel, AReponse, Res(RS_TraceVerification_S), Res(RS_TraceVerificationVecteurVide));
  if (!a) return TypeResultatReponseLogin::RRL_ErreurCas;
  TRef<IInformationsConnexionProduit> informations = GestionnaireCas_Informations(AIdentifiantAppel.DonneesClientLogin);
  TRef<IResultatIdentification> identification = d->Identifier(*a->VecteurIdentite(), informations.Get());
  if (identification && !Supports<IEchecIdentification>(identification.Get()) &&
      static_cast<uint8_t>(identification->GetGenreUtilisateur()) == session->GetQui()->GetGenre() &&
      identification->GetIdentUtilisateurBaseDemandee() == session->GetQui()->GetIdent())
    return TypeResultatReponseLogin::RRL_LoginOk;
  return TypeResultatReponseLogin::RRL_LoginInconnu;
}

void TGestionnaireLoginServeurCAS::MemoriserIdentifiant(const TGUID& AIdInterlocuteur, const TGUID& AIdDelegation,
                                                        const String& AIdentifiant) {
  std::lock_guard<std::mutex> verrou(FVerrouIdentifiants);
  const int64_t maintenant = FHorloge();
  while (!FIdentifiantsValides.empty() &&
         (FIdentifiantsValides.front().Expiration <= maintenant ||
          FIdentifiantsValides.size() >= MaxIdentifiantsValides))
    FIdentifiantsValides.pop_front();
  FIdentifiantsValides.push_back({AIdInterlocuteur, AIdDelegation, AIdentifiant, maintenant + DureeIdentifiantValideMs});
}

bool TGestionnaireLoginServeurCAS::ConsommerIdentifiant(const TGUID& AIdInterlocuteur, const TGUID& AIdDelegation,
                                                        const String& AIdentifiant) {
  std::lock_guard<std::mutex> verrou(FVerrouIdentifiants);
  const int64_t maintenant = FHorloge();
  for (auto it = FIdentifiantsValides.begin(); it != FIdentifiantsValides.end(); ++it) {
    if (it->IdInterlocuteur == AIdInterlocuteur && it->IdDelegation == AIdDelegation &&
        it->Identifiant == AIdentifiant) {
      const bool valide = it->Expiration > maintenant;
      FIdentifiantsValides.erase(it);
      return valide;
    }
  }
  return false;
}

} // namespace Quorlin
