/*
 * Answers one SOAP call over HTTP. PreparerCorps may give a worker the reading of the body and its
 * check against the schema; TraiterRequete then decides, in order, on transport, action, rights
 * and schema, has the dispatcher run the operation and writes the reply. Rights are checked in
 * TraiterRequete whether or not a worker prepared the call. The action is found once and kept on
 * the exchange, so the size limit, the preparation and the call agree on it. The WSDL text taken
 * at construction yields the schema set, built at the first check and shared by later ones.
 */
#include "http/handlers/TraitementRequeteSoap.h"

#include "communication/AdressesIp.h"
#include "foundation/OptionsLibrairies.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "http/handlers/RessourcesSoap.h"
#include "http/server/EchangeServeurHttp.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Flux.h"
#include "platform/soap/InvocateurSoap.h"
#include "platform/xml/ParcoursXml.h"
#include "platform/xml/ValidationSchemasXml.h"
#include "sessions/session/ImpersonnalisationUtilisateur.h"
#include "platform/xml/EchappementXml.h"
#include "operations/journals/BornesJournaux.h"
#include "operations/journals/I_CustomJournal.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Quorlin {

namespace {

TDocumentXml TraitementSoapChargerSchema(StringView ANom) {
  try {
    TResourceStream flux(ANom, u"RCDATA");
    // The W3C schema of the xml: namespace carries a DOCTYPE.
    return TDocumentXml::DepuisOctets(flux.Memory(), static_cast<size_t>(flux.GetSize()), TypeDtdXml::dtdInterne);
  } catch (const Exception&) {
    throw Exception(Res(TraitementRequeteSoap_RS_SchemaXmlInvalide));
  }
}

// The current session, put aside for the time of a call made without the
// request's own session, and brought back afterwards.
class TGardeSessionAppelSoap {
public:
  // With AMettreDeCote false, or no session manager, the pointer stays null and the guard does
  // nothing at either end. The manager is not owned and must outlive the guard.
  TGardeSessionAppelSoap(IGestionSessionCourante* ASessionCourante, bool AMettreDeCote)
      : FSessionCourante(AMettreDeCote ? ASessionCourante : nullptr) {
    if (!FSessionCourante) return;
    // The reference is taken before the current session is cleared, so the session stays alive
    // while it is put aside.
    FSauvee = FSessionCourante->GetSessionCourante();
    FSessionCourante->SetSessionCourante(nullptr);
  }
  // Also runs when the operation raises, so the session comes back on every way out of the block.
  ~TGardeSessionAppelSoap() {
    if (FSessionCourante) FSessionCourante->SetSessionCourante(FSauvee.Get());
  }
  // A copy would restore the session a second time.
  TGardeSessionAppelSoap(const TGardeSessionAppelSoap&) = delete;
  TGardeSessionAppelSoap& operator=(const TGardeSessionAppelSoap&) = delete;

private:
  IGestionSessionCourante* FSessionCourante;
  TRef<ISessionUtilisateur> FSauvee;
};

// The caller as the operations see it.
TAppelantSoap AppelantRequeteSoap(TEchangeConnexionHttp* AEchange, ISessionUtilisateur* ASession) {
  return TAppelantSoap{ASession, AEchange->GetAdresseIP(), AEchange->AdresseClient()};
}

// The WSDL's one schema; "Document WSDL invalide." when it has none or several.
TNoeudXml SchemaDuWsdl(const TDocumentXml& AWsdl) {
  // These prefixes belong to the query alone: elements match by namespace, whatever prefixes the
  // WSDL itself uses.
  TContexteXPath xpath;
  xpath.DeclarerNamespace(u"wsdl", u"http://schemas.xmlsoap.org/wsdl/");
  xpath.DeclarerNamespace(u"xsd", u"http://www.w3.org/2001/XMLSchema");
  const TListeNoeudsXml schemas = xpath.Selectionner(AWsdl, u"/wsdl:definitions/wsdl:types/xsd:schema");
  if (schemas.size() != 1) throw Exception(Res(RS_DocumentWsdlInvalide));
  return schemas.front();
}

} // namespace

TTraitementRequeteSoap::TTraitementRequeteSoap(TStream& AWsdl, const String& ANamespace,
                                               const TInvocateurSoap* AInvocateur,
                                               IGestionSessionCourante* ASessionCourante)
    : FInvocateur(AInvocateur), FSessionCourante(ASessionCourante) {
  InscrireRessourcesSoap();
  std::string& texte = FTexteWsdl;
  int schemas = 0;
  try {
    // Rewound, so the whole text is read wherever the caller left the stream. The text is copied
    // and the stream is not needed afterwards.
    AWsdl.SetPosition(0);
    texte.resize(static_cast<size_t>(AWsdl.GetSize()));
    AWsdl.ReadBuffer(texte.data(), static_cast<int64_t>(texte.size()));
    const std::string ns = U8(ANamespace);
    // 14 is the length of the marker. The search resumes after the inserted text: with a marker at
    // 100 and a namespace of 20 bytes, it goes on from 120, so a namespace that itself contained
    // the marker could not loop for ever.
    for (size_t p = texte.find("_EspaceDeNoms_"); p != std::string::npos; p = texte.find("_EspaceDeNoms_", p + ns.size()))
      texte.replace(p, 14, ns);
    // The same verdict as reading the document and selecting its schemas,
    // without making the document: the elements on the schemas' path are
    // followed as they open.
    bool chemin[3] = {false, false, false};
    // chemin[d - 1] tells whether the element last opened at depth d lies on the path
    // definitions/types/schema. After definitions, a documentation element at depth 2 sets
    // chemin[1] to false and a schema inside it is not counted; a types element then sets it to
    // true and its schema counts.
    ParcourirElementsXml(reinterpret_cast<const uint8_t*>(texte.data()), texte.size(), TypeDtdXml::dtdRefusee,
                         [&](int AProfondeur, std::string_view AUri, std::string_view ANom) {
                           if (AProfondeur > 3) return;
                           static constexpr std::string_view wsdl = "http://schemas.xmlsoap.org/wsdl/";
                           static constexpr std::string_view xsd = "http://www.w3.org/2001/XMLSchema";
                           // Depth 1 has no parent; testing it first keeps the index from going
                           // below zero.
                           const bool parent = AProfondeur == 1 || chemin[AProfondeur - 2];
                           bool dessus = false;
                           if (AProfondeur == 1) dessus = AUri == wsdl && ANom == "definitions";
                           else if (AProfondeur == 2) dessus = parent && AUri == wsdl && ANom == "types";
                           else dessus = parent && AUri == xsd && ANom == "schema";
                           chemin[AProfondeur - 1] = dessus;
                           if (AProfondeur == 3 && dessus) ++schemas;
                         });
  } catch (const Exception&) {
    throw Exception(Res(RS_DocumentWsdlInvalide));
  }
  // Outside the try block, but with the same message: callers cannot tell a text that does not
  // parse from one with no schema or with two.
  if (schemas != 1) throw Exception(Res(RS_DocumentWsdlInvalide));
}

TSchemasXml TTraitementRequeteSoap::ConstruireSchemas(const TDocumentXml& AWsdl) {
  TDocumentXml services = TDocumentXml::Nouveau();
  services.DefinirDeclaration(u"1.0", u"UTF-8");
  TNoeudXml clone = services.AjouterFils(services.Importer(SchemaDuWsdl(AWsdl), true));
  // The copied schema has left its wsdl:definitions parent, so tns: is declared on the schema
  // itself, bound to its own target namespace.
  clone.AffecterAttribut(u"xmlns:tns", clone.Attribut(u"targetNamespace"));
  // Read again, so that the declaration just added binds the tns: names.
  services = TDocumentXml::DepuisOctets(services.EnOctets());

  InscrireRessourcesSoap();
  TSchemasXml resultat;
  for (StringView nom : {u"SCHEMA_XML", u"SCHEMA_SOAP11", u"SCHEMA_SOAP12"}) {
    const TDocumentXml d = TraitementSoapChargerSchema(nom);
    if (!d.Racine()) throw Exception(Res(TraitementRequeteSoap_RS_SchemaXmlInvalide));
    resultat.Ajouter(d.Racine().Attribut(u"targetNamespace"), d);
  }
  resultat.Ajouter(services.Racine().Attribut(u"targetNamespace"), services);
  return resultat;
}

// Returns "" when the envelope conforms. A text that does not parse comes back as the parser's
// message with ACode at 0, not as an exception. Workers and the request step both call this, and
// call_once makes a second caller wait until the schema set is complete.
String TTraitementRequeteSoap::ErreurSchema(const uint8_t* AOctets, size_t ATaille, int32_t& ACode) {
  // A failed build raises here and is tried again at the next check.
  std::call_once(FSchemasConstruits, [this] {
    FSchemas = ConstruireSchemas(
        TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(FTexteWsdl.data()), FTexteWsdl.size()));
  });
  ACode = 0;
  try {
    TDocumentXml document = TDocumentXml::DepuisOctets(AOctets, ATaille);
    document.SetSchemas(FSchemas);
    return ValiderSchemasXml(document, ACode);
  } catch (const EDomXml& e) {
    return e.Message();
  }
}

// Raises the verdict in full whoever the caller is, whereas VerifierSchema withholds it from a
// caller without a session.
void TTraitementRequeteSoap::ValiderSchema(const uint8_t* AOctets, size_t ATaille) {
  int32_t code = 0;
  const String erreur = ErreurSchema(AOctets, ATaille, code);
  if (!erreur.empty()) throw Exception(Res(RS_EchangeNonConforme_DS), {static_cast<uint32_t>(code), erreur});
}

void TTraitementRequeteSoap::VerifierSchema(TEchangeConnexionHttp* AEchange, bool AAvecSession,
                                            const String& AErreur, int32_t ACode) {
  if (AErreur.empty()) return;
  if (AAvecSession) throw Exception(Res(RS_EchangeNonConforme_DS), {static_cast<uint32_t>(ACode), AErreur});
  // Journaled before raising, as the exception that follows no longer carries the detail.
  JournaliserTexteAnalyseur(AEchange, AErreur);
  throw Exception(Res(RS_EchangeNonConforme));
}

// What a worker reads of a call before its step: the schema's verdict on
// the envelope when the option asked for it at the header step, and the
// call as the dispatcher reads it.
class TTraitementRequeteSoap::TPreparationAppelSoap : public TPreparationCorpsHttp {
public:
  // The handler is not owned and must outlive the preparation.
  TPreparationAppelSoap(TTraitementRequeteSoap* ATraitement, String AAction, bool AValider)
      : FTraitement(ATraitement), FAction(std::move(AAction)), FValider(AValider) {}

  void Preparer(const TRequeteHttpBrute& ARequete) override {
    const TBytes& corps = ARequete.Corps;
    if (FValider) FErreurSchema = FTraitement->ErreurSchema(corps.data(), corps.size(), FCodeSchema);
    FAppel = FTraitement->FInvocateur->Lire(FAction, corps.data(), corps.size());
    // Set last: if the check or the reading raises, Prete stays false and TraiterRequete reads the
    // body itself.
    FPrete = true;
  }

  // Whether the worker read the call (of that action).
  bool Prete(const String& AAction) const { return FPrete && AAction == FAction; }
  // Whether the schema's verdict is there.
  bool SchemaVerifie() const { return FValider; }
  const String& ErreurSchema() const { return FErreurSchema; }
  int32_t CodeSchema() const { return FCodeSchema; }
  // Refers into this object, so the preparation must live until the call has run.
  TAppelSoapLu& Appel() { return FAppel; }

private:
  TTraitementRequeteSoap* FTraitement;
  String FAction;
  bool FValider;
  bool FPrete = false;
  String FErreurSchema;
  int32_t FCodeSchema = 0;
  TAppelSoapLu FAppel;
};

void TTraitementRequeteSoap::JournaliserTexteAnalyseur(TEchangeConnexionHttp* AEchange, const String& ATexte) {
  const String court = TexteExterieurJournalBrut(ATexte);
  // The first error noted for the exchange stays; a later one does not replace it. This happens
  // even without an exceptions journal.
  if (AEchange->GetSuivi()->Erreur.empty()) AEchange->GetSuivi()->Erreur = court;
  if (!FJournalExceptions) return;
  nlohmann::ordered_json objet;
  objet["message"] = "TraiterRequeteSoap";
  objet["classException"] = "EDomXml";
  objet["messageException"] = U8(court);
  // A journal that cannot be written must not change the answer to the call.
  try {
    FJournalExceptions->TracerJSON(objet);
  } catch (...) {
  }
}

// The full limit goes only to a known operation that needs a right. An anonymous, unknown or
// missing action gets the smaller of the two limits, so a handler set below TailleMaxPostAnonyme
// keeps its own.
int64_t TTraitementRequeteSoap::GetTailleMaxPostRequete(TEchangeConnexionHttp* AEchange) {
  const int64_t max = GetTailleMaxPost();
  const TOperationSoap* operation = FInvocateur->TrouverOperation(ActionDeLaRequete(AEchange));
  if (operation && !operation->Acces.Anonyme) return max;
  return std::min(max, TailleMaxPostAnonyme);
}

// Null means that no worker takes part, not that the call is refused: TraiterRequete then reads
// the body and gives the answer itself.
std::unique_ptr<TPreparationCorpsHttp> TTraitementRequeteSoap::PreparerCorps(TEchangeConnexionHttp* AEchange) {
  try {
    if (!AccesAutorise(AEchange) || !TransportAutorise(AEchange)) return nullptr;
  } catch (const Exception&) {
    // An address that does not read is answered at the step.
    return nullptr;
  }
  String action = ActionDeLaRequete(AEchange);
  if (action.empty()) return nullptr;
  // Without a session the gate refuses the others unread: no work for them.
  if (const TOperationSoap* operation = FInvocateur->TrouverOperation(action);
      operation && !operation->Acces.Anonyme) {
    // Only the form of the identifier is tested here, enough to spare useless work;
    // SessionDeLaRequete compares it with the session later.
    TGUID id;
    if (!FSessionCourante ||
        !LireIdSessionAdministrateur(AEchange->GetEnteteInconnu(NomEnteteIdSessionAdministrateur), id) || id.EstVide())
      return nullptr;
  }
  // The option's value is fixed in the preparation, so TraiterRequete can tell whether a verdict
  // exists even if the option changed in between.
  return std::make_unique<TPreparationAppelSoap>(this, std::move(action), OptionsLibrairies.ServiceWeb.ValiderRequetes);
}

String TTraitementRequeteSoap::ActionDeLaRequete(TEchangeConnexionHttp* AEchange) {
  // Read once: the size limit, the preparation and the call each ask.
  if (AEchange->ActionLue) return *AEchange->ActionLue;
  const String& typeContenu = AEchange->GetEnteteRequete(HttpHeaderContentType);
  // Trimmed as Trim does, without a copy.
  StringView t = typeContenu;
  while (!t.empty() && t.front() <= u' ') t.remove_prefix(1);
  while (!t.empty() && t.back() <= u' ') t.remove_suffix(1);
  // SOAP 1.2 carries the action as a parameter of Content-Type and SOAP 1.1 in the SOAPAction
  // header. Content-Type wins when both name one.
  String action = ActionDeTypeContenu(t);
  if (action.empty()) action = ActionDeSoapAction(AEchange->GetEnteteInconnu(u"SOAPAction"));
  // An empty result is kept too, so a request without an action is not searched again.
  AEchange->ActionLue = action;
  return action;
}

std::string TTraitementRequeteSoap::FauteTraitement(StringView AMessage) {
  // Escaped because the message may hold markup characters: "a < b" must stand as "a &lt; b" for
  // the fault to parse.
  const std::string message = EchapperXml(U8(AMessage));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">\r\n"
         "  <env:Body>\r\n"
         "    <env:Fault>\r\n"
         "      <env:Code>\r\n"
         "        <env:Value>env:Receiver</env:Value>\r\n"
         "      </env:Code>\r\n"
         "      <env:Reason>\r\n"
         "        <env:Text xml:lang=\"fr\">" +
         message +
         "</env:Text>\r\n"
         "      </env:Reason>\r\n"
         "    </env:Fault>\r\n"
         "  </env:Body>\r\n"
         "</env:Envelope>\r\n";
}

// Without the option, a plain HTTP call passes only from a loopback peer or from a proxy that
// PairEstProxyDeConfiance accepts. An empty peer address does not count as loopback.
bool TTraitementRequeteSoap::TransportAutorise(TEchangeConnexionHttp* AEchange) const {
  if (FAutoriserHttpNonChiffre || AEchange->EstHttps()) return true;
  const TBytes& pair = AEchange->AdressePair();
  return (!pair.empty() && EstAdresseIpBoucleLocale(pair)) || AEchange->PairEstProxyDeConfiance();
}

TRef<ISessionUtilisateur> TTraitementRequeteSoap::SessionDeLaRequete(TEchangeConnexionHttp* AEchange) {
  TGUID id;
  // A missing or unreadable header gives null and not an error: the call goes on as one without a
  // session.
  if (!FSessionCourante || !LireIdSessionAdministrateur(AEchange->GetEnteteInconnu(NomEnteteIdSessionAdministrateur), id))
    return nullptr;
  TRef<ISessionUtilisateur> session = FSessionCourante->GetSessionCourante();
  // The header never selects a session by lookup; it must name the session that is already
  // current, and that one must still be valid.
  if (!session || session->GetIdSession() != id || !session->EstValide()) return nullptr;
  return session;
}

void TTraitementRequeteSoap::AvantTraitementAction(TEchangeConnexionHttp* AEchange, const String& AAction) {
  const TOperationSoap* operation = FInvocateur->TrouverOperation(AAction);
  // An unknown action is answered by the dispatcher; nothing runs.
  if (!operation) return;
  TRef<ISessionUtilisateur> session = SessionDeLaRequete(AEchange);
  // The right comes first, then the condition. An anonymous operation skips the right but still
  // meets its condition, which may then receive a null session.
  if (!operation->Acces.Anonyme) {
    TRef<IInterface> droit;
    if (!session || !session->TryGetExtension(operation->Acces.Droit, droit) || !droit) LeverDroitsInsuffisants();
  }
  if (operation->Acces.Condition && !operation->Acces.Condition(AppelantRequeteSoap(AEchange, session.Get())))
    LeverDroitsInsuffisants();
}

void TTraitementRequeteSoap::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  // Answered as an address that does not exist, before any SOAP processing, so no fault envelope
  // is written.
  if (!TransportAutorise(AEchange)) {
    AEchange->Introuvable();
    return;
  }
  // What a worker read of the body, taken from the exchange: the call runs
  // here, with the checks in their order.
  std::unique_ptr<TPreparationCorpsHttp> travail = std::move(AEchange->PreparationCorps);
  // Null when no worker took part, which leads to the same path as a preparation that is not
  // ready.
  auto* preparation = dynamic_cast<TPreparationAppelSoap*>(travail.get());
  std::string reponse;
  bool faute = true;
  TypeVersionSoap version = TypeVersionSoap::vs12;
  try {
    const String action = ActionDeLaRequete(AEchange);
    if (action.empty()) throw Exception(Res(RS_ActionNonSpecifiee));
    if (preparation && !preparation->Prete(action)) preparation = nullptr;
    // Comes before the body and any prepared verdict are used, so a caller without the right gets
    // the refusal and not a schema error.
    AvantTraitementAction(AEchange, action);
    const TBytes& requete = AEchange->GetCorps();
    TRef<ISessionUtilisateur> session = SessionDeLaRequete(AEchange);
    // The XML parser's own words reach only a caller with a session; the
    // others read the system's text, the journal keeps the parser's.
    if (OptionsLibrairies.ServiceWeb.ValiderRequetes) {
      if (preparation && preparation->SchemaVerifie()) {
        VerifierSchema(AEchange, bool(session), preparation->ErreurSchema(), preparation->CodeSchema());
      } else {
        int32_t code = 0;
        const String erreur = ErreurSchema(requete.data(), requete.size(), code);
        VerifierSchema(AEchange, bool(session), erreur, code);
      }
    }
    TReponseSoap r;
    {
      // Without a matching session in the request, the operation must not run under whichever
      // session is current. The block ends the guard as soon as the call is done.
      TGardeSessionAppelSoap garde(FSessionCourante.Get(), !session);
      const TAppelantSoap appelant = AppelantRequeteSoap(AEchange, session.Get());
      if (preparation) {
        r = FInvocateur->Executer(preparation->Appel(), &appelant);
      } else {
        r = FInvocateur->Executer(FInvocateur->Lire(action, requete.data(), requete.size()), &appelant);
      }
    }
    // The prepared call is no longer needed once executed, so it is freed before the reply is
    // checked and copied.
    travail.reset();
    if (!r.TexteAnalyseur.empty()) JournaliserTexteAnalyseur(AEchange, r.TexteAnalyseur);
    // The operation has already run here: a reply that fails the check becomes a fault, but what
    // the operation did stays done.
    if (OptionsLibrairies.ServiceWeb.ValiderReponses) {
      int32_t code = 0;
      const String erreur =
          ErreurSchema(reinterpret_cast<const uint8_t*>(r.Corps.data()), r.Corps.size(), code);
      VerifierSchema(AEchange, bool(session), erreur, code);
    }
    reponse = std::move(r.Corps);
    faute = r.Faute;
    version = r.Version;
  } catch (const Exception& e) {
    reponse = FauteTraitement(e.Message());
    faute = true;
    // FauteTraitement writes a SOAP 1.2 envelope whatever the version of the request, and the
    // content type must agree with it.
    version = TypeVersionSoap::vs12;
  }
  if (faute) AEchange->SetStatut(500, u"Internal Server Error");
  AEchange->SetTexteReponse(String());
  AEchange->SetFluxReponse(std::make_unique<TBytesStream>(TBytes(reponse.begin(), reponse.end())));
  AEchange->SetTypeEtCharset(TypeContenuSoap(version), u"UTF-8");
}

} // namespace Quorlin
