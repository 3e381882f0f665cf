// The host's HTTP configuration: URL reservations (which accounts may listen
// on which URL prefix) and certificate bindings (which certificate serves TLS
// on an address and port, or on a host name and port).  Both are kept in two
// keys of the machine's settings hive, which root alone may change; any
// process may read them.  The HTTP server consults the reservations before a
// process other than root listens, and the controller checks the bindings of
// a port before it serves HTTPS on it.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/reseau/Reseau.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Guid.h"

#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace Quorlin {

struct ICertificat;

QL_RESSOURCE(AdminConfigHttp, RS_PrefixeDejaReserve_S, u"Le préfixe d'URL %s est déjà réservé.")
QL_RESSOURCE(AdminConfigHttp, RS_ConflitSchemaPrefixe_SS,
             u"Le prefixe d'URL %0:s ne peut pas être réservé car le préfixe %1:s est déjà réservé.")
QL_RESSOURCE(AdminConfigHttp, RS_EchecReservation_SDS,
             u"La réservation du préfixe d'URL %0:s a échoué : %2:s")
QL_RESSOURCE(AdminConfigHttp, RS_EchecSuppressionReservation_SDS,
             u"La suppression de la réservation du préfixe d'URL %0:s a échoué : %2:s")
QL_RESSOURCE(AdminConfigHttp, RS_EchecCreationLiaison_SDS,
             u"La création de la liaison avec le certificat %0:s a échoué : %2:s")
QL_RESSOURCE(AdminConfigHttp, RS_EchecSuppressionLiaison_SDS,
             u"La suppression de la liaison avec le certificat %0:s a échoué : %2:s")
QL_RESSOURCE(AdminConfigHttp, RS_EchecInterrogation_DS,
             u"L'interrogation du service de configuration du serveur HTTP a échoué : %1:s")
QL_RESSOURCE(AdminConfigHttp, RS_LiaisonInvalide_SSS, u"La liaison pour %0:s:%1:s est invalide : %2:s")
QL_RESSOURCE(AdminConfigHttp, RS_AucuneLiaison_D,
             u"Aucune liaison avec un certificat n'a été définie pour le port %d.")
QL_RESSOURCE(AdminConfigHttp, RS_MasqueReseauIPv4, u"Masque réseau IPv4 :")
QL_RESSOURCE(AdminConfigHttp, RS_MasqueReseauIPv6, u"Masque réseau IPv6 :")
QL_RESSOURCE(AdminConfigHttp, RS_MasqueReseau, u"Masque réseau :")
QL_RESSOURCE(AdminConfigHttp, RS_HoteDefautIPv4, u"Hôte par défaut pour IPv4")
QL_RESSOURCE(AdminConfigHttp, RS_HoteDefautIPv6, u"Hôte par défaut pour IPv6")
QL_RESSOURCE(AdminConfigHttp, RS_MasqueReseauInvalide, u"Masque réseau invalide")
QL_RESSOURCE(AdminConfigHttp, RS_CertificatIntrouvable_S, u"Certificat introuvable %s")
QL_RESSOURCE(AdminConfigHttp, RS_AucunDroit, u"Aucun droit")
QL_RESSOURCE(AdminConfigHttp, RS_DroitsIllimites, u"Droits illimités")
QL_RESSOURCE(AdminConfigHttp, RS_PeutLire_S, u"%s peut lire")
QL_RESSOURCE(AdminConfigHttp, RS_NePeutPasLire_S, u"%s ne peut pas lire")
QL_RESSOURCE(AdminConfigHttp, RS_PeutEcouter_S, u"%s peut écouter")
QL_RESSOURCE(AdminConfigHttp, RS_NePeutPasEcouter_S, u"%s ne peut pas écouter")
QL_RESSOURCE(AdminConfigHttp, RS_PeutDeleguer_S, u"%s peut déléguer")
QL_RESSOURCE(AdminConfigHttp, RS_NePeutPasDeleguer_S, u"%s ne peut pas déléguer")
QL_RESSOURCE(AdminConfigHttp, RS_PeutEcouterEtDeleguer_S, u"%s peut écouter et déléguer")
QL_RESSOURCE(AdminConfigHttp, RS_NePeutNiEcouterNiDeleguer_S, u"%s ne peut ni écouter, ni déléguer")
QL_RESSOURCE(AdminConfigHttp, RS_Sddl_S, u"SDDL : %s")

// Access masks of a reservation's entries.
inline constexpr uint32_t DroitGeneriqueLecture = 0x80000000u;
inline constexpr uint32_t DroitGeneriqueEcriture = 0x40000000u;  // delegate the prefix
inline constexpr uint32_t DroitGeneriqueExecution = 0x20000000u; // listen on the prefix
inline constexpr uint32_t DroitGeneriqueTout = 0x10000000u;

// The settings keys (machine hive) of the reservations (value name: the
// prefix, value: the SDDL) and of the bindings (value name: "address:port",
// "[v6 address]:port" or "host:port"; value: thumbprint, store, application).
inline constexpr char16_t KCleReservationsUrl[] = u"SOFTWARE\\Quorlin\\ServeurHttp\\ReservationsUrl";
inline constexpr char16_t KCleLiaisonsCertificats[] = u"SOFTWARE\\Quorlin\\ServeurHttp\\LiaisonsCertificats";

// The hive file of the host's HTTP configuration: the one a test named, else
// "$QUORLIN_CONFIG_HTTP" when it names an absolute file (a program started
// by a test bench), else the machine's ('' goes back to the default).
String FichierConfigHttpHote();
void DefinirFichierConfigHttpHote(const String& AFichier);

struct TypeReservationUrl {
  String PrefixeUrl;
  String Sddl;
  // All parts empty when the prefix cannot be decomposed.
  TypeUrlDecomposee PrefixeUrlDecompose;

  TypeReservationUrl() = default;
  TypeReservationUrl(const String& APrefixe, const String& ASddl);
};

struct TypeLiaisonCertificat {
  // Address and port; for a host-name binding, only the family and the port.
  TypeAdresseSocket MasqueReseau;
  String Hote;  // '' for an address binding
  TBytes EmpreinteCertificat;
  TGUID AppId;
  String NomMagasin;  // '' stands for "MY"
  // Computed.
  String StrHote;
  String StrPortTcp;
  String ObjetCertificat;

  void MajChampsCalcules();
  // The bound certificate in its store of the machine; nil when missing.
  TRef<ICertificat> Certificat() const;
  // The value name of the binding in the settings: "host:port",
  // "a.b.c.d:port" or "[v6]:port".
  String Cle() const;
  // False when the name is none of those forms.
  static bool LireCle(StringView ACle, TypeLiaisonCertificat& ALiaison);
};

// The listen right of a reservation, for an account and its groups: the
// entries are read in order and the first that allows or denies GX (or GA)
// decides.
bool ReservationPermetEcoute(const String& ASddl, uid_t AUid, const std::vector<gid_t>& AGroupes);
// The first port an account without privilege may bind
// (net.ipv4.ip_unprivileged_port_start, 1024 when it cannot be read).
uint16_t PremierPortNonPrivilegie();
// Whether the process binds APort by itself: root, a port from
// PremierPortNonPrivilegie on, or the CAP_NET_BIND_SERVICE capability.
bool ProcessusLiePort(uint16_t APort);
// Whether the process may listen on the URL.  The reservations are only
// consulted for a port it does not bind by itself: one must then cover the
// URL's scheme, host, port and path and grant the process's uid or one of
// its groups the listen right.
bool ProcessusPeutEcouterSurUrl(const String& AUrl);

// Texts for people of an SDDL: one line per entry, '' when an entry has a
// mask or kind without a text; with ASddl, the SDDL follows.
String SddlEnClair(const String& ASddl, bool AInclureSddl);
// "DOMAIN\name", "name", or the SID as text when it names nobody known.
String NomCompteSid(const String& ASid);
// SIDs of local accounts: "S-1-22-1-<uid>" and "S-1-22-2-<gid>".
String SidUtilisateur(uid_t AUid);
String SidGroupe(gid_t AGid);

// One account of the rules, with the rights it is allowed and denied.
struct TypeRegleSddl {
  String Sid;
  uint32_t Autorise = 0;
  uint32_t Refuse = 0;
  bool operator==(const TypeRegleSddl&) const = default;
};

// The rules of an SDDL by account, in the order accounts first appear;
// false when the text is not SDDL.
bool ReglesDepuisSddl(const String& ASddl, std::vector<TypeRegleSddl>& ARegles);
// "D:" then the denials and the grants; rights as generic codes ("GX",
// "GXGW") or a hexadecimal mask.
String SddlDepuisRegles(const std::vector<TypeRegleSddl>& ARegles);

class TComparateurReservationsUrl {
public:
  static int32_t Compare(const TypeReservationUrl& AGauche, const TypeReservationUrl& ADroite);
  bool operator()(const TypeReservationUrl& A, const TypeReservationUrl& B) const { return Compare(A, B) < 0; }
};

class TAdminConfigHttp : public TObjet {
  QL_CLASSE(TAdminConfigHttp, TObjet)
public:
  TAdminConfigHttp();

  bool FWSAStartupOk = false;
  bool FHttpInitializeOk = false;
  bool FSupporteSni = true;
  bool FIpV4Actif = false;
  bool FIpV6Actif = false;
  // Not root: the configuration is read only.
  bool FAccesRefuse = false;
  bool FSansSupportHttpApi = false;

  void CreerReservation(const TypeReservationUrl& AReservation);
  void SupprimerReservation(const TypeReservationUrl& AReservation);
  std::vector<TypeReservationUrl> ListerReservationsUrl();
  static void TrierListeReservationsUrl(std::vector<TypeReservationUrl>& AReservations);
  void CreerLiaisonCertificat(TypeLiaisonCertificat ALiaison);
  void SupprimerLiaisonCertificat(TypeLiaisonCertificat ALiaison);
  // Host-name bindings first, then address bindings.
  std::vector<TypeLiaisonCertificat> ListerLiaisonsCertificats();
  void VerifierLiaisonsCertificatsAveclePort(uint16_t APortTcp);
  static std::vector<String> DroitsEnClair(const std::vector<TypeReservationUrl>& AReservations,
                                           bool AInclureSddl);
  bool ChercherReservationParPrefixe(TypeReservationUrl& AReservation);
  bool PrefixeUrlDejaReserve(const String& APrefixe);

private:
  String FFichier;
};

// Raises unless every binding of the port has a certificate fit for a TLS
// server, and there is at least one.
void VerifierLiaisonsCertificatsDuPort(uint16_t APortTcp);

} // namespace Quorlin
