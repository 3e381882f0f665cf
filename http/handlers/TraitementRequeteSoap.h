// The handler of every SOAP call to the administration services: works out
// the action, lets the gate refuse the call, optionally checks the request
// and the answer against the services' schema, hands the envelope to the
// dispatcher and writes its answer.  A fault, the dispatcher's or the
// handler's own, is answered with HTTP 500.
//
// The gate refuses by default: an operation runs only when the session that
// the request names in "X-IdSessionAdministrateur" (made current by the
// site's processing context) holds the right of the operation's policy, or
// when the policy lets anyone call it.  A call never runs in the
// controller's own session: without the request's session, the operation
// runs in none.  A policy's condition (the caller's address, a kind of
// administrator) is asked last, with or without a session.
#pragma once

#include "http/server/AiguilleurHttp.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/xml/DomXml.h"

#include <mutex>
#include <string>

namespace Quorlin {

class TInvocateurSoap;
class TStream;
struct ICustomJournal;
struct IGestionSessionCourante;
struct IGestionSessionsUtilisateurs;
struct ISessionUtilisateur;

QL_RESSOURCE(TraitementRequeteSoap, RS_DocumentWsdlInvalide, u"Document WSDL invalide.")
QL_RESSOURCE(TraitementRequeteSoap, TraitementRequeteSoap_RS_SchemaXmlInvalide, u"Schéma XML invalide.")
QL_RESSOURCE(TraitementRequeteSoap, RS_ActionNonSpecifiee,
             u"Le paramètre \"action\" de l'attribut \"Content-Type\" n'est pas spécifié (Il correspond à soapAction "
             u"dans le document WSDL).")
QL_RESSOURCE(TraitementRequeteSoap, RS_EchangeNonConforme_DS,
             u"L'échange n'est pas conforme au schéma XML : %1:s")
QL_RESSOURCE(TraitementRequeteSoap, RS_EchangeNonConforme, u"L'échange n'est pas conforme au schéma XML.")
// A call in a session that ended: the fault the consoles recognise, with
// what ended it.
inline constexpr char16_t NomFauteSessionTerminee[] = u"RESessionTerminee";
QL_RESSOURCE(TraitementRequeteSoap, RS_SessionInconnue, u"le contrôleur a redémarré depuis votre connexion")

class TTraitementRequeteSoap : public TTraitementRequeteHttp {
  QL_CLASSE(TTraitementRequeteSoap, TTraitementRequeteHttp)
public:
  // AWsdl: the global WSDL (its "_EspaceDeNoms_" read as ANamespace, so
  // that the services' elements are checked against their own schema).
  // AInvocateur (not owned) must outlive the handler.  ASessionCourante
  // holds the request's session; without it only anonymous operations run.
  // "Document WSDL invalide." or "Schéma XML invalide." on a bad WSDL.
  TTraitementRequeteSoap(TStream& AWsdl, const String& ANamespace, const TInvocateurSoap* AInvocateur,
                         IGestionSessionCourante* ASessionCourante);

  // The schemas of the WSDL's one schema and of the SOAP envelopes.
  static TSchemasXml ConstruireSchemas(const TDocumentXml& AWsdl);
  // Raises "L'échange n'est pas conforme au schéma XML…".  The schemas are
  // built at the first check (only a debugging option asks for checks).
  void ValiderSchema(const uint8_t* AOctets, size_t ATaille);

  // Over plain HTTP, calls are only served to the loopback and to trusted
  // proxies unless this is set.
  void SetAutoriserHttpNonChiffre(bool AAutoriser) { FAutoriserHttpNonChiffre = AAutoriser; }

  // The fault the handler writes itself (SOAP 1.2).
  static std::string FauteTraitement(StringView AMessage);

  // The body an operation open to anyone (or an action no operation has)
  // may post: its arguments are a few short texts.
  static constexpr int64_t TailleMaxPostAnonyme = 65536;
  int64_t GetTailleMaxPostRequete(TEchangeConnexionHttp* AEchange) override;
  // A body longer than what comes with the head is read (and checked
  // against the schema when the option asks it) on a worker of the server,
  // for a call the gate may let through: an operation open to anyone, an
  // unknown action, or a request that names a session.  The call itself
  // still runs at its step, after the gate.
  std::unique_ptr<TPreparationCorpsHttp> PreparerCorps(TEchangeConnexionHttp* AEchange) override;
  // Where the XML parser's words go when a caller without a session is
  // given the system's own text instead: the site's exceptions journal, not
  // counted (the site keeps it longer than its handlers).
  void SetJournalExceptions(ICustomJournal* AJournal) { FJournalExceptions = AJournal; }
  // Where the reasons of the ended sessions are asked: a call naming a
  // session that is no longer open is answered RESessionTerminee with the
  // reason (without it, or for an identifier no closing of this run named,
  // a restart of the controller).
  void SetGestionSessions(IGestionSessionsUtilisateurs* ASessions);

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;
  // The gate: raises "Droits insuffisants" when the call may not run, and
  // RESessionTerminee when it names a session that ended.
  virtual void AvantTraitementAction(TEchangeConnexionHttp* AEchange, const String& AAction);
  // The session the request names, when it is the current one; nil otherwise.
  TRef<ISessionUtilisateur> SessionDeLaRequete(TEchangeConnexionHttp* AEchange);

private:
  class TPreparationAppelSoap;

  bool TransportAutorise(TEchangeConnexionHttp* AEchange) const;
  // The action of the Content-Type, else of the SOAPAction header.
  static String ActionDeLaRequete(TEchangeConnexionHttp* AEchange);
  // The parser's text, or the validator's, on an exchange: nothing when the
  // exchange is valid.
  String ErreurSchema(const uint8_t* AOctets, size_t ATaille, int32_t& ACode);
  // The schema's verdict on an exchange (ErreurSchema's), raised as the
  // caller may read it.
  void VerifierSchema(TEchangeConnexionHttp* AEchange, bool AAvecSession, const String& AErreur, int32_t ACode);
  // The parser's words, kept from the caller, go to the trace record and
  // to the exceptions journal.
  void JournaliserTexteAnalyseur(TEchangeConnexionHttp* AEchange, const String& ATexte);

  const TInvocateurSoap* FInvocateur;
  // The WSDL's text, its namespace filled in: checked when the handler is
  // made, read into a document only to build the schemas.
  std::string FTexteWsdl;
  std::once_flag FSchemasConstruits;
  TSchemasXml FSchemas;
  TRef<IGestionSessionCourante> FSessionCourante;
  bool FAutoriserHttpNonChiffre = false;
  ICustomJournal* FJournalExceptions = nullptr;
  TRef<IGestionSessionsUtilisateurs> FSessions;
};

} // namespace Quorlin
