// The SOAP dispatcher, driven by one description table per service: its
// types, its operations with their parameters, result, declared faults and
// access policy, and the code that runs each.  Calls are document/literal
// wrapped: the body holds one element named after the operation whose
// children are the parameters; the answer holds the element named after the
// operation followed by "Response" whose child "return" is the result.  The
// WSDL documents are written from the same tables (WsdlSoap.h), so what is
// published and what is dispatched cannot differ.
#pragma once

#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"
#include "platform/soap/EnveloppeSoap.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(InvocateurSoap, RS_ActionInconnue_S, u"Action SOAP inconnue : \"%s\"")
QL_RESSOURCE(InvocateurSoap, RS_OperationDifferente_SS,
             u"L'élément \"%s\" ne correspond pas à l'opération \"%s\" de l'action SOAP")
QL_RESSOURCE(InvocateurSoap, RS_ValeurInvalide_SS, u"Valeur \"%s\" incorrecte pour l'élément \"%s\"")
QL_RESSOURCE(InvocateurSoap, RS_ValeurEnumeration_SS, u"\"%s\" n'est pas une valeur de l'énumération %s")
QL_RESSOURCE(InvocateurSoap, RS_ElementAbsent_SS, u"L'élément obligatoire \"%s\" est absent de \"%s\"")
QL_RESSOURCE(InvocateurSoap, RS_NilInterdit_S, u"L'élément \"%s\" ne peut pas être nul")
QL_RESSOURCE(InvocateurSoap, RS_ServiceDouble_S, u"Service SOAP enregistré deux fois : %s")

// Kinds of values: the XML Schema types of the scalars, then the
// registered kinds.
QL_ENUMERATION(TypeGenreSoap, gsChaine, gsBooleen, gsEntier, gsCardinal, gsMot, gsDouble, gsDate, gsDateHeure,
               gsOctets, gsEnumeration, gsClasse, gsTableau)

struct TTypeSoap;

struct TMembreSoap {
  String Nom;
  const TTypeSoap* Type = nullptr;
};

struct TTypeSoap {
  TypeGenreSoap Genre = TypeGenreSoap::gsChaine;
  // The registered name of an enumeration, class or array.
  String Nom;
  std::vector<String> Valeurs;       // enumeration: the value names
  std::vector<TMembreSoap> Membres;  // class: the properties in order
  const TTypeSoap* Element = nullptr;  // array: the items' type

  bool EstEnregistre() const { return Genre >= TypeGenreSoap::gsEnumeration; }
  // A text, bytes, object or array may be nil.
  bool EstNillable() const {
    return Genre == TypeGenreSoap::gsChaine || Genre == TypeGenreSoap::gsOctets || Genre == TypeGenreSoap::gsClasse ||
           Genre == TypeGenreSoap::gsTableau;
  }
  // "xsd:int", "tns:TInfosVersion"…
  std::string NomQualifie() const;

  static TTypeSoap Enumeration(String ANom, std::vector<String> AValeurs);
  static TTypeSoap Classe(String ANom, std::vector<TMembreSoap> AMembres);
  static TTypeSoap Tableau(String ANom, const TTypeSoap* AElement);
};

// The scalar types.
struct TTypesSoap {
  static const TTypeSoap Chaine, Booleen, Entier, Cardinal, Mot, Double, Date, DateHeure, Octets;
};

// A value as it travels: scalars and enumerations by their lexical form,
// objects by their members in declaration order, arrays by their items.
struct TValeurSoap {
  String Texte;
  std::vector<TValeurSoap> Fils;
  bool Nul = false;

  TValeurSoap() = default;
  explicit TValeurSoap(String ATexte) : Texte(std::move(ATexte)) {}
  static TValeurSoap Objet(std::vector<TValeurSoap> AMembres) {
    TValeurSoap v;
    v.Fils = std::move(AMembres);
    return v;
  }
  static TValeurSoap Vide() {
    TValeurSoap v;
    v.Nul = true;
    return v;
  }
};

// Lexical forms of the scalars, both ways.  The readers raise EConvertError
// on a text that is not one of their type.
TValeurSoap ValeurSoap(bool AValeur);
TValeurSoap ValeurSoap(int32_t AValeur);
TValeurSoap ValeurSoap(uint32_t AValeur);
TValeurSoap ValeurSoap(uint16_t AValeur);
TValeurSoap ValeurSoap(const String& AValeur);
bool BooleenSoap(const TValeurSoap& AValeur);
int32_t EntierSoap(const TValeurSoap& AValeur);
uint32_t CardinalSoap(const TValeurSoap& AValeur);
uint16_t MotSoap(const TValeurSoap& AValeur);
// xsd:dateTime as days since 1899-12-30 (the time as written: an offset or
// "Z" is checked, not applied).
double DateHeureSoap(const TValeurSoap& AValeur);
TValeurSoap ValeurDateHeureSoap(double AJours);
// Whether a text is of the scalar type.
bool LexicalSoapValide(TypeGenreSoap AGenre, StringView ATexte);

// Who calls: the session of the request (nil without one), the peer's
// address, and the client's address in bytes (the peer, or the client a
// trusted proxy names; empty when unknown).
struct TAppelantSoap {
  IInterface* Session = nullptr;
  String AdresseIP;
  TBytes AdresseClient;
};

// Who may call an operation: the holder of a right (its interface GUID) in
// the session of the call, or anyone when it is on the anonymous list; and,
// when the policy has a condition, only a caller it accepts.  The default
// refuses everyone.
struct TPolitiqueAccesSoap {
  bool Anonyme = false;
  TGUID Droit{};
  std::function<bool(const TAppelantSoap& AAppelant)> Condition;
  static TPolitiqueAccesSoap PourTous() { return {true, TGUID{}, nullptr}; }
  static TPolitiqueAccesSoap AvecDroit(const TGUID& ADroit) { return {false, ADroit, nullptr}; }
  TPolitiqueAccesSoap Si(std::function<bool(const TAppelantSoap& AAppelant)> ACondition) const {
    TPolitiqueAccesSoap p = *this;
    p.Condition = std::move(ACondition);
    return p;
  }
};

using TExecutionSoap = std::function<TValeurSoap(const std::vector<TValeurSoap>& AParametres)>;

struct TOperationSoap {
  String Nom;
  std::vector<TMembreSoap> Parametres;
  const TTypeSoap* Resultat = nullptr;  // nil: no result
  std::vector<String> Fautes;           // declared exceptions (RE…)
  TPolitiqueAccesSoap Acces;
  TExecutionSoap Executer;
};

// One service: its port name N (port type ISW + N, port Port + N, address
// "/" + N), the name of its WSDL, its types in the order of the schema and
// its operations in the order of the port type.
struct TServiceSoap {
  String NomWsdl;
  String Nom;
  std::vector<const TTypeSoap*> Types;
  std::vector<TOperationSoap> Operations;

  // APrefixe + "-Port" + N + "#" + AOperation.
  String Action(StringView APrefixe, StringView AOperation) const;
  const TOperationSoap* Operation(StringView ANom) const;
};

// An exception an operation declares as a fault: travels with its detail
// element, which holds its members (name and lexical form, in the order of
// the fault's type) when it has any.
class EExceptionRemotableSoap : public Exception {
  QL_CLASSE(EExceptionRemotableSoap, Exception)
public:
  EExceptionRemotableSoap() = default;
  EExceptionRemotableSoap(String ANomFaute, String AMessage, std::vector<TMembreFauteSoap> AMembres = {})
      : Exception(std::move(AMessage)), FNomFaute(std::move(ANomFaute)), FMembres(std::move(AMembres)) {}
  const String& NomFaute() const { return FNomFaute; }
  const std::vector<TMembreFauteSoap>& Membres() const { return FMembres; }
  Exception* Cloner() const override { return new EExceptionRemotableSoap(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

private:
  String FNomFaute;
  std::vector<TMembreFauteSoap> FMembres;
};

// The exception a fault received by a client stands for: its reason as
// message, the local name of its detail's first element as fault name.
EExceptionRemotableSoap FauteSoapRecue(TypeVersionSoap AVersion, const TNoeudXml& AFaute);

struct TReponseSoap {
  std::string Corps;
  TypeVersionSoap Version = TypeVersionSoap::vs12;
  bool Faute = false;
  // The XML parser's words on an envelope it could not read, for the
  // server's journal; a caller without a session reads the system's own
  // text in their place.
  String TexteAnalyseur;
};

// A call read from its envelope against the operation its action names,
// before it runs.  Reading needs the bytes and the description tables
// alone: any thread may read calls while another runs operations.
struct TAppelSoapLu {
  TypeVersionSoap Version = TypeVersionSoap::vs12;
  const TOperationSoap* Operation = nullptr;
  std::vector<TValeurSoap> Parametres;
  // The fault that stops the call before it runs; nil when it may run.
  std::unique_ptr<EFauteSoap> Faute;
};

// The caller of the operation this thread is running; nil outside an
// operation, or when the dispatcher was given none.
const TAppelantSoap* AppelantSoapCourant();

class TInvocateurSoap {
public:
  // ANamespace: of every port type and type; APrefixeAction: the start of
  // every action ("urn:…").
  TInvocateurSoap(String ANamespace, String APrefixeAction);

  // The service must outlive its registration.
  void Enregistrer(const TServiceSoap* AService);
  void Retirer(const TServiceSoap* AService);
  void Vider();
  const std::vector<const TServiceSoap*>& Services() const { return FServices; }
  const String& GetNamespace() const { return FNamespace; }
  const String& GetPrefixeAction() const { return FPrefixeAction; }

  // The operation an action names (quotes around it allowed); nil when none.
  const TOperationSoap* TrouverOperation(StringView AAction, const TServiceSoap** AService = nullptr) const;

  // Reads the envelope, runs the action's operation and writes its answer,
  // or a fault, in the request's version.  Never raises but for memory.
  // AAppelant (may be nil) is AppelantSoapCourant while the operation runs.
  TReponseSoap Invoquer(StringView AAction, const uint8_t* AOctets, size_t ATaille,
                        const TAppelantSoap* AAppelant = nullptr) const {
    return Executer(Lire(AAction, AOctets, ATaille), AAppelant);
  }
  // The two halves of Invoquer.  Lire reads the envelope and the
  // parameters of the action's operation, as the published schema says:
  // every parameter and every member of an object must be there, an array
  // may have no item, and only texts, bytes, objects and arrays may be nil
  // (a client's fault naming the element missing, nil or not of its type).
  // No document is built: only the elements the operation reads are kept.
  TAppelSoapLu Lire(StringView AAction, const uint8_t* AOctets, size_t ATaille) const;
  // Runs the call read, or answers its fault.
  TReponseSoap Executer(const TAppelSoapLu& AAppel, const TAppelantSoap* AAppelant = nullptr) const;

  // Appends the answer element of an operation's result.
  void EcrireResultat(const TOperationSoap& AOperation, const TValeurSoap& AResultat, std::string& ASortie) const;

  // The client's side: appends the wrapper element of a call, and reads the
  // result from the answer's element (empty without a result).  EFauteSoap
  // (client) on a value that is not of its type.
  void EcrireAppel(const TOperationSoap& AOperation, const std::vector<TValeurSoap>& AParametres,
                   std::string& ASortie) const;
  TValeurSoap LireResultat(const TOperationSoap& AOperation, const TNoeudXml& AElement) const;

private:
  // AAppel: a call's parameters, held to the schema; an answer is read as
  // it comes, a missing member empty.  ANoeud: a node of a document, or an
  // element of a call read without one.
  template <class TNoeud> TValeurSoap LireValeur(const TTypeSoap& AType, const TNoeud& ANoeud, bool AAppel) const;
  void EcrireValeur(const TTypeSoap& AType, StringView ANom, const TValeurSoap& AValeur, std::string& ASortie) const;

  String FNamespace;
  std::string FNamespace8;
  String FPrefixeAction;
  std::vector<const TServiceSoap*> FServices;
  struct TCible {
    const TServiceSoap* Service;
    const TOperationSoap* Operation;
  };
  // Looked up by a view of the action, without copying it.
  struct THachageAction {
    using is_transparent = void;
    size_t operator()(StringView AAction) const { return std::hash<StringView>{}(AAction); }
  };
  std::unordered_map<String, TCible, THachageAction, std::equal_to<>> FActions;
};

} // namespace Quorlin
