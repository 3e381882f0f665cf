// Outcome of a delegated authentication (CAS, SAML, WS-Federation,
// EduConnect): a success with the identity vector the provider gave, or a
// failure with its kind.  Also the short codes of the failure kinds, the
// reading of single values from the identity vector and the layouts in which
// clients send their delegated login data.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/InfoType.h"
#include "security/OffuscationMemoire.h"

#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

// The order is stored: the journal of delegation failures keeps the ordinal.
QL_ENUMERATION(TypeErreurAuthentification, eCAS_IdentifiantSujet, eCAS_IdentifiantSAML, eCAS_AttributsSAML,
               eCAS_FormatSAML_Result, eCAS_FormatSAML_Namespace, eCAS_samlValidate_Statut, eCAS_samlValidate_Message,
               eCAS_serviceValidate_Statut, eCAS_serviceValidate_Message, eCAS_TicketManquant, eCAS_MethodeValidation,
               eCAS_AucunTrouve_IdCAS_sansSAML, eCAS_AucunTrouve_IdCAS_avecSAML, eCAS_AucunTrouve_Identite,
               eCAS_AucunTrouve_Identite_errIdCAS, eCAS_AucunTrouve_IdBelvane, eCAS_AucunTrouve_URLEspace,
               eCAS_AucunTrouve_AccesRefuse, eCAS_Conf_RNE, eCAS_Conf_URLServeurCAS, eCAS_Conf_Autres,
               eCAS_Conf_Certificat_NonDefini, eCAS_Conf_URLService_NonDefini, eCAS_Conf_Certificat_errService,
               eCAS_Plusieurs_IdCAS, eCAS_Plusieurs_Identite_Espaces, eCAS_Plusieurs_Identite_Homonymes,
               eCAS_Plusieurs_Identite_CP_Espaces, eCAS_Plusieurs_Identite_CP_Homonymes, eCAS_Plusieurs_IdBelvane,
               eCAS_PersonnelVSEtDirection, eEduConnect_Academie, eEduConnect_Etablissement, eEduConnect_NonTrouve,
               eEduConnect_Responsabilite, eEduConnect_VecteurIdentiteIncorrect, eEduConnect_ErreurQuorlin,
               eCAS_ErreurFormatDateNaissance)

QL_ENUMERATION(TypeModePremiereConnexion, mpcChercherParIdentite, mpcChercherParIdProduit, mpcDoubleAuth,
               mpcRefuserAcces)
QL_ENUMERATION(TypeGenreErreurCAS, GEC_Connexion, GEC_Securite, GEC_ConfigurationSAML, GEC_Reconnaissance)

QL_RESSOURCE(ResultatAuthentification, RS_DonneesLoginDelegueTropCourtes_D,
             u"Les données de connexion déléguée doivent commencer par les %d octets de l'identifiant des paramètres "
             u"de délégation.")

class TTypeErreurAuthentification {
public:
  // "11a", "21b"…; empty for a kind without a code.
  static String StrCode(TypeErreurAuthentification ATypeErreurAuthentification);
};

class TExceptionCas : public Exception {
  QL_CLASSE(TExceptionCas, Exception)
public:
  TExceptionCas(String AMessage, TypeErreurAuthentification AErreurCas)
      : Exception(std::move(AMessage)), FErreurCas(AErreurCas) {}
  TypeErreurAuthentification ErreurCas() const { return FErreurCas; }
  Exception* Cloner() const override { return new TExceptionCas(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

private:
  TypeErreurAuthentification FErreurCas;
};

// Attribute name to the list of its values, in the order given.
using TypeVecteurIdentite = std::map<String, std::vector<String>>;

class TResultatAuthentification {
public:
  static std::unique_ptr<TResultatAuthentification> CreerSucces();
  static std::unique_ptr<TResultatAuthentification> CreerEchec(String ATitre, String AMessage, String ATrace,
                                                               TypeErreurAuthentification ATypeErreur);

  // Appends the value to the attribute's values on a success; nothing on a
  // failure.
  void AjouterIdentite(const String& ACle, const String& AValeur);

  bool EstUnSucces() const { return FEstUnSucces; }
  // nullptr for a failure.
  const TypeVecteurIdentite* VecteurIdentite() const { return FVecteurIdentite.get(); }
  const String& TitreErreur() const { return FTitre; }
  const String& MessageErreur() const { return FMessage; }
  const String& TraceErreur() const { return FTrace; }
  TypeErreurAuthentification TypeErreur() const { return FTypeErreur; }

private:
  TResultatAuthentification() = default;
  bool FEstUnSucces = false;
  std::unique_ptr<TypeVecteurIdentite> FVecteurIdentite;
  String FTitre;
  String FMessage;
  String FTrace;
  TypeErreurAuthentification FTypeErreur = TypeErreurAuthentification::eCAS_IdentifiantSujet;
};

// Reading the identity vector.  False with an empty result when the attribute
// is absent (or, for the single forms, holds other than exactly one value).
bool TrouverValeursAttribut(const TypeVecteurIdentite& AVecteur, const String& AAttribut,
                            std::vector<String>& AValeurs);
bool TrouverValeurUniqueAttribut(const TypeVecteurIdentite& AVecteur, const String& AAttribut, String& AValeur);
bool TrouverLoginUniqueAttribut(const TypeVecteurIdentite& AVecteur, const String& AAttribut,
                                TypeLoginOffusque& ALogin);

// Delegated login data sent by the clients.  The first three are the 16
// bytes of the delegation parameters' identifier (in-memory GUID layout)
// followed by the obfuscated ticket, identifier or token; data shorter than
// the identifier raises EArgumentException.
struct TypeDataLoginCas {
  TypeLoginOffusque TicketCas;
  TGUID IdParametresDelegation;
  static TypeDataLoginCas Create(const TBytes& AData);
};

struct TypeDataIdentifiantCas {
  TypeLoginOffusque IdentifiantCas;
  TGUID IdParametresDelegation;
  static TypeDataIdentifiantCas Create(const TBytes& AData);
};

struct TypeDataLoginWsFed {
  TypeLoginOffusque JetonSaml;
  TGUID IdParametresDelegation;
  static TypeDataLoginWsFed Create(const TBytes& AData);
};

// Binary-formatted: the identifier as a byte array, then the three texts.
// EArgumentException when the identifier has fewer than 16 bytes; the
// formatter's read error on truncated data.
struct TypeDataLoginSaml {
  String Reponse;
  String Signature;
  String SigAlg;
  TGUID IdParametresDelegation;
  static TypeDataLoginSaml Create(const TBytes& AData);
};

} // namespace Quorlin
