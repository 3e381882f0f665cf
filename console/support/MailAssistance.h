// One request to the support-contact service and its attachments, and the
// client that uploads the attachments in chunks, posts the request and turns
// the service's answers into a result.
#pragma once

#include "foundation/I_Resultat.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Flux.h"
#include "serialisation/Resultat.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace Quorlin {

struct IAttente;
struct IProgression;
struct ISessionsClientsHttp;
class TClientHttp;

QL_RESSOURCE(MailAssistance, RS_EnvoiDemandeEnCours, u"Envoi de votre demande en cours")
QL_RESSOURCE(MailAssistance, RS_DemandeEnvoyee, u"Votre demande a été envoyée avec succès.")
QL_RESSOURCE(MailAssistance, RS_DemandeNonEnvoyee, u"Votre demande n'a pas pu être envoyée.")
QL_RESSOURCE(MailAssistance, RS_ConnexionBaseAssistance,
             u"Impossible de se connecter à la base de données assistance")
QL_RESSOURCE(MailAssistance, RS_EnvoiAdresseImpossible_S, u"Impossible d'envoyer le courrier à l'adresse %0:s")
QL_RESSOURCE(MailAssistance, RS_PieceJointeNonEnvoyee, u"La pièce jointe suivante n'a pas été envoyée :")
QL_RESSOURCE(MailAssistance, RS_PiecesJointesNonEnvoyees, u"Les pièces jointes suivantes n'ont pas été envoyées :")
QL_RESSOURCE(MailAssistance, RS_ServiceAssistanceNonConfigure,
             u"Le service d'assistance n'est pas configuré.")
QL_RESSOURCE(MailAssistance, RS_ReponseServiceIllisible_S,
             u"Réponse illisible du service d'assistance (statut HTTP %s).")
QL_RESSOURCE(MailAssistance, RS_StatutServiceInattendu_D,
             u"Réponse inattendue du service d'assistance (Statut = %d).")
QL_RESSOURCE(MailAssistance, RS_PieceJointeTropGrande_S, u"La pièce jointe %s dépasse 2 Go.")

// Line ends of the service's headers and of the request's texts.
inline const String FinLigneAssistance = u"\r\n";

// Chunks of an upload.
inline constexpr int32_t TailleBlocEnvoiAssistance = 0x40000;

class TPieceJointeAssistance {
public:
  // The name is the file's name without its folder.
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecChemin(const String& ACheminFichier);
  // Takes the stream.
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecFlux(const String& ANom,
                                                                          std::unique_ptr<TStream> AFlux);

  const String& NomFichier() const { return FNomFichier; }
  const String& Identifiant() const { return FIdentifiant; }
  void SetIdentifiant(const String& AIdentifiant) { FIdentifiant = AIdentifiant; }
  void SetNomFichier(const String& ANom) { FNomFichier = ANom; }
  const String& CheminFichier() const { return FCheminFichier; }
  // At position 0; a file attachment opens its file (writers denied) when
  // no stream is held.
  TStream& GetFluxFichier();
  // Nil without identifier.
  std::unique_ptr<nlohmann::ordered_json> JSONValue() const;
  int64_t Taille();
  // A file attachment reopens its file on the next GetFluxFichier.
  void LibererFlux() { FFluxFichier.reset(); }

private:
  TPieceJointeAssistance() = default;
  String FNomFichier;
  String FIdentifiant;
  String FCheminFichier;
  std::unique_ptr<TStream> FFluxFichier;
};

class TMailAssistance {
public:
  using TypeListePJ = std::vector<std::pair<String, std::unique_ptr<TPieceJointeAssistance>>>;

  String Sujet;
  String Produit;
  String ClientId;
  String Expediteur;
  String Destinataire;
  String Description;

  // An attachment whose name is already there is discarded.
  void AjouterFichier(const String& ACheminFichier);
  // The whole of AStream, from its start, is copied; the caller keeps it.
  void AjouterFlux(const String& ANom, TStream& AStream);
  // In the order they were added.
  TypeListePJ& ListePJ() { return FListePJ; }
  int64_t TailleTotale() const { return FTailleTotale; }
  nlohmann::ordered_json JSONValue() const;

private:
  void Ajouter(std::unique_ptr<TPieceJointeAssistance> APieceJointe);
  int64_t FTailleTotale = 0;
  TypeListePJ FListePJ;
};

// The outcome of one sending: the text shown to the user and the
// attachments that did not go, each as a tab, its name, " : " and why.
class TResultatContactAssistance : public TResultat {
  QL_OBJET_SERIALISABLE(TResultatContactAssistance, TResultat)
public:
  using TResultat::TResultat;
  String GetMessage() override;
  bool EstErreur() override { return FEchec; }

  void SetEchec(bool AEchec) { FEchec = AEchec; }
  void SetTexte(const String& ATexte) { FTexte = ATexte; }
  void AjouterErreurPieceJointe(const String& ANom, const String& ARaison);
  const std::set<String>& PiecesJointesEnErreur() const { return FPiecesJointesEnErreur; }

private:
  bool FEchec = false;
  String FTexte;
  std::set<String> FPiecesJointesEnErreur;
};

class TGestionContactAssistance {
public:
  // AUrl: the service's base, ending with "/"; '' takes the configured
  // default address (the developer test address replaces both when on).
  TGestionContactAssistance(ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente, const String& AUrl);
  ~TGestionContactAssistance();
  TGestionContactAssistance(const TGestionContactAssistance&) = delete;
  TGestionContactAssistance& operator=(const TGestionContactAssistance&) = delete;

  const String& Url() const { return FUrl; }
  void SetProgression(IProgression* AProgression);
  // Uploads every attachment (each to its last chunk), then posts the
  // request; never raises.
  TRef<IResultat> EnvoyerAttente(TMailAssistance& AMail);

  // What one answer means (also what the fuzz target feeds).
  struct TypeReponse {
    String Statut;
    String Cookie;
    TBytes Corps;
  };
  // The chunk's answer: on 206 the cookie (name=value only) is kept; else
  // the completion JSON names the attachment or gives an error line.
  void TraiterReponseBloc(TPieceJointeAssistance& APieceJointe, const TypeReponse& AReponse);
  // The request's answer: raises with the text of a refusal.
  static void TraiterReponseMail(const TypeReponse& AReponse);
  const String& Cookie() const { return FCookie; }
  // A result to fill outside EnvoyerAttente (the fuzz target's).
  void NouveauResultat();

private:
  TypeReponse Executer(const String& AMethode, const String& AChemin, std::span<const uint8_t> ACorps,
                       const String& AEntetes);
  void EnvoyerPieceJointe(TPieceJointeAssistance& APieceJointe);
  String EnteteCookie() const;

  TRef<ISessionsClientsHttp> FSessionsHttp;
  TRef<IAttente> FAttente;
  String FUrl;
  String FCleApi;
  std::unique_ptr<TClientHttp> FClientHttp;
  String FCookie;
  TRef<TResultatContactAssistance> FResultat;
  TRef<IProgression> FProgression;
};

} // namespace Quorlin
